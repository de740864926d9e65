#pragma once
// Owns the one progress record: loads it at creation (repairing values out of
// the game's bounds, with a warning), exposes its fields, announces gem
// changes and writes it back when the application pauses, loses focus or
// quits, after the events it is told to save after, and whenever another
// part asks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"
#include "progress/SaveData.h"
#include "progress/SaveDataRules.h"

namespace Nuvra::Games::Rolvex {

class SaveDataManager : public Nuvra::DesignPatterns::SceneSingleton<SaveDataManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// Raised after every assignment to Gems, also when the value did not change.
    static inline Nuvra::Platform::StaticEvent<> OnGemsChange;

    /// `limits`: the bounds a loaded record is repaired to (the definitions' ones in the game).
    explicit SaveDataManager(SaveLimits limits = {}) : _limits(limits) {}

    std::int32_t HighestScore() const { return _saveData.HighestScore; }
    void SetHighestScore(std::int32_t value) { _saveData.HighestScore = value; }
    std::int32_t Gems() const { return _saveData.Gems; }
    /// Stores the value (a negative one as 0), then raises OnGemsChange.
    void SetGems(std::int32_t value);
    /// Adds `delta` (negative to spend), held between 0 and the largest 32-bit value; raises OnGemsChange.
    void AddGems(std::int32_t delta);
    std::int32_t CurrentHero() const { return _saveData.CurrentHero; }
    /// The player's choice, stored; it also ends a PlayHeroThisSession choice.
    void SetCurrentHero(std::int32_t value);
    /// The hero the runs play: the PlayHeroThisSession one when made, else CurrentHero.
    std::int32_t PlayedHero() const { return _sessionHero.value_or(_saveData.CurrentHero); }
    /// Plays `hero` until the process ends (or a hero is chosen) without touching the record.
    void PlayHeroThisSession(std::int32_t hero) { _sessionHero = hero; }
    bool AudioMuted() const { return _saveData.AudioMuted; }
    void SetAudioMuted(bool value) { _saveData.AudioMuted = value; }
    /// Callers change entries in place.
    std::vector<bool>& BoughtHeroes() { return _saveData.BoughtHeroes; }
    std::int32_t DailyGemsCurrentTier() const { return _saveData.DailyGemsCurrentTier; }
    void SetDailyGemsCurrentTier(std::int32_t value) { _saveData.DailyGemsCurrentTier = value; }
    std::int64_t DailyGemsLastClaimDate() const { return _saveData.DailyGemsLastClaimDate; }
    void SetDailyGemsLastClaimDate(std::int64_t value) { _saveData.DailyGemsLastClaimDate = value; }

    const SaveData& Data() const { return _saveData; }

    /// Reads the stored record (a fresh one when there is none) and repairs it to the limits.
    void Load();
    /// Writes the record and flushes the store; false when it could not be stored.
    bool Save();
    /// Writes attempted since creation (a save builds its text, so it is the one
    /// moment of a session that allocates).
    std::uint64_t SavesAttempted() const { return _savesAttempted; }
    /// Saves at the end of the frame in which `event` is raised, once every handler
    /// has run (so the end of a run is saved with its best score). Until destroyed.
    void SaveAfter(Nuvra::Platform::StaticEvent<>& event);
    /// Where the number of heroes comes from on the first frame, when every hero
    /// exists: the owned list is then padded with false to that many entries and
    /// the first hero is owned. The record is not saved for it.
    void CountHeroesWith(std::function<std::size_t()> heroesCount) { _heroesCount = std::move(heroesCount); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void RequestSave() { _saveDue = true; }

    SaveData _saveData;
    SaveLimits _limits;
    std::optional<std::int32_t> _sessionHero;
    std::function<std::size_t()> _heroesCount;
    bool _saveDue = false;
    std::uint64_t _savesAttempted = 0;
};

}  // namespace Nuvra::Games::Rolvex
