#include "platform/backend/simulated/DeferredCalls.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"

namespace Nuvra::Platform::Services {

namespace {
// Tells one engine run from the next: a new engine clears the dispatcher, so a
// poll queued in an earlier run is gone and must be queued again.
struct RunId {
    std::uint64_t value = Next();
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
};
}  // namespace

struct DeferredCalls::State : std::enable_shared_from_this<DeferredCalls::State> {
    struct Call {
        double due = 0.0;
        std::uint64_t askedInFrame = 0;
        std::function<void()> action;
    };

    Clock clock;
    mutable std::mutex mutex;
    std::vector<Call> calls;    // in the order asked
    std::uint64_t pollRun = 0;  // the run whose dispatcher holds our poll; 0 = none
    std::uint64_t cancels = 0;  // a call taken out for running is dropped when this moved on
    std::vector<std::function<void()>> due;  // reused by every poll, so polling allocates nothing

    State() {
        std::lock_guard lock(LiveLock());
        Live().push_back(this);
    }
    ~State() {
        std::lock_guard lock(LiveLock());
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    }

    // The queues alive now. The queued poll names its queue by address, which a
    // std::function keeps without the heap (a weak_ptr it would not).
    static std::vector<State*>& Live() {
        static std::vector<State*> live;
        return live;
    }
    static std::mutex& LiveLock() {
        static std::mutex lock;
        return lock;
    }

    double Now() const { return clock ? clock() : Time::RealtimeSinceStartup(); }

    // Queues the poll unless this run's dispatcher already holds it. Under the lock.
    static void SchedulePoll(const std::shared_ptr<State>& self) {
        const std::uint64_t run = RunState<RunId>().value;
        if (self->pollRun == run) return;
        self->pollRun = run;
        State* queue = self.get();
        MainThreadDispatcher::Enqueue([queue] { Poll(queue); });
    }

    static std::shared_ptr<State> Alive(State* queue) {
        std::lock_guard lock(LiveLock());
        const auto& live = Live();
        if (std::find(live.begin(), live.end(), queue) == live.end()) return nullptr;
        return queue->weak_from_this().lock();
    }

    static void Poll(State* queue) {
        const std::shared_ptr<State> self = Alive(queue);
        if (!self) return;
        std::vector<std::function<void()>> due;
        std::uint64_t cancels = 0;
        {
            std::lock_guard lock(self->mutex);
            due.swap(self->due);
            self->pollRun = 0;
            cancels = self->cancels;
            const double now = self->Now();
            const std::uint64_t frame = Time::FrameCount();
            // In place, keeping the order asked. A call that stays where it is is
            // never moved onto itself: libc++ empties a function moved so.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < self->calls.size(); ++i) {
                Call& call = self->calls[i];
                if (call.askedInFrame < frame && call.due <= now) {
                    due.push_back(std::move(call.action));
                    continue;
                }
                if (kept != i) self->calls[kept] = std::move(call);
                ++kept;
            }
            self->calls.erase(self->calls.begin() + static_cast<std::ptrdiff_t>(kept), self->calls.end());
            if (!self->calls.empty()) SchedulePoll(self);
        }
        // Outside the lock: an action may ask for more, or cancel.
        for (auto& action : due) {
            {
                std::lock_guard lock(self->mutex);
                if (self->cancels != cancels) break;
            }
            action();
        }
        due.clear();
        std::lock_guard lock(self->mutex);
        // The storage goes back for the next poll.
        if (self->due.capacity() < due.capacity()) self->due.swap(due);
    }
};

DeferredCalls::DeferredCalls(Clock clock) : state_(std::make_shared<State>()) { state_->clock = std::move(clock); }

DeferredCalls::~DeferredCalls() { Cancel(); }

void DeferredCalls::After(double seconds, std::function<void()> action) {
    std::lock_guard lock(state_->mutex);
    state_->calls.push_back({state_->Now() + seconds, Time::FrameCount(), std::move(action)});
    State::SchedulePoll(state_);
}

void DeferredCalls::Cancel() {
    std::vector<State::Call> dropped;
    {
        std::lock_guard lock(state_->mutex);
        dropped.swap(state_->calls);
        ++state_->cancels;
    }
    // Destroyed outside the lock: a captured object's destructor may call back in.
}

std::size_t DeferredCalls::Pending() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls.size();
}

double DeferredCalls::Now() const { return state_->Now(); }

}  // namespace Nuvra::Platform::Services
