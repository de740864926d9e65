#pragma once
// Registry of the one live instance of a scene-held manager, kept in the run
// state (RunState.h) like every singleton of the run. Each deriving type T has
// its own instance and destroyed flag. Once any instance of T has been
// destroyed, Instance() answers null for the rest of the application run (a
// new engine starts a new run). Main thread only.
//
// Required or optional. A manager that the main scene always builds says so:
//     static constexpr bool AlwaysInScene = true;
// Asking for it before anything registered is then a programmer error: debug
// builds assert, release builds answer null and the caller falls back as it
// always has. After teardown every type answers null without an assert, and
// Find() never asserts (for asking whether the main scene is there yet). The
// required ones: GameManager, SaveDataManager, ScoreManager, InputManager,
// Sounds, SoundManager, AudioController, ObstaclePool, StarPool,
// SidePropsPool, PlayerSelection, AchievementsManager, GameCanvas,
// ThirdPartyManager, ThirdPartyAds, ThirdPartyGameServices. Optional (their
// absence is a state the game handles): MusicController, and any type without
// the marker.

#include <typeinfo>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"

namespace Nuvra::DesignPatterns {

template <typename T>
class SceneSingleton : public Nuvra::Platform::Behaviour {
public:
    /// The registered live instance, or null before creation and after any
    /// teardown. A lookup: it never allocates.
    static T* Instance() {
        if constexpr (requires { T::AlwaysInScene; }) {
            ROLVEX_ASSERT(!T::AlwaysInScene || Nuvra::Platform::FindRunState<Registration>() != nullptr,
                          typeid(T).name());
        }
        return Find();
    }

    /// The same answer without the assert, for code that asks whether the
    /// manager is there yet (a test waiting for the main scene to load).
    static T* Find() {
        const Registration* registration = Nuvra::Platform::FindRunState<Registration>();
        return registration == nullptr || registration->isDestroyed ? nullptr : registration->instance.Get();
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
