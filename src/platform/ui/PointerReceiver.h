#pragma once
// Components that take pointer presses, moves, releases and clicks. The event system
// hit-tests a graphic, then hands the event to the nearest object, from the
// graphic's own up through its parents, that has an active and enabled
// receiver; every such receiver on that object gets it, in component order.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Nuvra::Platform {

struct PointerEventData {
    /// The mouse or the finger (0 when the backend does not tell them apart).
    int pointerId = 0;
    /// Screen pixels, origin bottom left, y up.
    glm::vec2 position{0.0f};
    /// The object of the graphic under the pointer, or null (a release over nothing).
    GameObject* hit = nullptr;
};

class PointerReceiver : public Behaviour {
protected:
    PointerReceiver() = default;

    /// A press landed on this object or a child without a receiver of its own.
    virtual void PointerDown(const PointerEventData& /*event*/) {}
    /// The pointer that pressed this object moved while down, wherever it is now.
    virtual void PointerDrag(const PointerEventData& /*event*/) {}
    /// The pointer that pressed this object was released, wherever it is now.
    virtual void PointerUp(const PointerEventData& /*event*/) {}
    /// Released over the same object that took the press (after PointerUp).
    virtual void PointerClick(const PointerEventData& /*event*/) {}

private:
    friend class EventSystem;
};

}  // namespace Nuvra::Platform
