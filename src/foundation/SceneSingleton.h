#pragma once
// Registry of the one live instance of a scene-held manager. Each deriving
// type T has its own instance and destroyed flag. Once any instance of T has
// been destroyed, Instance() answers null for the rest of the application run
// (a new engine starts a new run).

#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"

namespace Nuvra::DesignPatterns {

template <typename T>
class SceneSingleton : public Nuvra::Platform::Behaviour {
public:
    /// The registered live instance, or null before creation and after any teardown.
    static T* Instance() {
        const Registration& registration = Nuvra::Platform::RunState<Registration>();
        return registration.isDestroyed ? nullptr : registration.instance.Get();
    }

protected:
    SceneSingleton() = default;

    /// Registers this object and keeps it across scene loads. Deriving classes
    /// that also act at creation call this first.
    void Awake() override {
        Nuvra::Platform::RunState<Registration>().instance = static_cast<T*>(this);
        Nuvra::Platform::GameObject::DontDestroyOnLoad(&GetGameObject());
    }

    /// Deriving classes that override this call it too.
    void OnDestroy() override {
        Registration& registration = Nuvra::Platform::RunState<Registration>();
        registration.instance = nullptr;
        registration.isDestroyed = true;
    }

private:
    // One per application run (engine), like every registry of the run.
    struct Registration {
        Nuvra::Platform::WeakRef<T> instance;
        bool isDestroyed = false;
    };
};

}  // namespace Nuvra::DesignPatterns
