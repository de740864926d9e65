#pragma once
// Owns the one progress record: loads it at creation, exposes its fields,
// announces gem changes and writes it back when the application pauses,
// loses focus or quits, and whenever another part asks.

#include <cstdint>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"
#include "progress/SaveData.h"

namespace Nuvra::Games::Rolvex {

class SaveDataManager : public Nuvra::DesignPatterns::SceneSingleton<SaveDataManager> {
public:
    /// Raised after every assignment to Gems, also when the value did not change.
    static inline Nuvra::Platform::StaticEvent<> OnGemsChange;

    std::int32_t HighestScore() const { return _saveData.HighestScore; }
    void SetHighestScore(std::int32_t value) { _saveData.HighestScore = value; }
    std::int32_t Gems() const { return _saveData.Gems; }
    void SetGems(std::int32_t value);
    std::int32_t CurrentHero() const { return _saveData.CurrentHero; }
    void SetCurrentHero(std::int32_t value) { _saveData.CurrentHero = value; }
    bool AudioMuted() const { return _saveData.AudioMuted; }
    void SetAudioMuted(bool value) { _saveData.AudioMuted = value; }
    /// Callers change entries in place.
    std::vector<bool>& BoughtHeroes() { return _saveData.BoughtHeroes; }
    std::int32_t DailyGemsCurrentTier() const { return _saveData.DailyGemsCurrentTier; }
    void SetDailyGemsCurrentTier(std::int32_t value) { _saveData.DailyGemsCurrentTier = value; }
    std::int64_t DailyGemsLastClaimDate() const { return _saveData.DailyGemsLastClaimDate; }
    void SetDailyGemsLastClaimDate(std::int64_t value) { _saveData.DailyGemsLastClaimDate = value; }

    const SaveData& Data() const { return _saveData; }

    void Load();
    /// Writes the record and flushes the store; false when it could not be stored.
    bool Save();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    SaveData _saveData;
};

}  // namespace Nuvra::Games::Rolvex
