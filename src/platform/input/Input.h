#pragma once
// Keys as the game sees them in a frame. Backends (and tests) queue presses;
// they take effect in the next frame's input phase.

#include <cstdint>

namespace Nuvra::Platform {

enum class KeyCode : std::uint8_t { Escape, LeftArrow, RightArrow, A, D, Space, Return, F11, Count };

class Input {
public:
    /// Pressed during this frame.
    static bool GetKeyDown(KeyCode key);
    /// Held down now.
    static bool GetKey(KeyCode key);

    /// Queues a press (or release) for the next frame.
    static void QueueKey(KeyCode key, bool down);
    /// Applies queued key changes; called by the frame loop.
    static void BeginFrame();
    static void Reset();
};

}  // namespace Nuvra::Platform
