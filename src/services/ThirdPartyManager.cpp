/*
 * Holds the launch until two companion components, ads and game services, have started, and passes
 * run events on to the ads. The remote settings' answer or a timeout, whichever comes first,
 * initialises both companions once, and a second timer then limits how long they may take.
 * CheckInitialization raises OnThirdPartiesLoaded a single time, when neither side is left to wait
 * for. Run events show and hide the banner and keep the count of finished games that decides when
 * a game-over interstitial is due.
 */
#include "services/ThirdPartyManager.h"

#include "definitions/Game.h"
#include "gameplay/GameManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/RemoteSettings.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyGameServices.h"

namespace Nuvra::Games::Rolvex {

namespace Services = Nuvra::Platform::Services;
using Nuvra::Platform::Log;

void ThirdPartyManager::Awake() {
    SceneSingleton<ThirdPartyManager>::Awake();
    _ads = GetComponent<ThirdPartyAds>();
    _gameServices = GetComponent<ThirdPartyGameServices>();
    // Heard from creation: the settings may arrive before the first frame.
    if (Services::RemoteSettings* remote = Services::OutsideWorld::Remote()) {
        Listen<&ThirdPartyManager::OnRemoteSettingsDownloaded>(remote->OnCompleted);
    } else {
        Log::Info("ThirdPartyManager: no remote settings service; the services start after the wait");
    }
    // Started with or without a settings service, so the companions' Init does not depend on an
    // answer arriving.
    StartCoroutine(RemoteSettingsTimeout());
}

void ThirdPartyManager::Start() {
    // Companions added after this component are found by the first frame.
    if (_ads == nullptr) _ads = GetComponent<ThirdPartyAds>();
    if (_gameServices == nullptr) _gameServices = GetComponent<ThirdPartyGameServices>();
    Listen<&ThirdPartyManager::OnStartGame>(GameManager::OnStartGame);
    Listen<&ThirdPartyManager::OnEndGame>(GameManager::OnEndGame);
    Listen<&ThirdPartyManager::OnGameOverShowInterstitial>(GameManager::OnGameOverShowInterstitial);
    // Every new best score goes to the leaderboard. The glue sits on this object and goes with it.
    if (_gameServices != nullptr) {
        LifetimeSubscriptions().Listen<&ThirdPartyGameServices::PushScoreToLeaderboard>(ScoreManager::OnHighScoreChange,
                                                                                        _gameServices);
    }
}

void ThirdPartyManager::OnDestroy() { SceneSingleton<ThirdPartyManager>::OnDestroy(); }

void ThirdPartyManager::Update() {
    if (_handlesBackKey && Nuvra::Platform::Input::GetKeyDown(Nuvra::Platform::KeyCode::Escape)) ShowExitDialog();
}

// Counts the remaining wait down frame by frame, then enters the same handler as the settings
// event, whose arguments are all unused.
Nuvra::Platform::Coroutine ThirdPartyManager::RemoteSettingsTimeout() {
    // Unscaled frame time, so the wait also ends while the game's time scale is 0.
    while (_remoteSettingsTimeout > 0.0f) {
        co_await Nuvra::Platform::NextFrame{};
        _remoteSettingsTimeout -= Nuvra::Platform::Time::UnscaledDeltaTime();
    }
    // Does nothing when the settings came first.
    OnRemoteSettingsDownloaded(false, false, 0);
}

void ThirdPartyManager::OnRemoteSettingsDownloaded(bool /*wasUpdatedFromServer*/, bool /*settingsChanged*/,
                                                   int /*serverResponse*/) {
    // The event and the timeout both end here; whichever comes later returns, so Init and the
    // give-up timer run once.
    if (_remoteSettingsLoaded) return;
    // Set first: the editor's objects answer from inside the calls below.
    _remoteSettingsLoaded = true;
    // The event can come before Start has repeated the lookup, so a companion still missing is
    // searched for here too.
    if (_ads == nullptr) _ads = GetComponent<ThirdPartyAds>();
    if (_gameServices == nullptr) _gameServices = GetComponent<ThirdPartyGameServices>();
    if (_ads != nullptr) {
        _ads->Init();
    } else {
        Log::Error("ThirdPartyManager: no ThirdPartyAds on its object; the game runs without ads");
    }
    if (_gameServices != nullptr) {
        _gameServices->Init();
    } else {
        Log::Error("ThirdPartyManager: no ThirdPartyGameServices on its object; the game runs without game services");
    }
    // Started after both Init calls, so the limit covers the companions' own start-up and not the
    // wait for settings.
    StartCoroutine(StartupGiveUpCoroutine());
}

// Marks only the sides still waiting as started. With the ads ready and the sign-in unanswered,
// just the game services are given up on, and the check at the end then finds both ready.
Nuvra::Platform::Coroutine ThirdPartyManager::StartupGiveUpCoroutine() {
    co_await Nuvra::Platform::WaitForSecondsRealtime{StartupGiveUpSeconds};
    if (_thirdPartiesLoaded.load()) co_return;
    if (_ads != nullptr && !_ads->IsInitializated()) {
        Log::Warning(
            "ThirdPartyManager: the ads did not finish their start-up in time; the launch goes on without them");
        _ads->GiveUpWaiting();
    }
    if (_gameServices != nullptr && !_gameServices->IsInitializated()) {
        Log::Warning("ThirdPartyManager: the game service did not answer the sign-in in time; the launch goes on");
        _gameServices->GiveUpWaiting();
    }
    // GiveUpWaiting only sets a flag on its component, so the launch goes on through this call.
    CheckInitialization();
}

// Can be called any number of times; it does nothing until both sides are ready, and nothing again
// once the event was raised. Testing and setting the flag are separate steps, so the single raise
// relies on calls from one thread; ThirdPartyAds queues its calls to the main thread.
void ThirdPartyManager::CheckInitialization() {
    // A side missing from the object has nothing to wait for.
    const bool adsReady = _ads == nullptr || _ads->IsInitializated();
    const bool gameServicesReady = _gameServices == nullptr || _gameServices->IsInitializated();
    if (!adsReady || !gameServicesReady || _thirdPartiesLoaded.load()) return;
    // Set before the raise, so a listener that calls back into this check does not raise the event
    // again.
    _thirdPartiesLoaded.store(true);
    OnThirdPartiesLoaded.Raise();
}

// OnEndGame adds to the count and OnGameOverShowInterstitial clears it. With GamesPerInterstitial
// at 3, counts of 1 and 2 fail and the third finished game passes, provided an interstitial is
// loaded.
bool ThirdPartyManager::IsGameOverInterstitialLoaded() const {
    return _ads != nullptr && _ads->IsInterstitialLoaded() && _gamesPlayed >= Game::Ads().GamesPerInterstitial;
}

void ThirdPartyManager::ShowExitDialog() {
    Services::NativeDialog* dialog = Services::OutsideWorld::Dialog();
    if (dialog == nullptr) {
        Log::Info("ThirdPartyManager: no dialog service; the back key does nothing");
        return;
    }
    // The answer comes in a later frame, when this manager may be gone.
    Nuvra::Platform::WeakRef<ThirdPartyManager> self(this);
    AskToExit(*dialog, [self](bool result) {
        if (ThirdPartyManager* manager = self.Get()) manager->OnExitDialog(result);
    });
}

void ThirdPartyManager::AskToExit(Services::NativeDialog& dialog, std::function<void(bool)> done) {
    dialog.SetLabels("yes", "NO!", "close");
    dialog.ShowSelectDialog("Are you sure you want to exit the game?", std::move(done));
}

void ThirdPartyManager::OnExitDialog(bool result) {
    if (result) Nuvra::Platform::Application::Quit();
}

void ThirdPartyManager::OnStartGame() {
    if (_ads != nullptr) {
        _ads->HideBanner();
        _ads->FetchBannerAd();
        _ads->FetchIntersitial();
    }
    _inGameplay.store(true);
}

void ThirdPartyManager::OnEndGame() {
    if (_ads != nullptr) _ads->ShowBanner();
    _inGameplay.store(false);
    _gamesPlayed += 1;
}

void ThirdPartyManager::OnGameOverShowInterstitial() {
    if (_ads != nullptr) _ads->ShowIntersitial();
    // Cleared even without an ads component, so the next interstitial again needs the full number
    // of finished games.
    _gamesPlayed = 0;
}

}  // namespace Nuvra::Games::Rolvex
