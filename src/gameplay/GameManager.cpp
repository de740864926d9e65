#include "gameplay/GameManager.h"

namespace Nuvra::Games::Rolvex {

void GameManager::SetPlayerController(Nuvra::Platform::WeakRef<Rolvex::PlayerController> hero,
                                      Nuvra::Platform::Event<>& onCrashing) {
    _crashListener.Disconnect();
    _crashArmed = false;
    _playerController = hero;
    _crashListener = onCrashing.Connect<&GameManager::OnPlayerCrashHandler>(this);
}

void GameManager::OnDestroy() {
    _crashListener.Disconnect();
    SceneSingleton::OnDestroy();
}

void GameManager::ArmCrash() {
    // Re-arming an armed crash changes nothing, so one crash still ends one run.
    _crashArmed = _playerController.Get() != nullptr && _crashListener.Connected();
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
    if (!_crashArmed) return;
    _crashArmed = false;
    EndGame();
}

}  // namespace Nuvra::Games::Rolvex
