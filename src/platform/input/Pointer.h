#pragma once
// Presses, moves and releases of the mouse or a finger, in window pixels
// (origin at the top left). A backend pushes them while it polls; they become
// the frame's events at the next BeginFrame, where the user interface reads them.
// A move is only pushed while the pointer is down.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra::Platform {

enum class PointerKind : std::uint8_t { Press, Release, Move };

struct PointerEvent {
    PointerKind kind = PointerKind::Press;
    float x = 0.0f;
    float y = 0.0f;
    /// Which pointer: 0 for the mouse, 1 and up for fingers, so presses and releases pair up.
    int pointerId = 0;
};

class PointerQueue {
public:
    PointerQueue() {
        // A frame rarely sees more than a few; reserving keeps polling allocation-free.
        pending_.reserve(16);
        frame_.reserve(16);
    }

    /// Queues an event for the next frame. A move right after a move of the same
    /// pointer replaces it: only where the pointer got to matters, and a fast
    /// drag cannot grow the queue.
    void Push(const PointerEvent& event) {
        if (event.kind == PointerKind::Move && !pending_.empty() && pending_.back().kind == PointerKind::Move &&
            pending_.back().pointerId == event.pointerId) {
            pending_.back() = event;
            return;
        }
        pending_.push_back(event);
    }
    /// Makes the events pushed since the last call this frame's, dropping the previous frame's.
    void BeginFrame() {
        frame_.swap(pending_);
        pending_.clear();
    }
    /// This frame's events, oldest first.
    const std::vector<PointerEvent>& Events() const { return frame_; }
    /// Events pushed but not yet delivered.
    std::size_t PendingCount() const { return pending_.size(); }
    void Clear() {
        pending_.clear();
        frame_.clear();
    }

private:
    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent> frame_;
};

}  // namespace Nuvra::Platform
