#include "progress/SaveDataManager.h"

#include "foundation/JsonSerialization.h"

namespace Nuvra::Games::Rolvex {

void SaveDataManager::Awake() {
    SceneSingleton::Awake();
    Load();
}

void SaveDataManager::SetGems(std::int32_t value) {
    _saveData.Gems = value;
    OnGemsChange.Raise();
}

void SaveDataManager::Load() { _saveData = Nuvra::Utils::JsonSerialization::LoadJSON<SaveData>(); }

bool SaveDataManager::Save() { return Nuvra::Utils::JsonSerialization::SaveJSON(_saveData); }

void SaveDataManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveDataManager::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void SaveDataManager::OnApplicationQuit() { Save(); }

}  // namespace Nuvra::Games::Rolvex
