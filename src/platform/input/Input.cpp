/*
 * Collects key changes and turns them into per-frame state. QueueKey just records a change;
 * BeginFrame replays the queue in order, and the getters then give the same answers until it runs
 * again.
 */
#include "platform/input/Input.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace Nuvra::Platform {
namespace {
constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);
struct KeyState {
    std::array<bool, KeyCount> held{};
    std::array<bool, KeyCount> down{};
    std::vector<std::pair<KeyCode, bool>> queued;
};
KeyState& State() {
    static KeyState state;
    return state;
}
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return key < KeyCode::Count && State().down[Index(key)]; }
bool Input::GetKey(KeyCode key) { return key < KeyCode::Count && State().held[Index(key)]; }

void Input::QueueKey(KeyCode key, bool down) {
    if (key < KeyCode::Count) State().queued.emplace_back(key, down);
}

void Input::BeginFrame() {
    KeyState& s = State();
    s.down.fill(false);
    // A press counts only when the key was up, so key repeat sets nothing. A press and release in
    // one batch leave down true and held false, so a quick tap is still seen.
    for (auto [key, down] : s.queued) {
        if (down && !s.held[Index(key)]) s.down[Index(key)] = true;
        s.held[Index(key)] = down;
    }
    s.queued.clear();
}

void Input::Reset() {
    KeyState& s = State();
    s.held.fill(false);
    s.down.fill(false);
    s.queued.clear();
}

}  // namespace Nuvra::Platform
