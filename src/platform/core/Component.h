#pragma once
// Components live on a game object. Behaviours are components with the
// lifecycle: creation (Awake), enable, first frame (Start), per frame (Update),
// after all updates (LateUpdate), disable, destroy, and application pause,
// focus and quit. They also own frame tasks (coroutines).

#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/events/Connection.h"
#include "platform/tasks/Coroutine.h"

namespace Nuvra::Platform {

class GameObject;
class Transform;
class Engine;
class Behaviour;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// This component as a behaviour, or null; cheaper than a dynamic cast on hot paths.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
public:
    Behaviour* AsBehaviour() final { return this; }

    bool Enabled() const { return enabled_; }
    /// Enabling runs OnEnable (and later Start); disabling runs OnDisable.
    void SetEnabled(bool enabled);
    /// Enabled, and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the task's first step at once, then resumes it each frame or after its waits.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    /// Destroys the task at once (after its current step if it stops itself).
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

protected:
    Behaviour() = default;

    /// Subscribes `Method` of this behaviour to `event` for the rest of its life:
    /// the handler goes when the behaviour is destroyed.
    template <auto Method, typename EventType>
    void Listen(EventType& event) {
        lifetimeSubscriptions_.Listen<Method>(event, static_cast<MethodClass<decltype(Method)>*>(this));
    }

    /// The subscriptions that end when this behaviour is destroyed.
    Subscriptions& LifetimeSubscriptions() { return lifetimeSubscriptions_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the behaviour as not needing the call, so the engine
    // stops calling empty hooks after the first frame. Overrides must not call them.
    virtual void Update() { updates_ = false; }
    virtual void LateUpdate() { lateUpdates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;

    template <typename M>
    struct MethodClassOf;
    template <typename C, typename R, typename... A>
    struct MethodClassOf<R (C::*)(A...)> {
        using Type = C;
    };
    template <typename C, typename R, typename... A>
    struct MethodClassOf<R (C::*)(A...) const> {
        using Type = C;
    };
    template <typename M>
    using MethodClass = typename MethodClassOf<M>::Type;

    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunDestroy();

    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool destroyed_ = false;
    bool updates_ = true;
    bool lateUpdates_ = true;
    std::uint64_t creation_ = 0;  // the engine's count at registration: the order of per-frame calls
    Subscriptions lifetimeSubscriptions_;
};

}  // namespace Nuvra::Platform

// The inline and template members of Component need the full GameObject.
#include "platform/core/GameObject.h"
