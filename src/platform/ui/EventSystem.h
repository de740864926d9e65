#pragma once
// Pointer input for the user interface, one state per engine run.
//
// A backend hands over presses, moves and releases (mouse and touch alike) in window
// pixels, origin top left, during the frame's pointer phase
// (Backend::DeliverPointer): Deliver() for each of its events, then
// DeliverQueued() once, which delivers what tests and bots queued with
// QueuePointer() and refreshes the hover. Screen must hold the window's size,
// in the same pixels as the events.
//
// Rules:
// - A press hit-tests the canvases from the highest sort order down; in each,
//   the last drawn ray cast target under the point wins (Canvas::Raycast).
// - The event goes to the nearest object, from the hit one up, with an active
//   and enabled PointerReceiver (PointerTrigger, Button).
// - A move goes to the object that took that pointer's press, wherever the
//   pointer is now (a drag); a move of a pointer that pressed nothing is dropped.
// - The release goes to the object that took that pointer's press, wherever
//   the pointer is now; then, if the release lands on that same object, a click.
// - CanvasGroup::BlocksRaycasts false makes everything below it unhittable (the
//   pointer passes through to what lies behind). CanvasGroup::Interactable
//   false does not change hit testing or triggers: the objects still catch the
//   pointer and their PointerTriggers still fire, but Buttons below it show
//   their disabled colour and ignore presses and clicks.

#include <glm/vec2.hpp>

#include "platform/input/Pointer.h"

namespace Nuvra::Platform {

class GameObject;
class Graphic;

class EventSystem {
public:
    /// Hit-tests and dispatches one event now.
    static void Deliver(const PointerEvent& event, int pointerId = 0);
    /// Keeps an event for the next DeliverQueued.
    static void QueuePointer(const PointerEvent& event, int pointerId = 0);
    /// The pointer phase: delivers queued events oldest first (events queued
    /// meanwhile wait for the next phase), then finds the hovered object.
    static void DeliverQueued();

    /// The mouse position, window pixels, for highlighting; touch has none.
    static void SetHoverPosition(float x, float y);
    static void ClearHoverPosition();
    /// The hit object under the hover position at the last pointer phase, or null.
    static GameObject* HoveredObject();

    /// The topmost ray cast target at `screenPoint` (pixels, y up) across canvases.
    static Graphic* Raycast(const glm::vec2& screenPoint);
    /// Window pixels (y down) to screen pixels (y up).
    static glm::vec2 ToScreenPoint(float windowX, float windowY);
};

}  // namespace Nuvra::Platform
