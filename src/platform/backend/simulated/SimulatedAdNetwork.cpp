/*
 * Lets a game load, show and destroy simulated banners, interstitials and rewarded videos. Each
 * handle owns an AdState: its calls change the status under the state's mutex, then ask the shared
 * AdNetworkCore for a load or a screen update. Pump, the component Initialize creates, takes the
 * screen requests once a frame, puts views up or takes them down, and posts the resulting events
 * to the core. A full-screen ad must be Loaded to be shown and is Idle after its close, so each
 * showing needs a new load; Destroyed is final.
 */
#include "platform/backend/simulated/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/simulated/AdNetworkCore.h"
#include "platform/backend/simulated/AdViews.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Nuvra::Platform::Services {

using Detail::AdEventKind;
using Detail::AdKind;
using Detail::AdNetworkCore;
using Detail::AdState;
using Detail::AdStatus;

namespace {

// Seconds before an interstitial's close button works; a rewarded video can be
// left at once (without its reward).
constexpr float InterstitialCloseDelay = 1.0f;
// Where a skipping player leaves a rewarded video, as a share of its length.
constexpr double SkipAt = 0.5;

// What every kind of handle does with its state. A handle owns its state; the
// network and the main thread only look at it through weak pointers or for
// as long as they deliver, so dropping the last handle ends the ad.
class AdHandle {
public:
    // The core is held weakly, so a handle may outlive the network: Load and Show then do nothing,
    // and Hide and Destroy change only the state.
    AdHandle(std::shared_ptr<AdState> state, std::weak_ptr<AdNetworkCore> core)
        : state_(std::move(state)), core_(std::move(core)) {}
    ~AdHandle() { Destroy(); }
    // A copy would share the state, and the first of the two to go would destroy the ad under the
    // other.
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    void Load() {
        const std::shared_ptr<AdNetworkCore> core = core_.lock();
        if (!core || core->Stopped()) return;
        std::uint64_t request = 0;
        bool showAgain = false;
        {
            std::lock_guard lock(state_->mutex);
            // One request at a time, and none for an ad on screen.
            if (state_->status == AdStatus::Destroyed || state_->status == AdStatus::Loading ||
                state_->status == AdStatus::Showing) {
                return;
            }
            state_->status = AdStatus::Loading;
            // Taken under the mutex and carried out in a local, so RequestLoad gets this load's
            // own number. The core is called after the mutex is released, which leaves it free to
            // lock the state itself.
            request = ++state_->request;
            if (state_->kind == AdKind::Banner) {
                // Loading a banner also undoes Hide. If it still has an ad from before, the screen
                // is asked to update at once instead of waiting for the new load.
                showAgain = state_->hidden && state_->hasAd;
                state_->hidden = false;
            }
        }
        if (showAgain) core->RequestScreen(state_);
        core->RequestLoad(state_, request);
    }

    // The status becomes Showing when the call is made, not when the ad appears: it may still have
    // to wait behind another full-screen ad. A call in any status but Loaded is ignored.
    void Show() {
        const std::shared_ptr<AdNetworkCore> core = core_.lock();
        if (!core || core->Stopped()) return;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != AdStatus::Loaded) return;
            // Consumed: it can be shown once.
            state_->status = AdStatus::Showing;
        }
        core->RequestScreen(state_);
    }

    void Hide() {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == AdStatus::Destroyed || state_->hidden) return;
            // The status is left alone, so a load under way is not cancelled by hiding.
            state_->hidden = true;
        }
        if (const auto core = core_.lock()) core->RequestScreen(state_);
    }

    bool IsLoaded() const {
        std::lock_guard lock(state_->mutex);
        return state_->status == AdStatus::Loaded;
    }

    void Destroy() {
        bool first = false;
        {
            std::lock_guard lock(state_->mutex);
            // The destructor calls Destroy again after an explicit call; this flag keeps the
            // screen request to one.
            first = state_->status != AdStatus::Destroyed;
            state_->status = AdStatus::Destroyed;
        }
        if (first) {
            if (const auto core = core_.lock()) core->RequestScreen(state_);
        }
        // A listener call under way on another thread finishes before this returns
        // (also when it was destroyed before, from inside that call); from inside
        // one of its own listeners there is nothing to wait for.
        if (state_->caller.load() != std::this_thread::get_id()) {
            // Taking the lock and letting it go is the whole wait. A thread must not lock a mutex
            // it already holds, hence the test above. The game should not call Destroy while
            // holding a lock that its listener on another thread needs, or both would wait
            // forever.
            std::lock_guard wait(state_->callMutex);
        }
    }

    AdSize Size() const { return state_->size; }

private:
    std::shared_ptr<AdState> state_;
    std::weak_ptr<AdNetworkCore> core_;
};

// A banner has no Show: Load asks for it, and after a Hide it takes another Load to bring it back.
class SimulatedBanner final : public BannerView {
public:
    explicit SimulatedBanner(std::shared_ptr<AdState> state, std::weak_ptr<AdNetworkCore> core)
        : handle_(std::move(state), std::move(core)) {}
    void Load() override { handle_.Load(); }
    void Hide() override { handle_.Hide(); }
    void Destroy() override { handle_.Destroy(); }
    AdSize Size() const override { return handle_.Size(); }

private:
    AdHandle handle_;
};

// Interstitials and rewarded videos answer the same calls.
template <typename FullScreenAd>
class SimulatedFullScreenAd final : public FullScreenAd {
public:
    explicit SimulatedFullScreenAd(std::shared_ptr<AdState> state, std::weak_ptr<AdNetworkCore> core)
        : handle_(std::move(state), std::move(core)) {}
    void Load() override { handle_.Load(); }
    void Show() override { handle_.Show(); }
    bool IsLoaded() const override { return handle_.IsLoaded(); }
    void Destroy() override { handle_.Destroy(); }

private:
    AdHandle handle_;
};

// The answer can be out of date as soon as the lock is released, so Close checks again under the
// mutex before it writes.
AdStatus StatusOf(const AdState& ad) {
    std::lock_guard lock(ad.mutex);
    return ad.status;
}

}  // namespace

// The main thread's side of the network: puts ads on screen and takes them off,
// runs shown ads to their end, and (in a world that wants it) delivers events.
class SimulatedAdNetwork::Pump final : public Behaviour {
public:
    // Room is set aside here so that frames need no heap for these lists until they outgrow it.
    explicit Pump(std::weak_ptr<AdNetworkCore> core) : core_(std::move(core)) {
        requests_.reserve(8);
        waiting_.reserve(4);
        banners_.reserve(4);
        spareStrips_.reserve(MaxSpareStrips);
    }

    const FullScreenAdView* ShownView() const { return shown_.view.Get(); }
    // An entry can outlast its view, so only those with a living view are counted.
    std::size_t Banners() const {
        return static_cast<std::size_t>(
            std::count_if(banners_.begin(), banners_.end(), [](const Strip& s) { return s.view.Get() != nullptr; }));
    }

protected:
    void Update() override {
        const std::shared_ptr<AdNetworkCore> core = core_.lock();
        // Stop only tells the core, so this is where the views come down, in the first Update
        // after it. A core that is already gone ends the same way.
        if (!core || core->Stopped()) {
            TakeEverythingDown();
            GameObject::Destroy(&GetGameObject());
            return;
        }
        const double now = Time::RealtimeSinceStartup();
        core->SetFrameTime(now);
        // Requests are applied before the shown ad is run, so an ad asked for since the last frame
        // can appear and get its first tick in this one.
        core->TakeScreenRequests(requests_);
        for (const std::weak_ptr<AdState>& request : requests_) {
            // A request does not keep its ad alive. A full-screen ad on screen or waiting is still
            // held by the pump, so its destroy request is found here; a banner dropped by its last
            // owner is left to SweepBanners.
            if (const std::shared_ptr<AdState> ad = request.lock()) Apply(*core, ad, now);
        }
        requests_.clear();
        SweepBanners();
        RunShown(*core, now);
        if (core->world.EventsOnMainThread) {
            // Delivered last, when no loop over the pump's lists is running, so a listener may
            // call back into its ad.
            core->DeliverDue();
        } else {
            core->WakeIfDue(core->Now());
        }
    }

private:
    struct Shown {
        // Held strongly, so an ad whose handle was dropped stays valid until it has been taken off
        // the screen.
        std::shared_ptr<AdState> ad;
        WeakRef<FullScreenAdView> view;
        bool rewarded = false;
    };
    struct Strip {
        std::weak_ptr<AdState> ad;
        // Used only to compare addresses. States come from make_shared, which normally puts object
        // and counts in one block, so the weak pointer beside it also keeps the address from being
        // reused.
        const AdState* key = nullptr;
        WeakRef<BannerStripView> view;
    };

    // A request names only the ad; what happens depends on its state now. Several requests for one
    // ad in a frame therefore do no harm.
    void Apply(AdNetworkCore& core, const std::shared_ptr<AdState>& ad, double now) {
        if (ad->kind == AdKind::Banner) {
            ApplyBanner(*ad, ad);
            return;
        }
        const AdStatus status = StatusOf(*ad);
        if (status == AdStatus::Destroyed) {
            // Destroyed on screen: taken off without a word.
            if (shown_.ad == ad) EndShown();
            // An ad destroyed before its turn must leave the queue too.
            waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), ad), waiting_.end());
            return;
        }
        if (status != AdStatus::Showing || shown_.ad == ad) return;
        // A repeated request must not queue the same ad twice.
        if (std::find(waiting_.begin(), waiting_.end(), ad) != waiting_.end()) return;
        // One full-screen ad at a time; the next waits for its close.
        if (shown_.ad) {
            waiting_.push_back(ad);
            return;
        }
        Present(core, ad, now);
    }

    void ApplyBanner(const AdState& state, const std::shared_ptr<AdState>& ad) {
        auto strip = std::find_if(banners_.begin(), banners_.end(), [&](const Strip& s) { return s.key == &state; });
        // Read once, because another thread may change it and both branches must go by the same
        // answer. A visible banner whose view has gone gets a new view in its old entry; one that
        // already has a view is left as it is.
        const bool visible = state.BannerVisible();
        if (visible && (strip == banners_.end() || !strip->view)) {
            BannerStripView* view = SpareStrip(state);
            if (strip == banners_.end()) {
                banners_.push_back({ad, &state, view});
            } else {
                strip->view = view;
            }
        } else if (!visible && strip != banners_.end()) {
            KeepStrip(strip->view);
            banners_.erase(strip);
        }
    }

    // Strips and the full-screen view are kept once made: an ad coming on
    // screen again costs no objects (and no heap) in the frame it appears.
    BannerStripView* SpareStrip(const AdState& state) {
        for (auto it = spareStrips_.begin(); it != spareStrips_.end(); ++it) {
            BannerStripView* spare = it->Get();
            // A spare is reused only if it fits the size, edge and ad unit. Dead references are
            // just passed over here; KeepStrip clears them out.
            if (spare == nullptr || !spare->Fits(state.size, state.edge, state.adUnit)) continue;
            spareStrips_.erase(it);
            spare->Restore();
            return spare;
        }
        return BannerStripView::Create(state.size, state.edge, state.adUnit);
    }

    void KeepStrip(const WeakRef<BannerStripView>& strip) {
        BannerStripView* view = strip.Get();
        if (view == nullptr) return;
        view->Remove();
        // Dead references go first, so they take up no room and the front one can be used below
        // without a null check.
        spareStrips_.erase(std::remove_if(spareStrips_.begin(), spareStrips_.end(),
                                          [](const WeakRef<BannerStripView>& s) { return s.Get() == nullptr; }),
                           spareStrips_.end());
        // The oldest spare makes way: with A, B, C and D kept, adding E discards A and leaves B,
        // C, D and E.
        if (spareStrips_.size() >= MaxSpareStrips) {
            spareStrips_.front().Get()->Discard();
            spareStrips_.erase(spareStrips_.begin());
        }
        spareStrips_.push_back(strip);
    }

    // A banner whose last handle went leaves no request that could name it.
    void SweepBanners() {
        for (auto it = banners_.begin(); it != banners_.end();) {
            if (it->ad.expired()) {
                KeepStrip(it->view);
                // erase returns the next entry, so the iterator is not advanced again.
                it = banners_.erase(it);
            } else {
                if (BannerStripView* view = it->view.Get()) view->Tick();
                ++it;
            }
        }
    }

    void Present(AdNetworkCore& core, const std::shared_ptr<AdState>& ad, double now) {
        const bool rewarded = ad->kind == AdKind::Rewarded;
        FullScreenAdView::Settings settings;
        settings.rewarded = rewarded;
        // A negative length counts as zero. The close delay is never longer than the ad: an
        // interstitial of 0.4 seconds can be closed after 0.4, not 1.
        settings.length = std::max(0.0f, rewarded ? core.world.RewardedLength : core.world.InterstitialLength);
        settings.closeDelay = rewarded ? 0.0f : std::min(InterstitialCloseDelay, settings.length);
        FullScreenAdView* view = spareView_.Get();
        if (view != nullptr) {
            view->Restart(settings, now);
        } else {
            view = FullScreenAdView::Create(settings, now);
        }
        // The view now belongs to shown_; it must not be a spare at the same time.
        spareView_ = nullptr;
        shown_ = {ad, view, false};
        (rewarded ? core.rewardedShown : core.interstitialsShown).fetch_add(1);
        // Opening is posted before the impression, and a rewarded video posts no impression here.
        core.PostNow(ad, AdEventKind::Opening);
        if (!rewarded) core.PostNow(ad, AdEventKind::Impression);
    }

    void RunShown(AdNetworkCore& core, double now) {
        // At most one waiting ad is taken per frame. One destroyed in the meantime is dropped, and
        // the next gets its turn a frame later.
        if (!shown_.ad && !waiting_.empty()) {
            const std::shared_ptr<AdState> next = waiting_.front();
            waiting_.erase(waiting_.begin());
            if (StatusOf(*next) == AdStatus::Showing) Present(core, next, now);
        }
        if (!shown_.ad) return;
        // Checked again, since another thread can destroy the ad after the requests were applied.
        if (StatusOf(*shown_.ad) == AdStatus::Destroyed) {
            EndShown();
            return;
        }
        FullScreenAdView* view = shown_.view.Get();
        if (view == nullptr) {
            // Its objects went with the scene or the engine: the ad is over.
            Close(core);
            return;
        }
        view->Tick(now);
        const bool rewarded = shown_.ad->kind == AdKind::Rewarded;
        const double length = view->GetSettings().length;
        const double elapsed = view->Elapsed();
        const bool atEnd = elapsed >= length;
        if (core.AutoClose()) {
            if (rewarded && core.world.PlayersSkip) {
                // A skipping player leaves a 30 second video at 15 seconds and gets no reward.
                if (elapsed >= length * SkipAt) {
                    Close(core);
                    return;
                }
            } else if (atEnd) {
                // The reward must come before the close: Close clears shown_, and the listener
                // should hear of the reward before the end.
                if (rewarded) Reward(core, *view);
                Close(core);
                return;
            }
        } else if (rewarded && atEnd && !shown_.rewarded) {
            // With nobody closing it automatically, the video stays up after its reward until its
            // close button is clicked.
            Reward(core, *view);
        }
        // Looked at last, so a click in the very frame the video ends still earns the reward.
        if (view->TakeCloseClick()) Close(core);
    }

    void Reward(AdNetworkCore& core, FullScreenAdView& view) {
        // One reward per showing; Present clears the flag for the next.
        if (shown_.rewarded) return;
        shown_.rewarded = true;
        core.rewardsEarned.fetch_add(1);
        view.ShowRewardEarned();
        core.PostNow(shown_.ad, AdEventKind::EarnedReward);
    }

    void Close(AdNetworkCore& core) {
        // EndShown empties shown_, so the ad is copied out first for the status change and the
        // event.
        const std::shared_ptr<AdState> ad = shown_.ad;
        EndShown();
        {
            std::lock_guard lock(ad->mutex);
            // An ad destroyed meanwhile must stay Destroyed and gets no Closed event. From Idle it
            // can be loaded again.
            if (ad->status != AdStatus::Showing) return;
            ad->status = AdStatus::Idle;
        }
        core.PostNow(ad, AdEventKind::Closed);
    }

    void EndShown() {
        // The view is put aside for the next full-screen ad, and clearing shown_ releases the
        // pump's hold on this one.
        if (FullScreenAdView* view = shown_.view.Get()) {
            view->Remove();
            spareView_ = view;
        }
        shown_ = {};
    }

    void TakeEverythingDown() {
        // This moves a view on screen into spareView_, so the next step discards it whether it was
        // in use or not.
        EndShown();
        if (FullScreenAdView* view = spareView_.Get()) view->Discard();
        spareView_ = nullptr;
        waiting_.clear();
        for (Strip& strip : banners_) {
            if (BannerStripView* view = strip.view.Get()) view->Discard();
        }
        banners_.clear();
        for (const WeakRef<BannerStripView>& spare : spareStrips_) {
            if (BannerStripView* view = spare.Get()) view->Discard();
        }
        spareStrips_.clear();
    }

    std::weak_ptr<AdNetworkCore> core_;
    std::vector<std::weak_ptr<AdState>> requests_;
    Shown shown_;
    std::vector<std::shared_ptr<AdState>> waiting_;
    static constexpr std::size_t MaxSpareStrips = 4;
    std::vector<WeakRef<BannerStripView>> spareStrips_;
    WeakRef<FullScreenAdView> spareView_;
    std::vector<Strip> banners_;
};

SimulatedAdNetwork::SimulatedAdNetwork(const AdWorld& world, std::uint64_t seed, bool playerAtScreen, Clock realClock)
    : core_(std::make_shared<AdNetworkCore>(world, seed, playerAtScreen, std::move(realClock))) {}

SimulatedAdNetwork::~SimulatedAdNetwork() { Stop(); }

void SimulatedAdNetwork::Initialize(std::function<void()> onInitialized) {
    // Without an engine the core is still started and given the callback; only the screen side is
    // absent.
    if (Engine::Current() == nullptr) {
        Log::Warning("Simulated ad network: no engine is running, so no ad will be shown");
    } else if (!pump_) {
        // Gives the core a frame time before it starts, ahead of the pump's first Update. A second
        // Initialize keeps the existing pump.
        core_->SetFrameTime(Time::RealtimeSinceStartup());
        GameObject* object = GameObject::Create("Ad network");
        GameObject::DontDestroyOnLoad(object);
        pump_ = object->AddComponent<Pump>(core_);
    }
    core_->Start(std::move(onInitialized));
}

AdSize SimulatedAdNetwork::AnchoredAdaptiveBannerSize(int screenWidth) const {
    if (screenWidth <= 0) return {};
    // Keeps the 320 by 50 shape within 50 to 90: a width of 480 gives 75, while 1080 gives 169,
    // cut to 90.
    const int height = static_cast<int>(std::lround(screenWidth * 50.0 / 320.0));
    return {screenWidth, std::clamp(height, 50, 90)};
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string& adUnit, AdSize size, AdEdge edge,
                                                                 AdListener listener) {
    // The handle gets the only strong reference to the state, and the pump hears of the banner
    // only through a screen request.
    return std::make_shared<SimulatedBanner>(
        std::make_shared<AdState>(AdKind::Banner, adUnit, std::move(listener), size, edge), core_);
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& adUnit, AdListener listener) {
    return std::make_shared<SimulatedFullScreenAd<InterstitialAd>>(
        std::make_shared<AdState>(AdKind::Interstitial, adUnit, std::move(listener)), core_);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewarded(const std::string& adUnit, AdListener listener) {
    return std::make_shared<SimulatedFullScreenAd<RewardedAd>>(std::make_shared<AdState>(AdKind::Rewarded, adUnit, std::move(listener)),
                                               core_);
}

// Touches no game objects; the pump removes them in its next Update.
void SimulatedAdNetwork::Stop() { core_->Stop(); }

AdCounts SimulatedAdNetwork::Counts() const {
    // The four counters are read one after another, so they may not belong to the same instant
    // while ads are running.
    return {core_->interstitialsShown.load(), core_->rewardedShown.load(), core_->rewardsEarned.load(),
            core_->loadFailures.load()};
}

const FullScreenAdView* SimulatedAdNetwork::ShownAd() const {
    // Null before Initialize has made a pump and after the pump has destroyed itself.
    const Pump* pump = pump_.Get();
    return pump != nullptr ? pump->ShownView() : nullptr;
}

std::size_t SimulatedAdNetwork::BannersOnScreen() const {
    const Pump* pump = pump_.Get();
    return pump != nullptr ? pump->Banners() : 0;
}

}  // namespace Nuvra::Platform::Services
