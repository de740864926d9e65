/*
 * Keeps queued actions in two buffers behind one mutex: callers append to pending, and a drain
 * swaps the buffers and runs the batch it took with the lock released.
 */
#include "platform/core/Dispatcher.h"

#include <mutex>
#include <vector>

namespace Nuvra::Platform {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
};
Queue& TheQueue() {
    static Queue queue;
    return queue;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
    Queue& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return;
        q.running.swap(q.pending);
    }
    // Runs unlocked: an action that calls Enqueue would otherwise block on a mutex its own thread
    // already holds.
    for (auto& action : q.running) action();
    q.running.clear();
}

std::size_t MainThreadDispatcher::Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadDispatcher::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.clear();
}

}  // namespace Nuvra::Platform
