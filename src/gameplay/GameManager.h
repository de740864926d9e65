#pragma once
// The hub of a run: turns the few lifecycle requests into the five static
// events the rest of the game reacts to.

#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"

namespace Nuvra::Games::Rolvex {

class PlayerController;

class GameManager : public Nuvra::DesignPatterns::SceneSingleton<GameManager> {
public:
    static inline Nuvra::Platform::StaticEvent<> OnStartGame;
    static inline Nuvra::Platform::StaticEvent<> OnEndGame;
    static inline Nuvra::Platform::StaticEvent<> OnContinueGame;
    static inline Nuvra::Platform::StaticEvent<> OnResetGame;
    static inline Nuvra::Platform::StaticEvent<> OnGameOverShowInterstitial;

    /// Arms the hero's crash, then raises OnStartGame.
    void StartGame();
    void EndGame();
    /// Arms the hero's crash, then raises OnContinueGame.
    void ContinueGame();
    void ResetGame();

    /// The scene's hero.
    Rolvex::PlayerController* PlayerController() const { return _playerController; }
    void SetPlayerController(Rolvex::PlayerController* hero) { _playerController = hero; }

private:
    void ArmCrash();
    /// One crash ends one run: it unsubscribes itself first.
    void OnPlayerCrashHandler();

    Rolvex::PlayerController* _playerController = nullptr;
};

}  // namespace Nuvra::Games::Rolvex
