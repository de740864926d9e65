/*
 * Keeps one list of static events, filled by their constructors, and resets them in the order they
 * registered.
 */
#include "platform/events/StaticEvent.h"

#include <utility>
#include <vector>

namespace Nuvra::Platform {
namespace {
// A function-local static is built on first use, so registering works during static initialisation
// too.
std::vector<std::pair<void (*)(void*), void*>>& Registry() {
    static std::vector<std::pair<void (*)(void*), void*>> registry;
    return registry;
}
}  // namespace

void Detail::RegisterStaticEventReset(void (*reset)(void*), void* event) { Registry().emplace_back(reset, event); }

void ResetStaticEvents() {
    for (auto& [reset, event] : Registry()) reset(event);
}

}  // namespace Nuvra::Platform
