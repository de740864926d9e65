/*
 * Passes run requests on as static events and ends a run when the hero crashes. A crash counts
 * only while armed, which starting or continuing a run does. A run's end may also lead to an
 * interstitial: the block opens, the show request follows after a delay, and the closing event
 * lifts the block.
 */
#include "gameplay/GameManager.h"

namespace Nuvra::Games::Rolvex {

void GameManager::SetPlayerController(Nuvra::Platform::WeakRef<Rolvex::PlayerController> hero,
                                      Nuvra::Platform::Event<>& onCrashing) {
    // Drops the former hero's event first; the new hero's crash stays unheard until a run starts
    // or continues.
    _crashListener.Disconnect();
    _crashArmed = false;
    _playerController = hero;
    _crashListener = onCrashing.Connect<&GameManager::OnPlayerCrashHandler>(this);
}

void GameManager::SetInterstitialHandOff(std::function<bool()> isGameOverInterstitialLoaded,
                                         Nuvra::Platform::Event<>& onInterstitialClosed) {
    _isGameOverInterstitialLoaded = std::move(isGameOverInterstitialLoaded);
    _interstitialPending = false;
    _interstitialClosedListener = onInterstitialClosed.Connect<&GameManager::OnInterstitialClosedCallback>(this);
}

// Both events may outlive the manager, and their handlers point at it.
void GameManager::OnDestroy() {
    _crashListener.Disconnect();
    _interstitialClosedListener.Disconnect();
    SceneSingleton::OnDestroy();
}

void GameManager::ArmCrash() {
    // Re-arming an armed crash changes nothing, so one crash still ends one run.
    _crashArmed = _playerController.Get() != nullptr && _crashListener.Connected();
}

void GameManager::StartGame() {
    // Armed before the event, so a crash raised by one of its handlers still ends the run.
    ArmCrash();
    OnStartGame.Raise();
}

void GameManager::ContinueGame() {
    ArmCrash();
    OnContinueGame.Raise();
}

void GameManager::EndGame() {
    OnEndGame.Raise();
    // The run that just ended is already counted: the manager hears OnEndGame first.
    if (!_isGameOverInterstitialLoaded || !_isGameOverInterstitialLoaded()) return;
    OnAdsBlockOpen.Raise();
    _interstitialPending = true;
    StartCoroutine(DelayShowInterstitial());
}

Nuvra::Platform::Coroutine GameManager::DelayShowInterstitial() {
    co_await Nuvra::Platform::WaitForSeconds{InterstitialDelay};
    OnGameOverShowInterstitial.Raise();
}

void GameManager::OnInterstitialClosedCallback() {
    // The start-up interstitial closes too; nothing waits for it.
    if (!_interstitialPending) return;
    // Cleared before the event, so a second closing raises nothing.
    _interstitialPending = false;
    OnAdsBlockClose.Raise();
}

void GameManager::ResetGame() { OnResetGame.Raise(); }

void GameManager::OnPlayerCrashHandler() {
    if (!_crashArmed) return;
    _crashArmed = false;
    EndGame();
}

}  // namespace Nuvra::Games::Rolvex
