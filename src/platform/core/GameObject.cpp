/*
 * Implements the object tree: creation, activity and destruction. An object is active when its own
 * flag is set, it is not under construction and its parent is active. RefreshActive works this out
 * again after a change of flag or parent, flips the affected subtree and then runs the behaviours'
 * hooks; Attach does the same for a component added later. Destroy only queues an object, while
 * DestroyImmediate tears the tree down at once; in both cases the engine's sweep frees the memory.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Nuvra::Platform {

GameObject::GameObject(std::string name) : Object(std::move(name)), transform_(*this) {
    // Counts from 1 across all engines, so a later object always has the higher number.
    static std::uint64_t made = 0;
    creationOrder_ = ++made;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::Current();
    ROLVEX_ASSERT(engine != nullptr, "objects need a running engine");
    if (engine == nullptr) return nullptr;
    return engine->NewObject(std::move(name), parent, false);
}

void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyed_ || object->destroyPending_) return;
    // Keeps repeated calls from queueing the object twice. It stays active and usable until the
    // sweep.
    object->destroyPending_ = true;
    if (Engine* engine = Engine::Current()) engine->QueueDestroy(object);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->destroyed_) return;
    object->DestroyTree();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    Engine* engine = Engine::Current();
    if (object == nullptr || engine == nullptr) return;
    GameObject* root = object;
    while (root->transform_.Parent() != nullptr) root = &root->transform_.Parent()->GetGameObject();
    // Only the root's scene counts, so the whole tree moves, even when a child was passed in.
    root->scene_ = engine->DontDestroyScene();
}

Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->transform_.Parent() != nullptr) root = &root->transform_.Parent()->GetGameObject();
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent this finds no change; the new flag takes effect when the parent
    // becomes active.
    RefreshActive();
}

bool GameObject::ParentActive() const {
    const Transform* parent = transform_.Parent();
    return parent == nullptr || parent->GetGameObject().activeInHierarchy_;
}

namespace {
// Objects whose active state flips in one change, in hierarchy order. Shared
// and reused so activation never allocates once warm; nested changes from
// callbacks append after the outer range and trim back when done.
std::vector<GameObject*>& FlipScratch() {
    static std::vector<GameObject*> scratch;
    return scratch;
}
}  // namespace

void GameObject::CollectFlip(bool active, std::vector<GameObject*>& out) {
    activeInHierarchy_ = active;
    out.push_back(this);
    for (Transform* child : transform_.children_) {
        GameObject& object = child->GetGameObject();
        const bool childActive = active && object.activeSelf_ && !object.constructing_ && !object.destroyed_;
        // Descends only where the state changes: when a parent is switched on, a child switched
        // off by its own flag stays off, and its subtree is not visited.
        if (childActive != object.activeInHierarchy_) object.CollectFlip(childActive, out);
    }
}

void GameObject::RefreshActive() {
    if (destroyed_) return;
    const bool now = activeSelf_ && !constructing_ && ParentActive();
    if (now == activeInHierarchy_) return;
    // Flags first, for the whole subtree, so every Awake sees the tree as it will be.
    std::vector<GameObject*>& scratch = FlipScratch();
    // Marks this call's range. If it covers entries 0 to 2, a change nested in a hook uses entries
    // from 3 on and trims back to 3.
    const std::size_t begin = scratch.size();
    CollectFlip(now, scratch);
    const std::size_t end = scratch.size();
    if (now) {
        // Parent first: each component wakes, then enables.
        for (std::size_t k = begin; k < end; ++k) {
            GameObject* object = scratch[k];
            // Indexing tolerates components added by a hook, and the flag is tested each time
            // because a hook may deactivate the object halfway.
            for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
                if (auto* behaviour = object->components_[i]->AsBehaviour()) {
                    behaviour->RunAwake();
                    if (object->activeInHierarchy_ && behaviour->enabled_) behaviour->RunEnable();
                }
            }
        }
    } else {
        // Children first, as when leaving the tree.
        Engine* engine = Engine::Current();
        for (std::size_t k = end; k-- > begin;) {
            GameObject* object = scratch[k];
            if (object->activeInHierarchy_) continue;  // re-activated by a callback meanwhile
            for (auto& component : object->components_) {
                if (auto* behaviour = component->AsBehaviour()) {
                    behaviour->RunDisable();
                    if (engine) engine->Tasks().StopAll(behaviour);
                }
            }
        }
    }
    scratch.resize(begin);
}

void GameObject::OnParentChanged() {
    if (transform_.Parent() != nullptr) {
        // A child takes its scene from its root. One that becomes a root again has none left, so
        // it gets the scene new objects would.
        scene_ = nullptr;
    } else if (scene_ == nullptr) {
        if (Engine* engine = Engine::Current()) scene_ = engine->RootSceneForNewObjects();
    }
    RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list are set before any hook runs, so Awake can already reach the object and its
    // other components.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    auto* behaviour = raw->AsBehaviour();
    if (behaviour == nullptr) return;
    if (Engine* engine = Engine::Current()) engine->RegisterBehaviour(behaviour);
    if (activeInHierarchy_) {
        behaviour->RunAwake();
        if (activeInHierarchy_ && behaviour->enabled_) behaviour->RunEnable();
    }
}

void GameObject::DestroyTree() {
    if (destroyed_) return;
    // Set before any hook, so a hook that destroys this object again returns at once.
    destroyed_ = true;
    // A copy, because each child detaches itself at the end of its own teardown.
    const std::vector<Transform*> children = transform_.children_;
    for (Transform* child : children) child->GetGameObject().DestroyTree();
    const bool wasActive = activeInHierarchy_;
    activeInHierarchy_ = false;
    // All behaviours are disabled before the first is destroyed, so no OnDestroy here runs while a
    // sibling is still enabled.
    for (auto& component : components_) {
        if (auto* behaviour = component->AsBehaviour()) {
            if (wasActive) behaviour->RunDisable();
        }
    }
    for (auto& component : components_) {
        if (auto* behaviour = component->AsBehaviour()) {
            behaviour->RunDestroy();
        } else {
            component->MarkDestroyed();
        }
    }
    transform_.Detach();
    MarkDestroyed();
    if (Engine* engine = Engine::Current()) engine->Bury(this);
}

}  // namespace Nuvra::Platform
