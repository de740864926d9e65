#pragma once
// Answers of the local services: actions run on the main thread, during the
// dispatch phase of a frame after the one that asked, once their delay of real
// time has passed. Actions due together run in the order they were asked for.
//
// The queue polls through the main-thread dispatcher while it holds anything,
// so it needs a running engine: make it (and the services using it) after the
// engine is up. Dropping the queue or calling Cancel() ends every pending call.
// Main thread only, like the frame count it reads.

#include <functional>
#include <memory>

namespace Nuvra::Platform::Services {

class DeferredCalls {
public:
    /// Seconds of real time; the engine's real clock when empty.
    using Clock = std::function<double()>;

    explicit DeferredCalls(Clock clock = {});
    ~DeferredCalls();
    DeferredCalls(const DeferredCalls&) = delete;
    DeferredCalls& operator=(const DeferredCalls&) = delete;

    /// Runs `action` `seconds` of real time from now (at the earliest in the next frame).
    void After(double seconds, std::function<void()> action);
    /// Drops every pending action; later After() calls work again.
    void Cancel();
    std::size_t Pending() const;
    /// The clock's reading now.
    double Now() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Nuvra::Platform::Services
