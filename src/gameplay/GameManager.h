#pragma once
// The hub of a run: turns the few lifecycle requests into the five static
// events the rest of the game reacts to.

#include "foundation/SceneSingleton.h"
#include "platform/core/Object.h"
#include "platform/events/Connection.h"
#include "platform/events/Event.h"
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

    /// The scene's hero; null once it is destroyed.
    Rolvex::PlayerController* PlayerController() const { return _playerController.Get(); }
    /// The hero and its crash event, which StartGame and ContinueGame arm.
    void SetPlayerController(Nuvra::Platform::WeakRef<Rolvex::PlayerController> hero,
                             Nuvra::Platform::Event<>& onCrashing);

protected:
    void OnDestroy() override;

private:
    void ArmCrash();
    /// One crash ends one run: it disarms itself first.
    void OnPlayerCrashHandler();

    Nuvra::Platform::WeakRef<Rolvex::PlayerController> _playerController;
    // Held while the hero is set and armed by a flag: connecting at every run
    // start would rebuild the event's handler list.
    Nuvra::Platform::Connection _crashListener;
    bool _crashArmed = false;
};

}  // namespace Nuvra::Games::Rolvex
