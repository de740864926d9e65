/*
 * Keeps the record in memory between one load and many saves. Awake loads and repairs it, and
 * Start then fits the owned list to the hero count, if a counter was given. Events only mark a
 * save as due and LateUpdate writes it once, however many were raised, while pause, focus loss and
 * quit write at once.
 */
#include "progress/SaveDataManager.h"

#include <algorithm>

#include "foundation/JsonSerialization.h"
#include "platform/app/Log.h"
#include "platform/math/Mathf.h"

namespace Nuvra::Games::Rolvex {

void SaveDataManager::Awake() {
    SceneSingleton::Awake();
    Load();
}

void SaveDataManager::Start() {
    if (!_heroesCount) return;
    const std::size_t heroes = _heroesCount();
    // Entries past the heroes stay; the load has already held the list to the game's bounds.
    while (_saveData.BoughtHeroes.size() < heroes) _saveData.BoughtHeroes.push_back(false);
    // The first hero is always owned.
    if (!_saveData.BoughtHeroes.empty()) _saveData.BoughtHeroes[0] = true;
}

void SaveDataManager::SetGems(std::int32_t value) {
    _saveData.Gems = std::max<std::int32_t>(value, 0);
    OnGemsChange.Raise();
}

void SaveDataManager::AddGems(std::int32_t delta) {
    // With 30 gems, -50 gives -20, which SetGems stores as 0; a sum past 2147483647 stops there
    // instead of wrapping.
    SetGems(Nuvra::Platform::Mathf::SaturatingAdd(_saveData.Gems, delta));
}

void SaveDataManager::SetCurrentHero(std::int32_t value) {
    _saveData.CurrentHero = value;
    _sessionHero.reset();
}

void SaveDataManager::Load() {
    _saveData = Nuvra::Utils::JsonSerialization::LoadJSON<SaveData>();
    // Repairs change only the copy in memory; the store keeps the old values until the next Save.
    for (const SaveFault& fault : RepairSaveData(_saveData, _limits)) {
        Nuvra::Platform::Log::Warning("save record: " + fault.Field + ": " + fault.Problem + "; repaired to " +
                                      fault.Repair);
    }
}

bool SaveDataManager::Save() {
    // Cleared before writing, so a failed write is not retried every frame.
    _saveDue = false;
    ++_savesAttempted;
    return Nuvra::Utils::JsonSerialization::SaveJSON(_saveData);
}

void SaveDataManager::SaveAfter(Nuvra::Platform::StaticEvent<>& event) {
    Listen<&SaveDataManager::RequestSave>(event);
}

void SaveDataManager::LateUpdate() {
    if (_saveDue) Save();
}

void SaveDataManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveDataManager::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void SaveDataManager::OnApplicationQuit() { Save(); }

}  // namespace Nuvra::Games::Rolvex
