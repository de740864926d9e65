#pragma once
// A headless engine with a hand-driven real clock for the local services,
// plus taps on their screens' objects found by name.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {

class ServicesFixture : public HeadlessFixture {
protected:
    ServicesFixture() { Nuvra::Platform::Screen::SetSize(540, 960); }

public:  // also for the tables of cases that drive a test
    /// Moves the real clock on by `seconds`, then runs one frame.
    void Pass(double seconds) {
        realClock_ += seconds;
        Frames(1);
    }

    /// The object at `path` ("Panel/Decide/Label") below `root`, or null.
    static Nuvra::Platform::GameObject* Child(Nuvra::Platform::GameObject* root, const std::string& path) {
        std::istringstream parts(path);
        std::string name;
        Nuvra::Platform::Transform* at = root != nullptr ? &root->GetTransform() : nullptr;
        while (at != nullptr && std::getline(parts, name, '/')) at = at->Find(name);
        return at != nullptr ? &at->GetGameObject() : nullptr;
    }
    static std::string TextOf(Nuvra::Platform::GameObject* root, const std::string& path) {
        Nuvra::Platform::GameObject* object = Child(root, path);
        auto* text = object != nullptr ? object->GetComponent<Nuvra::Platform::Text>() : nullptr;
        return text != nullptr ? text->Content() : "<missing " + path + ">";
    }

    /// Presses and releases at screen pixels (y up), one frame each.
    void TapAt(glm::vec2 screen) {
        for (auto kind : {Nuvra::Platform::PointerKind::Press, Nuvra::Platform::PointerKind::Release}) {
            const float windowY = static_cast<float>(Nuvra::Platform::Screen::Height()) - screen.y;
            Nuvra::Platform::EventSystem::QueuePointer({kind, screen.x, windowY});
            Frames(1);
        }
    }
    /// Taps the middle of the object at `path` below `root`.
    void Tap(Nuvra::Platform::GameObject* root, const std::string& path) {
        Nuvra::Platform::GameObject* object = Child(root, path);
        ASSERT_NE(object, nullptr) << path;
        TapAt(object->GetComponent<Nuvra::Platform::RectTransform>()->ScreenRect().Center());
    }
    void Key(Nuvra::Platform::KeyCode key) {
        Nuvra::Platform::Input::QueueKey(key, true);
        Frames(1);
        Nuvra::Platform::Input::QueueKey(key, false);
    }
};

}  // namespace RolvexTest
