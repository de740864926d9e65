/*
 * Turns ad requests into calls on the network service and the service's events into delegate
 * calls. A fetch builds an ad with a listener, stores it in the shared State and drops or destroys
 * the one before; a show copies the pointer out under the lock and calls the ad after releasing
 * it. Listeners reach the delegate through Deliver, which counts calls under way, and
 * ForgetDelegate waits on that count. InitWithAppId has to come first, as it sets the service and
 * the main thread's id.
 */
#include "foundation/ads/AdsObjectMobile.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>

#include "platform/services/OutsideWorld.h"
#include "platform/ui/Screen.h"

namespace Nuvra::ThirdParties::Ads {

namespace Services = Nuvra::Platform::Services;

struct AdsObjectMobile::State {
    std::mutex mutex;
    std::condition_variable idle;
    AdsDelegate* adsDelegate = nullptr;
    // Counts delegate calls on all threads, while t_deliveries counts those of one thread;
    // ForgetDelegate compares the two.
    int callsInFlight = 0;
    std::shared_ptr<Services::BannerView> bannerView;
    std::shared_ptr<Services::InterstitialAd> interstitial;
    std::map<std::string, std::shared_ptr<NuvraRewardedAd>> rewardedAds;
};

namespace {

const std::string Provider = "Admob";
const std::string NoZone;

// Delegate calls this thread is inside of: a handler that forgets its own
// delegate must not wait for the call it is making.
thread_local int t_deliveries = 0;

using State = AdsObjectMobile::State;

// Calls the delegate, if one is still kept, counted so that ForgetDelegate can
// wait for the call to end; the lock is not held during the call.
template <typename Call>
void Deliver(const std::weak_ptr<State>& weak, Call call) {
    // The strong pointer keeps the mutex and the condition alive to the end of this function, even
    // if the handler destroys the ad object.
    const std::shared_ptr<State> state = weak.lock();
    if (!state) return;
    AdsDelegate* delegateObject = nullptr;
    {
        std::lock_guard lock(state->mutex);
        delegateObject = state->adsDelegate;
        if (delegateObject == nullptr) return;
        // Raised under the same lock that read the pointer, so ForgetDelegate either clears the
        // pointer before this call sees it or finds the call counted and waits.
        ++state->callsInFlight;
    }
    ++t_deliveries;
    call(*delegateObject);
    --t_deliveries;
    {
        std::lock_guard lock(state->mutex);
        --state->callsInFlight;
    }
    // Wakes a ForgetDelegate on another thread, which then checks the count again.
    state->idle.notify_all();
}

// Loads name the ad unit and the other events carry no zone. An opening is reported as a click, so
// a banner never causes OnShow.
Services::AdListener BannerListener(const std::weak_ptr<State>& state, const std::string& adUnit) {
    Services::AdListener listener;
    listener.OnLoaded = [state, adUnit] {
        Deliver(state, [&](AdsDelegate& d) { d.OnAdsLoaded(AdTypes::BANNER, adUnit); });
    };
    listener.OnFailedToLoad = [state](const std::string& message) {
        Deliver(state, [&](AdsDelegate& d) { d.OnError(message, AdTypes::BANNER, NoZone); });
    };
    listener.OnOpening = [state] {
        Deliver(state, [](AdsDelegate& d) { d.OnClick(AdTypes::BANNER, Provider, NoZone); });
    };
    listener.OnClosed = [state] {
        Deliver(state, [](AdsDelegate& d) { d.OnClose(AdTypes::BANNER, Provider, NoZone); });
    };
    return listener;
}

// The video interstitial reports its own type for loads and errors only; its
// screen events are those of the interstitial.
Services::AdListener InterstitialListener(const std::weak_ptr<State>& state, const std::string& adUnit,
                                          AdTypes loadedType) {
    Services::AdListener listener;
    listener.OnLoaded = [state, adUnit, loadedType] {
        Deliver(state, [&](AdsDelegate& d) { d.OnAdsLoaded(loadedType, adUnit); });
    };
    listener.OnFailedToLoad = [state, loadedType](const std::string& message) {
        Deliver(state, [&](AdsDelegate& d) { d.OnError(message, loadedType, NoZone); });
    };
    listener.OnOpening = [state] {
        Deliver(state, [](AdsDelegate& d) { d.OnShow(AdTypes::INTERSTITIAL, Provider, NoZone); });
    };
    listener.OnClosed = [state] {
        Deliver(state, [](AdsDelegate& d) { d.OnClose(AdTypes::INTERSTITIAL, Provider, NoZone); });
    };
    listener.OnImpression = [state] {
        Deliver(state, [](AdsDelegate& d) { d.OnClick(AdTypes::INTERSTITIAL, Provider, NoZone); });
    };
    return listener;
}

// `slot` is filled before the slot's first request, so every load event finds it.
Services::AdListener RewardedListener(const std::weak_ptr<State>& state, const std::string& adUnit,
                                      const std::shared_ptr<std::weak_ptr<NuvraRewardedAd>>& slot) {
    Services::AdListener listener;
    listener.OnLoaded = [state, adUnit, slot] {
        // The slot is held weakly, so an event for a slot already dropped skips the flag but still
        // reaches the delegate.
        if (auto ad = slot->lock()) ad->SetRewardedAdFetching(false);
        Deliver(state, [&](AdsDelegate& d) { d.OnAdsLoaded(AdTypes::VIDEOREWARDED, adUnit); });
    };
    listener.OnFailedToLoad = [state, adUnit, slot](const std::string& message) {
        // Cleared before the delegate hears of the failure: a handler that fetches the unit again
        // from OnError would otherwise find it still fetching and be ignored.
        if (auto ad = slot->lock()) ad->SetRewardedAdFetching(false);
        Deliver(state, [&](AdsDelegate& d) { d.OnError(message, AdTypes::VIDEOREWARDED, adUnit); });
    };
    listener.OnOpening = [state, adUnit] {
        Deliver(state, [&](AdsDelegate& d) { d.OnShow(AdTypes::VIDEOREWARDED, Provider, adUnit); });
    };
    listener.OnClosed = [state, adUnit, slot] {
        // Cleared before OnClose for the same reason, so the handler can request the next video at
        // once.
        if (auto ad = slot->lock()) ad->SetShowing(false);
        Deliver(state, [&](AdsDelegate& d) { d.OnClose(AdTypes::VIDEOREWARDED, Provider, adUnit); });
    };
    // The slot still counts as showing until OnClosed, so a fetch of this unit made from OnReward
    // before the close does nothing.
    listener.OnEarnedReward = [state, adUnit] {
        Deliver(state, [&](AdsDelegate& d) { d.OnReward(AdTypes::VIDEOREWARDED, Provider, adUnit); });
    };
    return listener;
}

}  // namespace

AdsObjectMobile::AdsObjectMobile(Services::AdEdge bannerEdge)
    : bannerEdge_(bannerEdge), state_(std::make_shared<State>()) {}

// Does not wait for a delegate call under way; an owner about to destroy the delegate has to call
// ForgetDelegate first.
AdsObjectMobile::~AdsObjectMobile() = default;

void AdsObjectMobile::InitWithAppId(const std::string& /*appId*/, AdsDelegate* delegateObject) {
    // BannerSize compares against this id, so this method must run on the thread that may read the
    // screen.
    mainThread_ = std::this_thread::get_id();
    screenWidth_.store(Nuvra::Platform::Screen::Width());
    {
        std::lock_guard lock(state_->mutex);
        state_->adsDelegate = delegateObject;
        state_->rewardedAds.clear();
    }
    // The network's own application id comes from the build, not from here.
    service_ = Services::OutsideWorld::Ads();
    // Without a service the fetches return early, so no ad is stored and the shows find nothing to
    // call.
    if (service_ != nullptr) service_->Initialize([] {});
}

// Needs a non-null service_, which FetchBannerAd checks first. If the main thread last saw a width
// of 1080, a call from the network's thread sizes the banner for 1080 without touching the screen.
Services::AdSize AdsObjectMobile::BannerSize() {
    if (std::this_thread::get_id() == mainThread_) screenWidth_.store(Nuvra::Platform::Screen::Width());
    return service_->AnchoredAdaptiveBannerSize(screenWidth_.load());
}

void AdsObjectMobile::ShowBannerWithZoneId(const std::string& /*zoneId*/) {
    std::shared_ptr<Services::BannerView> banner;
    {
        // The copied pointer keeps the view alive if another thread replaces it between the unlock
        // and the call.
        std::lock_guard lock(state_->mutex);
        banner = state_->bannerView;
    }
    if (banner) banner->Load();
}

void AdsObjectMobile::ShowInterstitialWithZoneId(const std::string& /*zoneId*/) {
    if (auto interstitial = CurrentInterstitial()) interstitial->Show();
}

void AdsObjectMobile::ShowVideoInterstitialWithZoneId(const std::string& zoneId) { ShowInterstitialWithZoneId(zoneId); }

// A zone never fetched is ignored, and so is one not loaded yet, since the slot's own Show checks
// that.
void AdsObjectMobile::ShowVideoRewardedWithZoneId(const std::string& zoneId) {
    std::shared_ptr<NuvraRewardedAd> slot;
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->rewardedAds.find(zoneId);
        if (found != state_->rewardedAds.end()) slot = found->second;
    }
    if (slot) slot->Show();
}

void AdsObjectMobile::FetchBannerAd(const std::string& adUnit) {
    if (service_ == nullptr) return;
    auto fresh = service_->CreateBannerView(adUnit, BannerSize(), bannerEdge_, BannerListener(state_, adUnit));
    std::shared_ptr<Services::BannerView> old;
    {
        std::lock_guard lock(state_->mutex);
        // Swapped under the lock and destroyed after it: a destroy that waits for a listener stuck
        // on this mutex would never end.
        old = std::exchange(state_->bannerView, fresh);
    }
    if (old) old->Destroy();
}

void AdsObjectMobile::FetchInterstitialAd(const std::string& adUnit) {
    FetchInterstitialOfType(adUnit, AdTypes::INTERSTITIAL);
}

void AdsObjectMobile::FetchVideoAd(const std::string& adUnit) {
    FetchInterstitialOfType(adUnit, AdTypes::VIDEOINTERSTITIAL);
}

// Both kinds share one place, so fetching a video interstitial discards a plain one that was
// ready, and the other way round. Only the type reported for loads and errors differs.
void AdsObjectMobile::FetchInterstitialOfType(const std::string& adUnit, AdTypes loadedType) {
    if (service_ == nullptr) return;
    auto fresh = service_->CreateInterstitial(adUnit, InterstitialListener(state_, adUnit, loadedType));
    std::shared_ptr<Services::InterstitialAd> old;
    {
        std::lock_guard lock(state_->mutex);
        old = std::exchange(state_->interstitial, fresh);
    }
    // The old one goes whether it had loaded or not; its destroy may wait for its listener.
    if (old) old->Destroy();
    // Requested after it is stored, so a handler that shows the interstitial as soon as it loads
    // gets this one and not the old.
    if (fresh) fresh->Load();
}

void AdsObjectMobile::FetchRewardedVideoAd(const std::string& adUnit) {
    if (service_ == nullptr) return;
    std::shared_ptr<NuvraRewardedAd> current;
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->rewardedAds.find(adUnit);
        if (found != state_->rewardedAds.end()) current = found->second;
    }
    // A second fetch of a unit during its request stops here. Once that request fails, all three
    // answers are false and the next fetch builds a new slot.
    if (current && (current->IsFetching() || current->IsLoaded() || current->IsShowing())) return;

    // The listener must exist before the slot it refers to, so it gets an empty cell that is
    // filled once the slot is built. The cell is weak so that the listener does not keep its own
    // slot alive.
    auto cell = std::make_shared<std::weak_ptr<NuvraRewardedAd>>();
    auto slot = std::make_shared<NuvraRewardedAd>(adUnit, service_, RewardedListener(state_, adUnit, cell));
    *cell = slot;
    // With no ad from the service, nothing is stored and the unit keeps its earlier slot.
    if (!slot->RewardedAd()) return;
    // Marked before the request goes out: an answer on the network's thread may come at once.
    slot->SetRewardedAdFetching(true);
    {
        // The slot it replaces is dropped, not destroyed: the network stops calling it.
        std::lock_guard lock(state_->mutex);
        state_->rewardedAds[adUnit] = slot;
    }
    // Outside the lock, because an answer given at once goes through Deliver, which takes the same
    // non-recursive mutex.
    slot->RewardedAd()->Load();
}

bool AdsObjectMobile::IsBannerReady() { return service_ != nullptr; }

// Returns a shared copy, null before the first fetch, that stays valid if the interstitial is
// replaced meanwhile.
std::shared_ptr<Services::InterstitialAd> AdsObjectMobile::CurrentInterstitial() const {
    std::lock_guard lock(state_->mutex);
    return state_->interstitial;
}

bool AdsObjectMobile::IsInterstitialReady() {
    auto interstitial = CurrentInterstitial();
    return interstitial && interstitial->IsLoaded();
}

bool AdsObjectMobile::IsVideoReady() { return IsInterstitialReady(); }

bool AdsObjectMobile::IsRewardedVideoReady(const std::string& zoneId) {
    std::shared_ptr<NuvraRewardedAd> slot;
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->rewardedAds.find(zoneId);
        if (found != state_->rewardedAds.end()) slot = found->second;
    }
    return slot && slot->IsLoaded();
}

void AdsObjectMobile::SetLogging(bool /*status*/) {}

void AdsObjectMobile::InitTest(const std::string& /*appId*/) {}

// The view is kept, so a later ShowBannerWithZoneId loads the same one again.
void AdsObjectMobile::Hide() {
    std::shared_ptr<Services::BannerView> banner;
    {
        std::lock_guard lock(state_->mutex);
        banner = state_->bannerView;
    }
    if (banner) banner->Hide();
}

void AdsObjectMobile::ForgetDelegate(AdsDelegate* delegateObject) {
    std::unique_lock lock(state_->mutex);
    // A delegate that is no longer the current one leaves the newer one in place, but the wait
    // below still applies.
    if (state_->adsDelegate == delegateObject) state_->adsDelegate = nullptr;
    // Outside any handler t_deliveries is 0, so this waits until no call is left. A handler
    // forgetting its own delegate has 1 <= 1 and returns at once; with a second thread also inside
    // a call, 2 <= 1 fails and it waits for that one.
    state_->idle.wait(lock, [this] { return state_->callsInFlight <= t_deliveries; });
}

}  // namespace Nuvra::ThirdParties::Ads
