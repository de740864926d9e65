#pragma once
// Scene-wide lookups.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Nuvra::Platform {

/// The first component of type T, in object creation order, on an object of a
/// loaded scene; inactive objects only when asked.
template <typename T>
T* FindFirstObjectByType(bool includeInactive = false) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    T* found = nullptr;
    engine->ForEachObject([&](GameObject& object) {
        if (found != nullptr || (!includeInactive && !object.ActiveInHierarchy())) return;
        const Scene* scene = object.GetScene();
        if (scene == nullptr || !scene->IsLoaded()) return;
        found = object.GetComponent<T>();
    });
    return found;
}

}  // namespace Nuvra::Platform
