#pragma once
// Queues actions from any thread to run on the main thread, in order, during
// the frame's dispatch phase.

#include <functional>

namespace Nuvra::Platform {

class MainThreadDispatcher {
public:
    static void Enqueue(std::function<void()> action);
    /// Runs what was queued before the call; actions queued meanwhile wait for the next drain.
    static void Drain();
    static std::size_t Pending();
    static void Clear();
};

}  // namespace Nuvra::Platform
