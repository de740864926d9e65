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

template <typename T>
std::size_t RunStateId() {
    static const std::size_t id = NextRunStateId();
    return id;
}
}  // namespace Detail

/// This run's one `T`, default-constructed on first use.
template <typename T>
T& RunState() {
    const std::size_t id = Detail::RunStateId<T>();
    void* state = Detail::FindRunState(id);
    // Made before it is stored: a constructor may reach other run state.
    if (state == nullptr) state = Detail::KeepRunState(id, std::make_shared<T>());
    return *static_cast<T*>(state);
}

/// This run's `T` if it has been made, else null. Never makes one, so a
/// lookup through it never allocates.
template <typename T>
T* FindRunState() {
    return static_cast<T*>(Detail::FindRunState(Detail::RunStateId<T>()));
}

}  // namespace Nuvra::Platform
