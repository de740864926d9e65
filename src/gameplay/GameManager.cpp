#include "gameplay/GameManager.h"

namespace Nuvra::Games::Rolvex {

void GameManager::SetPlayerController(Nuvra::Platform::WeakRef<Rolvex::PlayerController> hero,
                                      Nuvra::Platform::Event<>& onCrashing) {
    _crashArmed.Disconnect();
    _playerController = hero;
    _onCrashing = &onCrashing;
}

void GameManager::OnDestroy() {
    _crashArmed.Disconnect();
    SceneSingleton::OnDestroy();
}

void GameManager::ArmCrash() {
    // Re-arming replaces the previous arm, so one crash still ends one run.
    if (_playerController.Get() != nullptr && _onCrashing != nullptr) {
        _crashArmed = _onCrashing->Connect<&GameManager::OnPlayerCrashHandler>(this);
    }
}

void GameManager::StartGame() {
    ArmCrash();
    OnStartGame.Raise();
}

void GameManager::ContinueGame() {
    ArmCrash();
    OnContinueGame.Raise();
}

void GameManager::EndGame() { OnEndGame.Raise(); }

void GameManager::ResetGame() { OnResetGame.Raise(); }

void GameManager::OnPlayerCrashHandler() {
    _crashArmed.Disconnect();
    EndGame();
}

}  // namespace Nuvra::Games::Rolvex
