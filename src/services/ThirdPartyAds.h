#pragma once
// Ad pacing: which ad unit to ask for, retries through alternative units, the
// start-up interstitial, the rewarded-video flow, and the ad events turned into
// the game's callbacks on the main thread.
//
// Two threads meet here: the main thread (the public operations, the frame
// step) and the ad network's thread (the AdsDelegate handlers). The indices and
// flags they share are atomics; the rewarded zones are one structure under one lock.
//
// A rewarded video pays the request that showed it: the network's word that it
// was watched takes that request's action out under the lock and hands it to
// the main-thread dispatcher, which runs it once and then raises
// OnRewardedFinishedCallback(true). No screen has to be listening by then.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/ads/AdsDelegate.h"

namespace Nuvra::ThirdParties::Ads {
class Ads;
}

namespace Nuvra::Games::Rolvex {

class ThirdPartyManager;

class ThirdPartyAds : public Nuvra::DesignPatterns::SceneSingleton<ThirdPartyAds>,
                      public Nuvra::ThirdParties::Ads::AdsDelegate {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    using AdTypes = Nuvra::ThirdParties::Ads::AdTypes;

    /// A rewarded zone not loaded is asked for again when its last request is older than this.
    static constexpr float autoFetchRewardedsInterval = 30.0f;

    struct RewardedInfo {
        bool ShouldFetch = false;
        /// A request waits for the zone to load; OnRewardAction is its action.
        bool ShowOnFetched = false;
        float LastTimeFetched = 0.0f;
        /// Loaded, or loaded and on screen until its close.
        bool IsLoaded = false;
        std::function<void()> OnRewardAction;
    };

    /// Safe to read from any thread.
    bool IsInitializated() const { return _isInitializated.load(); }

    void Init();
    void FetchIntersitial();
    void FetchBannerAd();
    void FetchRewarded(const std::string& rewardedId);
    /// Shows the zone's video, now or once it loads. `onRewardAction` runs once on the
    /// main thread if the network reports this video watched to its end, and never
    /// otherwise. A later request before the video is shown replaces it; one made while
    /// the zone's video plays is dropped, so that video's reward stays with its own request.
    void ShowRewarded(const std::string& rewardedId, std::function<void()> onRewardAction);
    bool ShouldShowRewardButton() const;
    void ShowIntersitial();
    bool IsInterstitialLoaded() const;
    void ShowBanner();
    void HideBanner();

    /// A copy of a zone's state (tests, tools); a default record for a zone never asked for.
    RewardedInfo RewardedState(const std::string& zoneId) const;
    /// The zone lists Init read (tests, tools).
    std::vector<std::string> InterstitialHashes() const;
    std::vector<std::string> BannerHashes() const;

    // AdsDelegate: called on the ad network's thread.
    void OnAdsLoaded(AdTypes adType, const std::string& zoneId) override;
    void OnError(const std::string& description, AdTypes type, const std::string& zoneId) override;
    void OnClick(AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnClose(AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnShow(AdTypes adType, const std::string& provider, const std::string& zoneId) override;
    void OnReward(AdTypes adType, const std::string& provider, const std::string& zoneId) override;

    /// The ad side has finished its start-up without every answer (the launch gave up waiting).
    void GiveUpWaiting() { _isInitializated.store(true); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GetRemoteHashes();
    std::vector<std::string> GetAllHashesForKey(const std::string& key, const std::string& defaultHash) const;
    /// Queues the manager's start-up check unless the launch gate has opened.
    void QueueStartupCheck();

    ThirdPartyManager* _manager = nullptr;  // same scene object; read off the main thread, so not looked up there

    // A video this scheduler put on screen that has not paid yet.
    struct RewardedShowing {
        std::function<void()> onReward;  // the action of the request that showed it
        bool closed = false;
    };

    mutable std::mutex _rewardedsLock;
    std::map<std::string, RewardedInfo> rewardeds;
    // Under the same lock. A reward with no showing here is not paid. A closed showing
    // stays until the zone's next one: a network may report the reward after the close.
    std::map<std::string, RewardedShowing> _rewardedOnScreen;

    const std::string _interstitialKey = "interstitial-";
    const std::string _bannerKey = "banner-";
    std::atomic<int> _interstitialIndex{0};
    std::atomic<int> _bannerIndex{0};
    const int _maxFacadeAdsUnits = 3;
    // Written by Init on the main thread before the facade starts; only read afterwards.
    // The facade is handed over here because the network's thread must not look it up.
    Nuvra::ThirdParties::Ads::Ads* _facade = nullptr;
    std::vector<std::string> _interstitialHashes;
    std::vector<std::string> _bannerHashes;
    std::atomic<bool> _firstAd{false};
    std::atomic<bool> _isInitializated{false};
};

}  // namespace Nuvra::Games::Rolvex
