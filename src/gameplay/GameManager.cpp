#include "gameplay/GameManager.h"

#include "gameplay/PlayerController.h"

namespace Nuvra::Games::Rolvex {

void GameManager::ArmCrash() {
    if (_playerController != nullptr) _playerController->OnCrashing.Subscribe<&GameManager::OnPlayerCrashHandler>(this);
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
    if (_playerController != nullptr) _playerController->OnCrashing.Unsubscribe<&GameManager::OnPlayerCrashHandler>(this);
    EndGame();
}

}  // namespace Nuvra::Games::Rolvex
