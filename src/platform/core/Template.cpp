/*
 * Turns a recipe into an object tree, with activation held back until the recipe has returned.
 */
#include "platform/core/Template.h"

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Nuvra::Platform {

GameObject* Template::Instantiate(Transform* parent) const {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    if (!recipe_) {
        Log::Error("template \"" + name_ + "\" has no recipe");
        return nullptr;
    }
    GameObject* root = engine->NewObject(name_, parent, true);
    recipe_(*root);
    // Cleared before the refresh, which would otherwise still find the tree marked as under
    // construction.
    root->constructing_ = false;
    root->RefreshActive();
    return root;
}

GameObject* Template::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) const {
    GameObject* root = Instantiate(parent);
    if (root != nullptr) {
        // Both are world values, so they are converted against the parent, after RefreshActive has
        // run.
        root->GetTransform().SetPosition(position);
        root->GetTransform().SetRotation(rotation);
    }
    return root;
}

}  // namespace Nuvra::Platform
