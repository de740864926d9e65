#pragma once
// A template is a recipe that builds a fresh object tree each time it is
// instantiated. The tree stays inactive while the recipe runs, so every
// component is configured before its Awake and OnEnable.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Nuvra::Platform {

class GameObject;
class Transform;

class Template {
public:
    using Recipe = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

    const std::string& Name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(recipe_); }

    /// Builds a new tree under `parent` (or at the root of the active scene).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Recipe recipe_;
};

}  // namespace Nuvra::Platform
