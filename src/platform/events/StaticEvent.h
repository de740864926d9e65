#pragma once
// A static event: an Event held in a static member. Every static event is put
// back to its single no-op handler when a new application run starts, so no
// handler of a torn-down object survives into the next run (tests, restarts).

#include "platform/events/Event.h"

namespace Nuvra::Platform {

/// Resets every static event to its no-op handler.
void ResetStaticEvents();

namespace Detail {
void RegisterStaticEventReset(void (*reset)(void*), void* event);
}

template <typename... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        Detail::RegisterStaticEventReset([](void* self) { static_cast<StaticEvent*>(self)->Reset(); }, this);
    }
};

}  // namespace Nuvra::Platform
