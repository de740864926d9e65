#include "services/ThirdPartyAds.h"

#include "definitions/Game.h"
#include "foundation/ads/Ads.h"
#include "platform/app/Log.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/RemoteSettings.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

namespace {
using AdsFacade = Nuvra::ThirdParties::Ads::Ads;
using Nuvra::Platform::MainThreadDispatcher;

// Zone ids of the platform the game runs on.
const AdmobDef& Admob() { return Game::Ads().Admob(); }
}  // namespace

void ThirdPartyAds::Awake() {
    SceneSingleton<ThirdPartyAds>::Awake();
    _manager = GetComponent<ThirdPartyManager>();
}

void ThirdPartyAds::OnDestroy() {
    // After this returns the network's thread is not inside any handler of ours and never enters one again.
    AdsFacade::ForgetDelegate(this);
    SceneSingleton<ThirdPartyAds>::OnDestroy();
}

void ThirdPartyAds::Init() {
    if (_manager == nullptr) _manager = GetComponent<ThirdPartyManager>();
    _facade = &AdsFacade::Facade();
    GetRemoteHashes();
    AdsFacade::Init(Admob().AdsHash, this);
    FetchIntersitial();
    FetchBannerAd();
    FetchRewarded(Admob().RewardedBaseHash);
}

void ThirdPartyAds::GetRemoteHashes() {
    _interstitialHashes = GetAllHashesForKey(_interstitialKey, Admob().InterstitialBaseHash);
    _bannerHashes = GetAllHashesForKey(_bannerKey, Admob().BannerBaseHash);
}

// Reads key0, key1 and so on, stopping at the first empty value or after three. With ids under
// "banner-0" and "banner-2" but none under "banner-1", the list holds just the first. An empty
// "banner-0" gives a list of the default alone, so the result has at least one entry.
std::vector<std::string> ThirdPartyAds::GetAllHashesForKey(const std::string& key,
                                                           const std::string& defaultHash) const {
    const Nuvra::Platform::Services::RemoteSettings* remote = Nuvra::Platform::Services::OutsideWorld::Remote();
    std::vector<std::string> hashes;
    for (int i = 0; i < _maxFacadeAdsUnits; ++i) {
        const std::string value = remote ? remote->GetString(key + std::to_string(i), "") : std::string();
        if (value.empty()) {
            // The built-in id stands in only for a list with no remote id at all.
            if (i == 0) hashes.push_back(defaultHash);
            break;
        }
        hashes.push_back(value);
    }
    return hashes;
}

std::vector<std::string> ThirdPartyAds::InterstitialHashes() const { return _interstitialHashes; }
std::vector<std::string> ThirdPartyAds::BannerHashes() const { return _bannerHashes; }

namespace {
// The index to use now: back to the first zone once it is past the end.
int CurrentIndex(std::atomic<int>& index, std::size_t count) {
    // The count must not be zero, which is why both callers return early on an empty list. With
    // three zones, index 2 is used as it is, while 3 is stored back as 0.
    int value = index.load();
    if (value < 0 || static_cast<std::size_t>(value) >= count) {
        value = 0;
        index.store(0);
    }
    return value;
}
}  // namespace

void ThirdPartyAds::FetchIntersitial() {
    if (_interstitialHashes.empty()) return;  // before Init
    _facade->FetchInterstitialAdMediation(_interstitialHashes[CurrentIndex(_interstitialIndex, _interstitialHashes.size())]);
}

void ThirdPartyAds::FetchBannerAd() {
    if (_bannerHashes.empty()) return;
    _facade->FetchBannerAdMediation(_bannerHashes[CurrentIndex(_bannerIndex, _bannerHashes.size())]);
}

void ThirdPartyAds::FetchRewarded(const std::string& rewardedId) {
    {
        // The time is stamped before the request goes out, so Update counts its retry interval
        // from the asking, not from the answer. A zone seen for the first time gets its record
        // here, and from then on Update keeps it loaded.
        std::lock_guard lock(_rewardedsLock);
        rewardeds[rewardedId].LastTimeFetched = static_cast<float>(Nuvra::Platform::Time::RealtimeSinceStartup());
    }
    // Unlocked: the facade may answer from inside the call.
    AdsFacade::FetchRewardedVideoAd(rewardedId);
}

void ThirdPartyAds::ShowRewarded(const std::string& rewardedId, std::function<void()> onRewardAction) {
    bool showNow = false;
    {
        std::lock_guard lock(_rewardedsLock);
        auto showing = _rewardedOnScreen.find(rewardedId);
        // A video on screen keeps the request that showed it; its reward is that one's.
        if (showing != _rewardedOnScreen.end() && !showing->second.closed) return;
        RewardedInfo& info = rewardeds[rewardedId];
        if (info.IsLoaded) {
            showNow = true;
            info.ShowOnFetched = false;
            info.OnRewardAction = nullptr;
            // Replaces the zone's last showing, closed without a reward: from now on a reward is this video's.
            _rewardedOnScreen[rewardedId] = {std::move(onRewardAction), false};
        } else {
            info.OnRewardAction = std::move(onRewardAction);
            info.ShowOnFetched = true;
        }
    }
    if (showNow) {
        AdsFacade::ShowVideoRewardedWithZone(rewardedId);
    } else {
        FetchRewarded(rewardedId);
    }
}

// An even chance that does not look at whether a video is loaded; ShowRewarded copes with one that
// is not.
bool ThirdPartyAds::ShouldShowRewardButton() const { return Nuvra::Platform::Random::Range(0.0f, 1.0f) > 0.5f; }

void ThirdPartyAds::ShowIntersitial() { AdsFacade::ShowInterstitialWithZone(""); }

bool ThirdPartyAds::IsInterstitialLoaded() const { return AdsFacade::isInterstitialReady(); }

void ThirdPartyAds::ShowBanner() { AdsFacade::ShowBannerWithZone(""); }

void ThirdPartyAds::HideBanner() { AdsFacade::HideBanner(); }

ThirdPartyAds::RewardedInfo ThirdPartyAds::RewardedState(const std::string& zoneId) const {
    std::lock_guard lock(_rewardedsLock);
    // A lookup with find adds no record, so merely asking about a zone does not make Update start
    // fetching it.
    auto found = rewardeds.find(zoneId);
    return found == rewardeds.end() ? RewardedInfo{} : found->second;
}

void ThirdPartyAds::Update() {
    const double now = Nuvra::Platform::Time::RealtimeSinceStartup();
    std::unique_lock lock(_rewardedsLock);
    // Entries are never erased, so an iterator stays good while the lock is let go for the calls below.
    for (auto entry = rewardeds.begin(); entry != rewardeds.end(); ++entry) {
        const std::string& zone = entry->first;
        RewardedInfo& info = entry->second;

        bool fetch = false;
        if (info.ShouldFetch) {
            info.ShouldFetch = false;
            fetch = true;
        } else if (!info.IsLoaded && now - info.LastTimeFetched > autoFetchRewardedsInterval) {
            fetch = true;
        }
        if (fetch) {
            lock.unlock();
            FetchRewarded(zone);
            lock.lock();
        }

        if (info.IsLoaded && info.ShowOnFetched) {
            info.ShowOnFetched = false;
            std::function<void()> action = std::move(info.OnRewardAction);
            info.OnRewardAction = nullptr;
            lock.unlock();
            ShowRewarded(zone, std::move(action));
            lock.lock();
        }
    }
}

void ThirdPartyAds::QueueStartupCheck() {
    ThirdPartyManager* manager = _manager;
    if (manager == nullptr || manager->ThirdPartiesLoaded()) return;
    // Run on the main thread, and only if the manager is still there by then.
    Nuvra::Platform::WeakRef<ThirdPartyManager> target(manager);
    MainThreadDispatcher::Enqueue([target] {
        if (ThirdPartyManager* live = target.Get()) live->CheckInitialization();
    });
}

// --- the network's events, on its thread --------------------------------------

void ThirdPartyAds::OnAdsLoaded(AdTypes adType, const std::string& zoneId) {
    if (adType == AdTypes::VIDEOREWARDED) {
        std::lock_guard lock(_rewardedsLock);
        rewardeds[zoneId].IsLoaded = true;
    }
    const bool inGameplay = _manager != nullptr && _manager->InGameplay();
    if (inGameplay || _firstAd.load()) {
        _isInitializated.store(true);
        QueueStartupCheck();
        return;
    }
    if (adType == AdTypes::INTERSTITIAL) {
        // The start-up interstitial: the first one loaded outside a run, shown once per launch.
        bool expected = false;
        if (_facade != nullptr && _firstAd.compare_exchange_strong(expected, true)) _facade->ShowInterstitial("");
    }
}

void ThirdPartyAds::OnError(const std::string& /*description*/, AdTypes type, const std::string& zoneId) {
    if (type == AdTypes::VIDEOREWARDED) {
        {
            std::lock_guard lock(_rewardedsLock);
            auto found = rewardeds.find(zoneId);
            if (found != rewardeds.end()) {
                // The request that waited for this load ends unpaid.
                found->second.ShowOnFetched = false;
                found->second.OnRewardAction = nullptr;
            }
        }
        MainThreadDispatcher::Enqueue([] { ThirdPartyManager::OnRewardedFinishedCallback.Raise(false); });
        // Both indices move whatever failed; the rewarded zone itself is retried by the frame step.
        _interstitialIndex.fetch_add(1);
        _bannerIndex.fetch_add(1);
    } else {
        const int interstitialIndex = _interstitialIndex.fetch_add(1) + 1;
        const int bannerIndex = _bannerIndex.fetch_add(1) + 1;
        if (type == AdTypes::BANNER) {
            if (static_cast<std::size_t>(bannerIndex) < _bannerHashes.size()) {
                FetchBannerAd();
            } else {
                _bannerIndex.store(0);
            }
        } else if (type == AdTypes::INTERSTITIAL) {
            if (static_cast<std::size_t>(interstitialIndex) < _interstitialHashes.size()) {
                FetchIntersitial();
            } else {
                // Every zone failed: the launch does not wait for an interstitial any longer.
                _interstitialIndex.store(0);
                _isInitializated.store(true);
            }
        }
    }
    QueueStartupCheck();
}

void ThirdPartyAds::OnClick(AdTypes /*adType*/, const std::string& /*provider*/, const std::string& /*zoneId*/) {}

void ThirdPartyAds::OnShow(AdTypes /*adType*/, const std::string& /*provider*/, const std::string& /*zoneId*/) {}

void ThirdPartyAds::OnClose(AdTypes adType, const std::string& /*provider*/, const std::string& zoneId) {
    _interstitialIndex.store(0);
    _bannerIndex.store(0);
    if (adType == AdTypes::BANNER) {
        FetchBannerAd();
    } else if (adType == AdTypes::VIDEOREWARDED) {
        std::lock_guard lock(_rewardedsLock);
        RewardedInfo& info = rewardeds[zoneId];
        info.ShouldFetch = true;
        info.IsLoaded = false;
        auto showing = _rewardedOnScreen.find(zoneId);
        if (showing != _rewardedOnScreen.end()) showing->second.closed = true;
    } else if (adType == AdTypes::INTERSTITIAL) {
        FetchIntersitial();
        MainThreadDispatcher::Enqueue([] { ThirdPartyManager::OnInterstitialClosedCallback.Raise(); });
    }
    _isInitializated.store(true);
    QueueStartupCheck();
}

void ThirdPartyAds::OnReward(AdTypes adType, const std::string& /*provider*/, const std::string& zoneId) {
    if (adType != AdTypes::VIDEOREWARDED) return;
    std::function<void()> pay;
    bool paid = false;
    {
        std::lock_guard lock(_rewardedsLock);
        // One reward per video this scheduler showed, taken out so a second report finds nothing.
        auto showing = _rewardedOnScreen.find(zoneId);
        if (showing != _rewardedOnScreen.end()) {
            pay = std::move(showing->second.onReward);
            _rewardedOnScreen.erase(showing);
            rewardeds[zoneId].ShouldFetch = true;
            paid = true;
        }
    }
    if (paid) {
        // The one crossing: the payment first, then the word to whoever follows the results.
        MainThreadDispatcher::Enqueue([pay = std::move(pay)] {
            if (pay) pay();
            ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);
        });
    } else {
        MainThreadDispatcher::Enqueue([zoneId] {
            Nuvra::Platform::Log::Warning("ThirdPartyAds: a reward for zone " + zoneId +
                                          " without a video shown by the game was not paid");
        });
    }
}

}  // namespace Nuvra::Games::Rolvex
