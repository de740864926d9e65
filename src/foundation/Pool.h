#pragma once
// A stack of released instances over a template. Get() reuses the last
// released one or instantiates a new copy at the scene root; owners that know
// how many instances can be out at once make them up front, so that play never
// instantiates (see Create and Reserve). The pool never
// destroys, activates, deactivates or re-parents anything: callers do, and a
// reused instance keeps whatever state it was released with.

#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace Nuvra::DesignPatterns {

template <typename T>
class Pool {
public:
    explicit Pool(Nuvra::Platform::Template reference) : _reference(std::move(reference)) {}

    /// The last released instance, or a new copy of the template.
    T* Get() {
        if (!_stack.empty()) {
            T* top = _stack.back();
            _stack.pop_back();
            return top;
        }
        return Create();
    }

    /// A new copy of the template whatever the pool holds; it counts as handed out.
    T* Create() {
        Nuvra::Platform::GameObject* object = _reference.Instantiate();
        if (object == nullptr) return nullptr;
        ++_created;
        if constexpr (std::is_same_v<T, Nuvra::Platform::Transform>) {
            return &object->GetTransform();
        } else if constexpr (std::is_same_v<T, Nuvra::Platform::GameObject>) {
            return object;
        } else {
            return object->GetComponent<T>();
        }
    }

    void Release(T* instance) {
        if (instance != nullptr) _stack.push_back(instance);
    }

    /// Room for `count` released instances, so that releasing them never allocates.
    void Reserve(std::size_t count) { _stack.reserve(count); }

    /// Instances held released now.
    std::size_t Count() const { return _stack.size(); }
    /// Instances the pool has made, held or handed out.
    std::size_t Created() const { return _created; }
    const Nuvra::Platform::Template& Reference() const { return _reference; }

private:
    std::vector<T*> _stack;
    Nuvra::Platform::Template _reference;
    std::size_t _created = 0;
};

}  // namespace Nuvra::DesignPatterns
