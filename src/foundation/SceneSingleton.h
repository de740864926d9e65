#pragma once
// Registry of the one live instance of a scene-held manager. Each deriving
// type T has its own instance and destroyed flag. Once any instance of T has
// been destroyed, Instance() answers null for the rest of the application run
// (a new engine starts a new run).

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Nuvra::DesignPatterns {

template <typename T>
class SceneSingleton : public Nuvra::Platform::Behaviour {
public:
    /// The registered live instance, or null before creation and after any teardown.
    static T* Instance() {
        Sync();
        if (s_isDestroyed) return nullptr;
        return s_instance.Get();
    }

protected:
    SceneSingleton() = default;

    /// Registers this object and keeps it across scene loads. Deriving classes
    /// that also act at creation call this first.
    void Awake() override {
        Sync();
        s_instance = static_cast<T*>(this);
        Nuvra::Platform::GameObject::DontDestroyOnLoad(&GetGameObject());
    }

    /// Deriving classes that override this call it too.
    void OnDestroy() override {
        Sync();
        s_instance = nullptr;
        s_isDestroyed = true;
    }

private:
    static void Sync() {
        const std::uint64_t generation = Nuvra::Platform::Engine::Generation();
        if (s_generation == generation) return;
        s_generation = generation;
        s_instance = nullptr;
        s_isDestroyed = false;
    }

    static inline Nuvra::Platform::WeakRef<T> s_instance;
    static inline bool s_isDestroyed = false;
    static inline std::uint64_t s_generation = 0;
};

}  // namespace Nuvra::DesignPatterns
