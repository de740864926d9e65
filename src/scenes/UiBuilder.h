#pragma once
// Makes the screens' object trees from the designers' layout. A screen is
// built inside an inactive template: its tweens are tagged and its animator
// added before anything wakes, and the caller adds the screen's own component
// while the tree is still asleep, with the elements it needs bound by the
// screen's table (screens/ScreenBindings.h).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/ScreenDefs.h"
#include "platform/core/GameObject.h"
#include "screens/ScreenBindings.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::Games::Rolvex {

/// The elements of one built screen, by their names in the layout.
class UiTree {
public:
    /// The element's object, or null when the screen has none of that name.
    Nuvra::Platform::GameObject* Find(std::string_view name) const;
    /// The element's component of type T, or null.
    template <typename T>
    T* Get(std::string_view name) const {
        Nuvra::Platform::GameObject* object = Find(name);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    Nuvra::Platform::GameObject* Root() const { return elements_.empty() ? nullptr : elements_.front().second; }
    /// The screen's parts, bound from this tree by the screen's table.
    template <typename Layout>
    Layout Bind(const ScreenBinding<Layout>& binding) const {
        return BindScreen(binding, [this](std::string_view name) { return Find(name); });
    }

private:
    friend class UiBuilder;
    std::vector<std::pair<std::string, Nuvra::Platform::GameObject*>> elements_;
};

/// Runs inside the template, before the screen wakes: add the screen's component here.
using ScreenSetup = std::function<void(Nuvra::Platform::GameObject& root, const UiTree& tree)>;

class UiBuilder {
public:
    UiBuilder() = delete;

    /// Builds `screen` under `parent` with its open and close tweens and a
    /// TweenerAnimator on the root, calls `setup`, then lets the tree wake.
    static Nuvra::Platform::GameObject* BuildScreen(const ScreenDef& screen, Nuvra::Platform::Transform& parent,
                                                    const ScreenSetup& setup = {});
    /// The canvas the screens live on: reference resolution and sort order from the layout.
    static Nuvra::Platform::GameObject* CreateScreensCanvas(const ScreenDefs& screens,
                                                            std::string name = "ScreensCanvas");
};

}  // namespace Nuvra::Games::Rolvex
