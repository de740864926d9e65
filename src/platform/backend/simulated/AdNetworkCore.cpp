/*
 * Answers ad load requests with random outcomes after a random latency and calls an ad's listeners
 * when its events fall due. RequestLoad and PostNow put timed events in one queue under mutex_;
 * RunWorker, or DeliverDue on the main thread, takes them off with PopDue and passes them to
 * Deliver. Deliver drops an event whose ad is gone, destroyed or waiting for another request;
 * otherwise it updates the ad's state and then calls the listener with neither mutex_ nor the ad's
 * mutex held. Stop is final: it empties the queue, and a later Start or Post returns without
 * effect.
 */
#include "platform/backend/simulated/AdNetworkCore.h"

#include <algorithm>
#include <chrono>

namespace Nuvra::Platform::Services::Detail {

namespace {
// A worker waiting for an event due later wakes at least this often, so a
// clock that is set forward (tests) is noticed soon.
constexpr double LongestWaitSeconds = 0.02;
constexpr const char* NetworkError = "Network error";
constexpr const char* NoFill = "No fill";

// Marks the calling thread as running a listener, so Stop() and Destroy() called
// from inside one do not wait for themselves.
thread_local int tDelivering = 0;

AdNetworkCore::Clock SteadyClock() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}
}  // namespace

AdNetworkCore::AdNetworkCore(const AdWorld& adWorld, std::uint64_t seed, bool atScreen, Clock clock)
    : world(adWorld), playerAtScreen(atScreen), clock_(clock ? std::move(clock) : SteadyClock()), random_(seed) {
    // Room for the usual handful, so steady frames never grow them.
    queue_.reserve(16);
    screenRequests_.reserve(8);
}

AdNetworkCore::~AdNetworkCore() {
    Stop();
    // Only when Stop() was called from the worker itself: it cannot join itself.
    if (worker_.joinable()) worker_.detach();
}

// Takes no lock itself. The methods here call it while holding mutex_, so an injected clock must
// not call back into one that locks it.
double AdNetworkCore::Now() const { return world.EventsOnMainThread ? frameTime_.load() : clock_(); }

// Call it with mutex_ held, which guards random_. The result is k / 2^53 with k below 2^53, so it
// can be 0 but not 1: a `< rate` test fails for a rate of 0 and succeeds for a rate of 1, whatever
// is drawn.
double AdNetworkCore::Uniform01() {
    // The top 53 bits, so the draws are the same on every standard library.
    return static_cast<double>(random_() >> 11) * (1.0 / 9007199254740992.0);
}

void AdNetworkCore::Start(std::function<void()> onInitialized) {
    std::lock_guard lock(mutex_);
    if (stopped_.load()) return;
    if (onInitialized) {
        onInitialized_ = std::move(onInitialized);
        initializedDue_ = Now() + std::max(0.0f, world.LatencyMin);
    }
    if (!world.EventsOnMainThread && !worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
    wake_.notify_all();
}

void AdNetworkCore::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker either sees it before it waits or is already waiting
        // when the notification comes. Without the lock the wake-up could fall between its check
        // and its wait.
        stopped_.store(true);
        queue_.clear();
        screenRequests_.clear();
        onInitialized_ = nullptr;
        initializedDue_ = -1.0;
    }
    wake_.notify_all();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    // Calls on the main thread (or any other) still under way finish first,
    // unless this is one of them.
    std::unique_lock lock(mutex_);
    // tDelivering is how many of the calls in flight are this thread's own. Inside a listener it
    // is 1, so a lone call (1 <= 1) lets Stop return, while a second one on another thread (2 <=
    // 1) is waited for. Outside a listener the count must reach 0.
    idle_.wait(lock, [this] { return inFlight_ <= tDelivering; });
}

void AdNetworkCore::RequestLoad(const std::shared_ptr<AdState>& ad, std::uint64_t request) {
    double delay = 0.0;
    AdEventKind kind = AdEventKind::Loaded;
    const char* message = "";
    {
        std::lock_guard lock(mutex_);
        if (stopped_.load()) return;
        const double low = std::min(world.LatencyMin, world.LatencyMax);
        const double high = std::max(world.LatencyMin, world.LatencyMax);
        delay = std::max(0.0, low + (high - low) * Uniform01());
        // A network error comes before any fill is decided.
        if (Uniform01() < world.FailureRate) {
            kind = AdEventKind::FailedToLoad;
            message = NetworkError;
        } else if (Uniform01() >= world.FillRate) {
            // With a FailureRate of 0.1 and a FillRate of 0.8, draws of 0.5 and 0.85 end here. The
            // fill is drawn only when there was no network error, so an answer uses two or three
            // numbers of the random sequence.
            kind = AdEventKind::FailedToLoad;
            message = NoFill;
        }
    }
    Post(ad, request, kind, message, delay);
}

void AdNetworkCore::PostNow(const std::shared_ptr<AdState>& ad, AdEventKind kind) { Post(ad, 0, kind, "", 0.0); }

// `message` is kept as a bare pointer until delivery, so pass a string literal or other storage
// that outlives the event.
void AdNetworkCore::Post(std::weak_ptr<AdState> ad, std::uint64_t request, AdEventKind kind, const char* message,
                         double delay) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_.load()) return;
        queue_.push_back({Now() + delay, nextOrder_++, std::move(ad), request, kind, message});
    }
    wake_.notify_all();
}

// Call it with mutex_ held. The queue is unsorted, so the scan compares due times, then order: at
// 5.0, events due at 4.9, 4.8 and 5.2 give the one due at 4.8.
bool AdNetworkCore::PopDue(double now, std::uint64_t orderLimit, AdEvent& out) {
    auto best = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->due > now || it->order >= orderLimit) continue;
        if (best == queue_.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) best = it;
    }
    if (best == queue_.end()) return false;
    out = std::move(*best);
    queue_.erase(best);
    return true;
}

void AdNetworkCore::DeliverDue() {
    std::function<void()> initialized;
    AdEvent event;
    std::unique_lock lock(mutex_);
    const double now = Now();
    // Answers posted while delivering (a listener asking again at once) wait for the next frame.
    const std::uint64_t limit = nextOrder_;
    // `limit` is read before this callback runs, so loads requested from it also wait for a later
    // call: with nextOrder_ at 12, the first gets order 12 and PopDue skips it.
    if (initializedDue_ >= 0.0 && now >= initializedDue_) {
        initializedDue_ = -1.0;
        initialized = std::move(onInitialized_);
        onInitialized_ = nullptr;
    }
    if (initialized) {
        lock.unlock();
        initialized();
        lock.lock();
    }
    while (!stopped_.load() && PopDue(now, limit, event)) {
        lock.unlock();
        Deliver(event);
        lock.lock();
    }
}

void AdNetworkCore::RunWorker() {
    std::unique_lock lock(mutex_);
    AdEvent event;
    while (!stopped_.load()) {
        const double now = Now();
        if (initializedDue_ >= 0.0 && now >= initializedDue_) {
            initializedDue_ = -1.0;
            std::function<void()> initialized = std::move(onInitialized_);
            onInitialized_ = nullptr;
            lock.unlock();
            if (initialized) initialized();
            lock.lock();
            continue;
        }
        if (PopDue(now, UINT64_MAX, event)) {
            lock.unlock();
            Deliver(event);
            event.ad.reset();  // the last handle may go here; not while holding the lock
            lock.lock();
            continue;
        }
        double next = initializedDue_;
        for (const AdEvent& waiting : queue_) {
            if (next < 0.0 || waiting.due < next) next = waiting.due;
        }
        nextDue_.store(next);
        if (next < 0.0) {
            // Nothing is pending, so no timeout is needed: Start, Post and Stop each notify.
            wake_.wait(lock);
        } else {
            const double wait = std::clamp(next - now, 0.0, LongestWaitSeconds);
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
        }
    }
}

void AdNetworkCore::WakeIfDue(double now) {
    const double due = nextDue_.load();
    if (due < 0.0 || due > now) return;
    // Spares the following frames the lock for the same event; the woken worker writes the next
    // time before it waits again.
    nextDue_.store(-1.0);
    // The worker stores nextDue_ and starts its wait without releasing this lock in between, so
    // once it is ours the worker is waiting and the notification is not lost.
    std::lock_guard lock(mutex_);
    wake_.notify_all();
}

void AdNetworkCore::Deliver(const AdEvent& event) {
    const std::shared_ptr<AdState> ad = event.ad.lock();
    if (!ad) return;
    {
        std::lock_guard lock(mutex_);
        if (stopped_.load()) return;
        // Counted in the same locked step as the stopped_ check: either Stop finds this call in
        // inFlight_ and waits for it, or the call finds stopped_ set and gives up.
        ++inFlight_;
    }
    ++tDelivering;
    {
        std::lock_guard call(ad->callMutex);
        ad->caller.store(std::this_thread::get_id());
        bool deliver = true;
        bool showBanner = false;
        {
            std::lock_guard state(ad->mutex);
            if (ad->status == AdStatus::Destroyed || stopped_.load()) {
                deliver = false;
            } else if (event.kind == AdEventKind::Loaded || event.kind == AdEventKind::FailedToLoad) {
                // Only the answer to the request still awaited counts.
                deliver = ad->status == AdStatus::Loading && ad->request == event.request;
                if (deliver) {
                    const bool loaded = event.kind == AdEventKind::Loaded;
                    if (ad->kind == AdKind::Banner) {
                        // A failed refresh leaves a banner that already had an ad at Loaded, so
                        // the earlier ad still counts; a banner without one goes back to Idle.
                        ad->status = loaded ? AdStatus::Loaded : (ad->hasAd ? AdStatus::Loaded : AdStatus::Idle);
                        ad->hasAd = ad->hasAd || loaded;
                        showBanner = loaded && !ad->hidden;
                    } else {
                        ad->status = loaded ? AdStatus::Loaded : AdStatus::Idle;
                    }
                }
            }
        }
        if (deliver) {
            const AdListener& l = ad->listener;
            switch (event.kind) {
                case AdEventKind::Loaded:
                    if (showBanner) RequestScreen(ad);
                    if (l.OnLoaded) l.OnLoaded();
                    break;
                case AdEventKind::FailedToLoad:
                    loadFailures.fetch_add(1);
                    if (l.OnFailedToLoad) l.OnFailedToLoad(std::string(event.message));
                    break;
                case AdEventKind::Opening:
                    if (l.OnOpening) l.OnOpening();
                    break;
                case AdEventKind::Impression:
                    if (l.OnImpression) l.OnImpression();
                    break;
                case AdEventKind::EarnedReward:
                    if (l.OnEarnedReward) l.OnEarnedReward();
                    break;
                case AdEventKind::Closed:
                    if (l.OnClosed) l.OnClosed();
                    break;
            }
        }
        ad->caller.store(std::thread::id{});
    }
    --tDelivering;
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
    }
    idle_.notify_all();
}

void AdNetworkCore::RequestScreen(const std::shared_ptr<AdState>& ad) {
    std::lock_guard lock(mutex_);
    if (stopped_.load()) return;
    screenRequests_.push_back(ad);
}

// Pass `out` empty: whatever it holds is swapped in and comes back as requests at the next call.
void AdNetworkCore::TakeScreenRequests(std::vector<std::weak_ptr<AdState>>& out) {
    std::lock_guard lock(mutex_);
    out.swap(screenRequests_);
}

}  // namespace Nuvra::Platform::Services::Detail
