#pragma once
// The hub of a run: turns the few lifecycle requests into the five static
// events the rest of the game reacts to.

#include <functional>

#include "foundation/SceneSingleton.h"
#include "platform/core/Object.h"
#include "platform/events/Connection.h"
#include "platform/events/Event.h"
#include "platform/events/StaticEvent.h"

namespace Nuvra::Games::Rolvex {

class PlayerController;

class GameManager : public Nuvra::DesignPatterns::SceneSingleton<GameManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    static inline Nuvra::Platform::StaticEvent<> OnStartGame;
    static inline Nuvra::Platform::StaticEvent<> OnEndGame;
    static inline Nuvra::Platform::StaticEvent<> OnContinueGame;
    static inline Nuvra::Platform::StaticEvent<> OnResetGame;
    static inline Nuvra::Platform::StaticEvent<> OnGameOverShowInterstitial;
    /// The screen is to be blocked while a game-over interstitial is on its way, and freed when it has closed.
    static inline Nuvra::Platform::StaticEvent<> OnAdsBlockOpen;
    static inline Nuvra::Platform::StaticEvent<> OnAdsBlockClose;

    /// Seconds between a run's end and the game-over interstitial.
    static constexpr float InterstitialDelay = 3.0f;

    /// Arms the hero's crash, then raises OnStartGame.
    void StartGame();
    /// Raises OnEndGame, then hands over to a game-over interstitial when one is due.
    void EndGame();
    /// Arms the hero's crash, then raises OnContinueGame.
    void ContinueGame();
    void ResetGame();

    /// The scene's hero; null once it is destroyed.
    Rolvex::PlayerController* PlayerController() const { return _playerController.Get(); }
    /// The hero and its crash event, which StartGame and ContinueGame arm.
    void SetPlayerController(Nuvra::Platform::WeakRef<Rolvex::PlayerController> hero,
                             Nuvra::Platform::Event<>& onCrashing);

    /// How a run's end learns that a game-over interstitial is due, and the event
    /// that says it has closed; set by the scene, as both live on a higher floor.
    void SetInterstitialHandOff(std::function<bool()> isGameOverInterstitialLoaded,
                                Nuvra::Platform::Event<>& onInterstitialClosed);

protected:
    void OnDestroy() override;

private:
    void ArmCrash();
    /// One crash ends one run: it disarms itself first.
    void OnPlayerCrashHandler();
    Nuvra::Platform::Coroutine DelayShowInterstitial();
    void OnInterstitialClosedCallback();

    Nuvra::Platform::WeakRef<Rolvex::PlayerController> _playerController;
    // Held while the hero is set and armed by a flag: connecting at every run
    // start would rebuild the event's handler list.
    Nuvra::Platform::Connection _crashListener;
    bool _crashArmed = false;

    std::function<bool()> _isGameOverInterstitialLoaded;
    // Held for the manager's life and heard only while an interstitial is pending,
    // so the handler is single however many runs end, and a run's end allocates nothing.
    Nuvra::Platform::Connection _interstitialClosedListener;
    bool _interstitialPending = false;
};

}  // namespace Nuvra::Games::Rolvex
