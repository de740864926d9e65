#pragma once
// Inside the simulated ad network: the state of each ad, the timed event queue
// that its worker thread (or the main thread) drains, and the requests handed
// to the main thread to put ads on screen or take them off.
//
// Locks: an ad's `mutex` may be held while taking the core's; never the other
// way round. No lock of either is held while a listener runs: an ad's
// `callMutex` is held instead, so Destroy() can wait for a call in flight.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdService.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform::Services::Detail {

enum class AdKind : std::uint8_t { Banner, Interstitial, Rewarded };
enum class AdStatus : std::uint8_t { Idle, Loading, Loaded, Showing, Destroyed };
enum class AdEventKind : std::uint8_t { Loaded, FailedToLoad, Opening, Impression, Closed, EarnedReward };

struct AdState {
    AdState(AdKind kindOf, std::string unit, AdListener listenerOf, AdSize sizeOf = {}, AdEdge edgeOf = AdEdge::Bottom)
        : kind(kindOf), adUnit(std::move(unit)), listener(std::move(listenerOf)), size(sizeOf), edge(edgeOf) {}

    const AdKind kind;
    const std::string adUnit;
    const AdListener listener;  // never changed, so calls read it without a lock
    const AdSize size;          // banners
    const AdEdge edge;          // banners

    mutable std::mutex mutex;  // guards the members below
    AdStatus status = AdStatus::Idle;
    std::uint64_t request = 0;  // the request whose answer counts; older answers are dropped
    bool hasAd = false;         // banners: an ad has loaded into it
    bool hidden = false;        // banners: Hide() was called after the last Load()

    std::mutex callMutex;  // held while one of its listeners runs
    std::atomic<std::thread::id> caller{};

    bool Destroyed() const {
        std::lock_guard lock(mutex);
        return status == AdStatus::Destroyed;
    }
    /// Banners: whether its strip belongs on screen now.
    bool BannerVisible() const {
        std::lock_guard lock(mutex);
        return status != AdStatus::Destroyed && hasAd && !hidden;
    }
};

struct AdEvent {
    double due = 0.0;
    std::uint64_t order = 0;  // ties on `due` keep posting order
    std::weak_ptr<AdState> ad;
    std::uint64_t request = 0;  // load answers only
    AdEventKind kind = AdEventKind::Loaded;
    const char* message = "";
};

class AdNetworkCore {
public:
    using Clock = std::function<double()>;

    AdNetworkCore(const AdWorld& adWorld, std::uint64_t seed, bool atScreen, Clock clock);
    ~AdNetworkCore();
    AdNetworkCore(const AdNetworkCore&) = delete;
    AdNetworkCore& operator=(const AdNetworkCore&) = delete;

    const AdWorld world;
    const bool playerAtScreen;
    /// Shown ads end by themselves (nobody at the screen, or the world says so).
    bool AutoClose() const { return world.AutoClose || !playerAtScreen; }

    /// Starts the worker thread (not in a world that delivers on the main thread).
    void Start(std::function<void()> onInitialized);
    /// Ends the worker and every pending event; afterwards no listener is called.
    void Stop();
    bool Stopped() const { return stopped_.load(); }

    /// Seconds on the queue's clock: the injected one, or the frame's real time
    /// when events are delivered on the main thread.
    double Now() const;
    /// Main thread, each frame: the real time the main-thread queue goes by.
    void SetFrameTime(double realTime) { frameTime_.store(realTime); }
    /// Main thread, each frame: wakes the worker when its next answer is due by the
    /// clock. A clock that runs far faster than the wall clock (a headless session's
    /// simulated time) would otherwise see answers land late by a whole wait.
    void WakeIfDue(double now);

    /// Draws the answer to request `request` of `ad` and posts it after a latency.
    void RequestLoad(const std::shared_ptr<AdState>& ad, std::uint64_t request);
    /// Posts a show event (opening, impression, reward, closed) to be delivered at once.
    void PostNow(const std::shared_ptr<AdState>& ad, AdEventKind kind);
    /// Main thread: delivers the events due now that were posted before the call.
    void DeliverDue();

    /// Asks the main thread to bring `ad`'s screen up to date (show, hide, remove).
    void RequestScreen(const std::shared_ptr<AdState>& ad);
    /// Main thread: moves the screen requests into `out` (swapped, so both keep their storage).
    void TakeScreenRequests(std::vector<std::weak_ptr<AdState>>& out);

    std::atomic<int> interstitialsShown{0};
    std::atomic<int> rewardedShown{0};
    std::atomic<int> rewardsEarned{0};
    std::atomic<int> loadFailures{0};

private:
    void Post(std::weak_ptr<AdState> ad, std::uint64_t request, AdEventKind kind, const char* message, double delay);
    /// The earliest event due at `now` and posted before `orderLimit`, taken off the queue.
    bool PopDue(double now, std::uint64_t orderLimit, AdEvent& out);
    void Deliver(const AdEvent& event);
    void RunWorker();
    double Uniform01();

    Clock clock_;
    std::atomic<double> frameTime_{0.0};
    // The worker's next due time while it waits; negative when nothing is queued.
    std::atomic<double> nextDue_{-1.0};

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable wake_;
    std::mt19937_64 random_;
    std::vector<AdEvent> queue_;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::weak_ptr<AdState>> screenRequests_;
    std::function<void()> onInitialized_;
    double initializedDue_ = -1.0;  // negative: nothing to report
    int inFlight_ = 0;              // listener calls under way
    std::condition_variable idle_;
    std::thread worker_;
    std::atomic<bool> stopped_{false};
};

}  // namespace Nuvra::Platform::Services::Detail
