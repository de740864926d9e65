/*
 * Routes pointer events to the PointerReceiver components of one object. Deliver handles one
 * event: a press records its receiver under the pointer id, and later moves and the release follow
 * that record, not the current hit. QueuePointer only stores events; DeliverQueued passes them
 * through Deliver and then refreshes the hovered object. The queue, presses and hover share one
 * state per engine run.
 */
#include "platform/ui/EventSystem.h"

#include <cstdint>
#include <vector>

#include "platform/core/RunState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/Screen.h"

namespace Nuvra::Platform {
namespace {

struct Queued {
    PointerEvent event;
    int pointerId = 0;
};

// The target is weak because the object may go away between press and release; Deliver tests it
// for null before sending anything.
struct Press {
    int pointerId = 0;
    WeakRef<GameObject> target;
};

struct State {
    State() {
        queued.reserve(16);
        batch.reserve(16);
        presses.reserve(8);
    }
    std::vector<Queued> queued;
    std::vector<Queued> batch;
    std::vector<Press> presses;
    bool hovering = false;
    glm::vec2 hoverPoint{0.0f};
    WeakRef<GameObject> hovered;
};

// One per engine run, so no press or hover outlives its objects' world.
State& S() { return RunState<State>(); }

// An object whose receivers are all disabled does not count, so the search in ReceiverFor goes on
// to its parent.
bool HasReceiver(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const auto* receiver = dynamic_cast<const PointerReceiver*>(&object.ComponentAt(i));
        if (receiver != nullptr && receiver->IsActiveAndEnabled()) return true;
    }
    return false;
}

GameObject* ReceiverFor(GameObject* hit) {
    for (GameObject* object = hit; object != nullptr;) {
        if (HasReceiver(*object)) return object;
        Transform* parent = object->GetTransform().Parent();
        object = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

GameObject* HitObject(const glm::vec2& point) {
    Graphic* graphic = EventSystem::Raycast(point);
    return graphic ? &graphic->GetGameObject() : nullptr;
}

// The result points into the vector, so it must not be used after an entry is added or erased.
Press* FindPress(State& s, int pointerId) {
    for (Press& press : s.presses) {
        if (press.pointerId == pointerId) return &press;
    }
    return nullptr;
}

// By index, re-reading the count: a handler may add components. The calls are
// lambdas written inside EventSystem, which may reach the protected hooks.
template <typename Call>
void Send(GameObject& target, Call call) {
    for (std::size_t i = 0; i < target.ComponentCount(); ++i) {
        auto* receiver = dynamic_cast<PointerReceiver*>(&target.ComponentAt(i));
        // Checked right before each call, so a receiver disabled by an earlier handler in the same
        // loop is skipped.
        if (receiver != nullptr && receiver->IsActiveAndEnabled()) call(*receiver);
    }
}

}  // namespace

void EventSystem::Deliver(const PointerEvent& event, int pointerId) {
    State& s = S();
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = ToScreenPoint(event.x, event.y);
    // This is the object under the pointer now; during a drag it can differ from the one that
    // receives the event.
    data.hit = HitObject(data.position);
    GameObject* receiver = ReceiverFor(data.hit);

    if (event.kind == PointerKind::Press) {
        Press* press = FindPress(s, pointerId);
        // A press over nothing gets no new entry, so its moves and release are dropped below.
        if (press == nullptr && receiver != nullptr) {
            s.presses.push_back({pointerId, {}});
            press = &s.presses.back();
        }
        if (press != nullptr) press->target = receiver;  // a press without a release replaces the old one
        if (receiver != nullptr) {
            Send(*receiver, [&](PointerReceiver& r) { r.PointerDown(data); });
        }
        return;
    }

    Press* press = FindPress(s, pointerId);
    if (press == nullptr) return;
    GameObject* pressed = press->target.Get();
    if (event.kind == PointerKind::Move) {
        if (pressed != nullptr) Send(*pressed, [&](PointerReceiver& r) { r.PointerDrag(data); });
        return;
    }
    // Erased before the handlers run, so that they already find the pointer released. The target
    // was read out above, since `press` is no longer valid after this.
    s.presses.erase(s.presses.begin() + (press - s.presses.data()));
    if (pressed == nullptr) return;
    Send(*pressed, [&](PointerReceiver& r) { r.PointerUp(data); });
    // Looked up again: the release handlers may have moved or hidden things.
    if (ReceiverFor(HitObject(data.position)) == pressed) {
        Send(*pressed, [&](PointerReceiver& r) { r.PointerClick(data); });
    }
}

void EventSystem::QueuePointer(const PointerEvent& event, int pointerId) { S().queued.push_back({event, pointerId}); }

void EventSystem::DeliverQueued() {
    State& s = S();
    // The batch was left empty last time, so the swap empties the queue and reuses both buffers.
    // Handlers that queue events then append to the other vector and do not disturb the loop.
    s.batch.swap(s.queued);
    for (const Queued& q : s.batch) Deliver(q.event, q.pointerId);
    s.batch.clear();
    // Done after delivery, so the hover reflects whatever the handlers moved or hid. It holds the
    // hit object itself, not its receiver.
    s.hovered = s.hovering ? HitObject(s.hoverPoint) : nullptr;
}

// Only stores the point; the hovered object changes at the next DeliverQueued, while
// ClearHoverPosition drops it at once.
void EventSystem::SetHoverPosition(float x, float y) {
    State& s = S();
    s.hovering = true;
    s.hoverPoint = ToScreenPoint(x, y);
}

void EventSystem::ClearHoverPosition() {
    State& s = S();
    s.hovering = false;
    s.hovered = {};
}

GameObject* EventSystem::HoveredObject() { return S().hovered.Get(); }

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
    // Counts down from the topmost canvas; testing before the decrement visits 2, 1, 0 for three
    // canvases and nothing for none.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        // The first hit ends the search, so a graphic without any receiver still shields the
        // canvases behind it.
        if (Graphic* hit = canvases[i]->Raycast(screenPoint)) return hit;
    }
    return nullptr;
}

glm::vec2 EventSystem::ToScreenPoint(float windowX, float windowY) {
    // With a height of 1920, a window y of 100 becomes 1820.
    return {windowX, static_cast<float>(Screen::Height()) - windowY};
}

}  // namespace Nuvra::Platform
