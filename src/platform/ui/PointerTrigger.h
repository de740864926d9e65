#pragma once
// A receiver that turns pointer presses, moves, releases and clicks into events, for
// game code that reacts to taps on any UI object.

#include "platform/events/Event.h"
#include "platform/ui/PointerReceiver.h"

namespace Nuvra::Platform {

class PointerTrigger : public PointerReceiver {
public:
    Event<const PointerEventData&> OnPointerDown;
    Event<const PointerEventData&> OnPointerUp;
    Event<const PointerEventData&> OnPointerClick;
    /// A pointer that pressed this object moved while held.
    Event<const PointerEventData&> OnPointerDrag;

protected:
    void PointerDown(const PointerEventData& event) override { OnPointerDown.Raise(event); }
    void PointerUp(const PointerEventData& event) override { OnPointerUp.Raise(event); }
    void PointerDrag(const PointerEventData& event) override { OnPointerDrag.Raise(event); }
    void PointerClick(const PointerEventData& event) override { OnPointerClick.Raise(event); }
};

}  // namespace Nuvra::Platform
