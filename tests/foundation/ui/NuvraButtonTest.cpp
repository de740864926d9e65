// The button's plain events and its pressed look, through pointer events that
// the headless backend delivers in the frame's pointer phase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ui/NuvraButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;

namespace {

// Window pixels, y down, on a 540x960 screen: the button fills the left half,
// a plain background the rest.
constexpr glm::vec2 OnButton{100.0f, 480.0f};
// The button ends at x 270, half of 540, so a pointer at 400 lands on the background.
constexpr glm::vec2 OffButton{400.0f, 480.0f};

// Builds a button on a small canvas, feeds it pointer events and keeps a log of what was raised.
// Each Press or Release runs one frame, so its effects can be checked as soon as it returns.
class NuvraButtonTest : public RolvexTest::HeadlessFixture {
protected:
    NuvraButtonTest() { Screen::SetSize(540, 960); }
    // The screen size is static and would otherwise carry over into later tests.
    ~NuvraButtonTest() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }

    /// A button on its own canvas; with a UI button when `withButton`.
    NuvraButton* MakeButton(bool withButton) {
        GameObject* canvas = GameObject::Create("canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* background = GameObject::Create("background", &canvas->GetTransform());
        // The background spans the whole canvas, so a release beside the button still lands on an
        // image, just not on the button's.
        Place(*background, {0.0f, 0.0f}, {1.0f, 1.0f});
        background->AddComponent<Image>();
        GameObject* object = GameObject::Create("button", &canvas->GetTransform());
        Place(*object, {0.0f, 0.0f}, {0.5f, 1.0f});
        object->AddComponent<Image>();
        // Must come before NuvraButton is added, because that component looks for the UI button
        // when it is created; one added later would leave Button() null.
        if (withButton) object->AddComponent<Button>();
        auto* button = object->AddComponent<NuvraButton>();
        Watch(*button);
        return button;
    }

    static void Place(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax) {
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        // With no extra size the rectangle is exactly its anchored area: anchors 0 to 0.5 on a
        // 540-pixel width cover x 0 to 270.
        rect->SetSizeDelta({0.0f, 0.0f});
    }

    // The trigger's own reactions and the plain events, in the order heard.
    void Watch(NuvraButton& button) {
        // The lambdas keep the bare pointer, which is fine for the string literals passed below
        // but not for a temporary string's characters.
        auto record = [this](const char* what) {
            return Delegate<void()>::FromCallable([this, what] { log.emplace_back(what); });
        };
        auto recordTrigger = [this](const char* what) {
            return Delegate<void(const PointerEventData&)>::FromCallable(
                [this, what](const PointerEventData&) { log.emplace_back(what); });
        };
        button.OnPointerDown.Subscribe(recordTrigger("trigger down"));
        button.OnPointerUp.Subscribe(recordTrigger("trigger up"));
        button.OnPointerClick.Subscribe(recordTrigger("trigger click"));
        button.OnDown.Subscribe(record("OnDown"));
        button.OnUp.Subscribe(record("OnUp"));
        button.OnClick.Subscribe(record("OnClick"));
    }

    // The pointer id tells fingers apart; a release has to carry the id of the press it ends.
    void Press(glm::vec2 window, int pointerId = 0) {
        EventSystem::QueuePointer({PointerKind::Press, window.x, window.y}, pointerId);
        Frames(1);
    }
    void Release(glm::vec2 window, int pointerId = 0) {
        EventSystem::QueuePointer({PointerKind::Release, window.x, window.y}, pointerId);
        Frames(1);
    }

    std::vector<std::string> log;
};

TEST_F(NuvraButtonTest, PointerEventsRaiseThePlainEventsAfterTheTriggersOwnWhateverTheInteractableFlag) {
    struct Case {
        const char* name;
        bool withButton;
        bool interactable;
        glm::vec2 releaseAt;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> tap{"trigger down", "OnDown", "trigger up", "OnUp", "trigger click", "OnClick"};
    // A release elsewhere still ends the press, so both up events come, but it does not count as a
    // click.
    const std::vector<std::string> slideOff{"trigger down", "OnDown", "trigger up", "OnUp"};
    const Case cases[] = {
        {"tap, interactable", true, true, OnButton, tap},
        {"tap, not interactable", true, false, OnButton, tap},
        {"tap, no UI button", false, true, OnButton, tap},
        {"released off the button", true, true, OffButton, slideOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        NuvraButton* button = MakeButton(c.withButton);
        // Button() is null when no UI button was added, so the flag is set only for cases that
        // have one.
        if (c.withButton) button->Button()->SetInteractable(c.interactable);
        Press(OnButton);
        Release(c.releaseAt);
        EXPECT_EQ(log, c.expected);
        // Destroys the whole canvas, button and background included, and at once, so that the next
        // case's pointer events meet only its own canvas.
        GameObject::DestroyImmediate(&button->GetTransform().Parent()->GetGameObject());
    }
}

TEST_F(NuvraButtonTest, FindsTheUiButtonOfItsObjectAtCreation) {
    NuvraButton* with = MakeButton(true);
    EXPECT_EQ(with->Button(), with->GetComponent<Button>());
    EXPECT_EQ(MakeButton(false)->Button(), nullptr);
}

TEST_F(NuvraButtonTest, ShrinksWhileAPressIsHeldAndOnlyWhenItCanBePressed) {
    NuvraButton* button = MakeButton(true);
    Transform& transform = button->GetTransform();
    // Starting from 2 instead of 1 shows that the pressed scale multiplies the current one: the
    // expected value is 2 times PressedScale, not PressedScale itself.
    transform.SetLocalScale(glm::vec3(2.0f));

    Press(OnButton, 1);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f * button->PressedScale()));
    Press(OnButton, 2);  // a second finger
    // The finger that pressed first lifts first, so the button must track which pointers hold it
    // and not just the latest or the first.
    Release(OnButton, 1);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f * button->PressedScale())) << "one finger still holds it";
    // The second finger lifts away from the button, and that still ends its hold and brings the
    // full scale back.
    Release(OffButton, 2);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f));

    // The flag governs only the look: the first test shows that the events still come through a
    // button that is not interactable.
    button->Button()->SetInteractable(false);
    Press(OnButton);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(2.0f)) << "a button that cannot be pressed does not look pressed";
    Release(OnButton);
}

TEST_F(NuvraButtonTest, APressDroppedOrOverriddenLeavesTheRightScale) {
    NuvraButton* button = MakeButton(true);
    Transform& transform = button->GetTransform();

    Press(OnButton);
    button->GetGameObject().SetActive(false);  // its panel hid while the finger was down
    // No release arrives here, so hiding the object must itself undo the shrink; otherwise the
    // button would come back small.
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.0f));
    button->GetGameObject().SetActive(true);
    // The press is forgotten, not resumed, when the object is shown again.
    EXPECT_FALSE(button->IsPressed());

    Press(OnButton);
    // 1.5 is neither the resting nor the pressed scale, so the release must notice that someone
    // else has set it and leave it alone instead of writing 1 back.
    transform.SetLocalScale(glm::vec3(1.5f));  // a tween took the scale over
    Release(OnButton);
    EXPECT_EQ(transform.LocalScale(), glm::vec3(1.5f));
}

}  // namespace
