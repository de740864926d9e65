#pragma once
// A game object: name, active flag, layer, transform and components. Objects
// are owned by the engine; game code holds plain or weak pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Nuvra::Platform {

class Scene;

/// Layer that ray casts never hit.
inline constexpr int IgnoreRaycastLayer = 2;

class GameObject final : public Object {
public:
    /// Creates an active object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    /// Destroys at the end of the frame (disable and destroy callbacks, children first).
    static void Destroy(GameObject* object);
    /// Runs the destroy callbacks now; memory is still released at the end of the frame.
    static void DestroyImmediate(GameObject* object);
    /// Moves the object's root to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The scene of the object's root.
    Scene* GetScene() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

    bool IsDestroyed() const { return destroyed_; }
    /// Rises with every object made: the engine keeps and visits its objects in this order.
    std::uint64_t CreationOrder() const { return creationOrder_; }

    explicit GameObject(std::string name);
    ~GameObject() override;

private:
    friend class Transform;
    friend class Engine;
    friend class Template;
    friend class SceneManager;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive();
    void CollectFlip(bool active, std::vector<GameObject*>& out);
    void DestroyTree();
    bool ParentActive() const;

    Transform transform_;
    std::uint64_t creationOrder_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // for roots; children ask their root
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false;  // a template is still building this tree
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (std::size_t i = 0; i < transform_.ChildCount(); ++i) {
        if (T* found = transform_.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (auto* found = dynamic_cast<T*>(component.get())) out.push_back(found);
    }
    for (std::size_t i = 0; i < transform_.ChildCount(); ++i) {
        transform_.GetChild(i)->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

inline Transform& Component::GetTransform() const { return owner_->GetTransform(); }

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Nuvra::Platform
