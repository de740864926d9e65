/*
 * Guards a behaviour's callbacks with flags, so Awake runs at most once, OnEnable and OnDisable
 * alternate, and nothing wakes or enables after destruction. Coroutines are handed to the current
 * engine with the behaviour as their owner.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Nuvra::Platform {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no callback runs here.
    if (destroyed_ || !GetGameObject().ActiveInHierarchy()) return;
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && GetGameObject().ActiveInHierarchy(); }

void Behaviour::RunAwake() {
    if (awoken_ || destroyed_) return;
    // Set before the callback, so a nested call returns at once.
    awoken_ = true;
    Awake();
}

void Behaviour::RunEnable() {
    if (enabledCalled_ || destroyed_) return;
    enabledCalled_ = true;
    OnEnable();
    if (!started_) {
        if (Engine* engine = Engine::Current()) engine->QueueStart(this);
    }
}

void Behaviour::RunDisable() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    OnDisable();
}

void Behaviour::RunDestroy() {
    if (destroyed_) return;
    // Set first: OnDestroy can then neither re-enter this nor start a coroutine.
    destroyed_ = true;
    if (Engine* engine = Engine::Current()) engine->Tasks().StopAll(this);
    // A behaviour that never awoke gets no OnDestroy, but its subscriptions are still cleared.
    if (awoken_) OnDestroy();
    lifetimeSubscriptions_.Clear();
    MarkDestroyed();
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine coroutine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || destroyed_ || !GetGameObject().ActiveInHierarchy()) return {};
    return engine->Tasks().Start(this, std::move(coroutine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (Engine* engine = Engine::Current()) engine->Tasks().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->Tasks().StopAll(this);
}

}  // namespace Nuvra::Platform
