#pragma once
// State that lives for one application run: made on first use, owned by the
// running engine and destroyed with it, so nothing of one run (a press, a
// camera, a mixer, a registered singleton) leaks into the next. Without an
// engine the state lives until the next engine starts.

#include <cstddef>
#include <memory>

namespace Nuvra::Platform {

namespace Detail {
std::size_t NextRunStateId();
/// State `id` of the running engine (or the engine-less store), or null.
void* FindRunState(std::size_t id);
/// Stores `state` as state `id` and returns it.
void* KeepRunState(std::size_t id, std::shared_ptr<void> state);
}  // namespace Detail

/// This run's one `T`, default-constructed on first use.
template <typename T>
T& RunState() {
    static const std::size_t id = Detail::NextRunStateId();
    void* state = Detail::FindRunState(id);
    // Made before it is stored: a constructor may reach other run state.
    if (state == nullptr) state = Detail::KeepRunState(id, std::make_shared<T>());
    return *static_cast<T*>(state);
}

}  // namespace Nuvra::Platform
