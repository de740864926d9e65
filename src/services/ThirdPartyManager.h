#pragma once
// Starts the outside services once the remote settings of this launch have
// arrived (or a short wait has passed), follows the run to show and hide the
// banner and to count runs for the game-over interstitial, announces once that
// both services are ready, and asks before quitting on the back key.
//
// ThirdPartyManager, ThirdPartyAds and ThirdPartyGameServices sit on one scene object.

#include <atomic>
#include <functional>

#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"
#include "platform/tasks/Coroutine.h"

namespace Nuvra::Platform::Services {
class NativeDialog;
}

namespace Nuvra::Games::Rolvex {

class ThirdPartyAds;
class ThirdPartyGameServices;

class ThirdPartyManager : public Nuvra::DesignPatterns::SceneSingleton<ThirdPartyManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// An interstitial has closed; on the main thread.
    static inline Nuvra::Platform::StaticEvent<> OnInterstitialClosedCallback;
    /// true: a rewarded video's reward was earned; false: a rewarded video failed to load. Main thread.
    static inline Nuvra::Platform::StaticEvent<bool> OnRewardedFinishedCallback;
    /// The player's score on the leaderboard has been loaded.
    static inline Nuvra::Platform::StaticEvent<int> OnHighScoreLoadedCallback;
    /// Once per launch, when both service sides have finished their start-up.
    static inline Nuvra::Platform::StaticEvent<> OnThirdPartiesLoaded;

    /// Seconds of real time the services wait for the remote settings.
    static constexpr float RemoteSettingsTimeoutSeconds = 3.0f;
    /// Seconds of real time after which the launch goes on without a service that never reported.
    static constexpr float StartupGiveUpSeconds = 10.0f;

    ThirdPartyAds* Ads() const { return _ads; }
    ThirdPartyGameServices* GameServices() const { return _gameServices; }
    /// Safe to read from the ad network's thread.
    bool InGameplay() const { return _inGameplay.load(); }
    bool ThirdPartiesLoaded() const { return _thirdPartiesLoaded.load(); }
    /// The services have been started (the settings arrived or the wait ended).
    bool ServicesStarted() const { return _remoteSettingsLoaded; }

    /// Any completion, successful or not, starts the services once.
    void OnRemoteSettingsDownloaded(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    /// Raises OnThirdPartiesLoaded the first time both sides report they are ready.
    void CheckInitialization();
    /// An interstitial is loaded and enough runs have ended since the last game-over one.
    bool IsGameOverInterstitialLoaded() const;
    void ShowExitDialog();
    /// Puts the exit question to `dialog` with the game's labels; `done(true)` is the answer to quit.
    static void AskToExit(Nuvra::Platform::Services::NativeDialog& dialog, std::function<void(bool)> done);
    /// Whether the back key asks to quit from here (the default). The game canvas
    /// takes the key over while it lives, so one press does one thing.
    void SetHandlesBackKey(bool handles) { _handlesBackKey = handles; }
    bool HandlesBackKey() const { return _handlesBackKey; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Nuvra::Platform::Coroutine RemoteSettingsTimeout();
    Nuvra::Platform::Coroutine StartupGiveUpCoroutine();
    void OnExitDialog(bool result);
    void OnStartGame();
    void OnEndGame();
    void OnGameOverShowInterstitial();

    ThirdPartyAds* _ads = nullptr;
    ThirdPartyGameServices* _gameServices = nullptr;
    int _gamesPlayed = 0;
    // Read by the ad network's thread.
    std::atomic<bool> _inGameplay{false};
    std::atomic<bool> _thirdPartiesLoaded{false};
    bool _remoteSettingsLoaded = false;
    float _remoteSettingsTimeout = RemoteSettingsTimeoutSeconds;
    bool _handlesBackKey = true;
};

}  // namespace Nuvra::Games::Rolvex
