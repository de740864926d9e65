#pragma once
// Touch fingers carry large device ids; the user interface pairs presses and
// releases by small pointer ids. Fingers get the lowest free id from 1 up
// (0 is the mouse) while they are down.

#include <array>
#include <cstdint>

namespace Nuvra::Platform::Desktop {

class FingerIds {
public:
    /// Fingers followed at once; more are ignored until one lifts.
    static constexpr int Capacity = 10;

    /// The id of a finger touching down (its old one if it never lifted); 0 when all are taken.
    int Press(std::int64_t finger) {
        if (const int id = Find(finger)) return id;
        for (int slot = 0; slot < Capacity; ++slot) {
            if (used_[slot]) continue;
            used_[slot] = true;
            fingers_[slot] = finger;
            return slot + 1;
        }
        return 0;
    }
    /// The id of a finger lifting, now free again; 0 for a finger that was not followed.
    int Release(std::int64_t finger) {
        const int id = Find(finger);
        if (id != 0) used_[id - 1] = false;
        return id;
    }
    /// The id of a finger that is down; 0 for one that is not followed.
    int Held(std::int64_t finger) const { return Find(finger); }
    void Clear() { used_.fill(false); }

private:
    int Find(std::int64_t finger) const {
        for (int slot = 0; slot < Capacity; ++slot) {
            if (used_[slot] && fingers_[slot] == finger) return slot + 1;
        }
        return 0;
    }

    std::array<std::int64_t, Capacity> fingers_{};
    std::array<bool, Capacity> used_{};
};

}  // namespace Nuvra::Platform::Desktop
