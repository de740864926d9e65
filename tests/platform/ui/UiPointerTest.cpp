// Hit testing, press / release / click delivery with bubbling, and buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "support/AllocationCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"

using namespace Nuvra::Platform;
using RolvexTest::RectLayout;

namespace {

// Screen 540x960, y up: `Left` lies in the left half, `Right` in the bottom-right quarter.
const RectLayout Whole{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// `LeftHalf` spans x 0 to 270 over the full height, and `BottomRight` spans x 270 to 540 and y 0
// to 480. They do not overlap, so each point below falls in exactly one of them.
const RectLayout LeftHalf{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const RectLayout BottomRight{{0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
constexpr glm::vec2 Left{100.0f, 480.0f};
constexpr glm::vec2 Right{400.0f, 200.0f};

// Writes what a trigger receives as "<trigger>:<down|up|click|drag>@<hit>".
struct Recorder {
    // One list for all watched triggers, so the order of events between triggers is checked too.
    std::vector<std::string> log;
    // The handlers keep `this`, so the recorder must stay alive and in place while events can
    // fire. The name is copied when watching starts.
    void Watch(PointerTrigger& trigger) {
        const std::string name = trigger.GetGameObject().Name();
        auto record = [this, name](const char* what) {
            return Delegate<void(const PointerEventData&)>::FromCallable([this, name, what](const PointerEventData& e) {
                // The trigger that receives an event and the object under the pointer can differ:
                // `panel:up@right` means the panel was told of a release over `right`.
                log.push_back(name + ":" + what + "@" + (e.hit ? e.hit->Name() : "none"));
            });
        };
        trigger.OnPointerDown.Subscribe(record("down"));
        trigger.OnPointerUp.Subscribe(record("up"));
        trigger.OnPointerClick.Subscribe(record("click"));
        trigger.OnPointerDrag.Subscribe(record("drag"));
    }
};

class UiPointerTest : public RolvexTest::UiFixture {
protected:
    // Asks the ray cast directly, with no press or frame, and turns a null hit into "none" so that
    // a miss compares like any other name.
    static std::string HitName(glm::vec2 point) {
        Graphic* hit = EventSystem::Raycast(point);
        return hit ? hit->GetGameObject().Name() : "none";
    }
};

TEST_F(UiPointerTest, TheTopmostTargetIsHitAndBlockersAndNonTargetsLetThePointerThrough) {
    Canvas* canvas = MakeCanvas();
    MakeImage("background", *canvas, Whole);
    Image* left = MakeImage("left", *canvas, LeftHalf);
    Image* glass = MakeImage("glass over left", *canvas, LeftHalf);
    // The second argument orders the canvases: 1 puts this one above the first canvas and -1 puts
    // `under` below it.
    Canvas* overlay = MakeCanvas("overlay", 1);
    Image* popup = MakeImage("popup", *overlay, Whole);
    Canvas* under = MakeCanvas("under", -1);
    MakeImage("under everything", *under, Whole);

    struct Step {
        const char* change;
        // A plain function pointer takes only lambdas without captures, which is why the images
        // are passed in as arguments.
        void (*apply)(Image* glass, Image* left, Image* popup);
        glm::vec2 point;
        const char* expected;
    };
    // The steps build on each other and must keep their order. Each change stays in force, so the
    // hit at `Left` sinks from popup to glass to left to background as the layers above stop
    // catching.
    const Step steps[] = {
        {"the higher canvas wins", [](Image*, Image*, Image*) {}, Left, "popup"},
        {"a group not blocking ray casts lets through",
         [](Image*, Image*, Image* p) { p->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         Left, "glass over left"},
        {"an invisible graphic still catches", [](Image* g, Image*, Image*) { g->SetColor(Color(0.0f)); }, Left,
         "glass over left"},
        {"a non-target lets through", [](Image* g, Image*, Image*) { g->SetRaycastTarget(false); }, Left, "left"},
        {"a disabled graphic lets through", [](Image*, Image* l, Image*) { l->SetEnabled(false); }, Left, "background"},
        {"outside the smaller rectangles", [](Image*, Image*, Image*) {}, Right, "background"},
    };
    for (const Step& step : steps) {
        step.apply(glass, left, popup);
        EXPECT_EQ(HitName(step.point), step.expected) << step.change;
    }
    // `popup` is still active here, but its group has let rays through since the second step, so
    // the hit falls to the lowest canvas.
    canvas->GetGameObject().SetActive(false);
    EXPECT_EQ(HitName(Left), "under everything") << "an inactive canvas is not hit";
    // y 2000 is beyond the 960 high screen, where even the images with the `Whole` layout do not
    // reach.
    EXPECT_EQ(HitName({270.0f, 2000.0f}), "none") << "off screen";
}

TEST_F(UiPointerTest, PressAndReleaseOnOneTargetClicksAndEventsBubbleToTheNearestTrigger) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeElement("panel", *canvas, Whole);
    Recorder recorder;
    recorder.Watch(*panel->AddComponent<PointerTrigger>());
    Image* left = MakeImage("left", *panel, LeftHalf);
    // The label fills `left` and lies on top of it, so it is what the pointer hits. Neither has a
    // trigger, so the event climbs from label to left to panel.
    MakeElement("label", *left, Whole)->AddComponent<Text>()->SetContent("tap");
    Image* right = MakeImage("right", *panel, BottomRight);
    recorder.Watch(*right->GetGameObject().AddComponent<PointerTrigger>());

    struct Gesture {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        std::vector<std::string> expected;
    };
    // The receiver is fixed by the press, while the hit is taken anew at each event. In the third
    // gesture the panel therefore gets the up, but with `right` as the hit, and there is no click.
    const Gesture gestures[] = {
        {"a text's press bubbles past its image to the panel",
         Left,
         Left,
         {"panel:down@label", "panel:up@label", "panel:click@label"}},
        {"the nearest trigger takes it; the panel above does not",
         Right,
         Right,
         {"right:down@right", "right:up@right", "right:click@right"}},
        {"released on another target: up goes to the pressed one, no click",
         Left,
         Right,
         {"panel:down@label", "panel:up@right"}},
        {"pressed off every target, released on one: nothing", {270.0f, 2000.0f}, Right, {}},
    };
    for (const Gesture& g : gestures) {
        // All gestures share one recorder, so entries left from the one before would fail the
        // comparison.
        recorder.log.clear();
        Press(g.press);
        Release(g.release);
        EXPECT_EQ(recorder.log, g.expected) << g.name;
    }

    // The two pointers overlap in time. Pointer 2 pressed `right` and lets go over the label, so
    // `right` gets an up without a click; pointer 1 then releases where it pressed and the panel
    // still gets its click.
    recorder.log.clear();
    Press(Left, 1);
    Press(Right, 2);
    Release(Left, 2);
    Release(Left, 1);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"panel:down@label", "right:down@right", "right:up@label",
                                                      "panel:up@label", "panel:click@label"}))
        << "each pointer keeps its own press";

    recorder.log.clear();
    Queue(PointerKind::Press, Left);
    EXPECT_TRUE(recorder.log.empty()) << "queued events wait for the frame's pointer phase";
    Frames(1);
    EXPECT_EQ(recorder.log.size(), 1u);
}

TEST_F(UiPointerTest, AMoveWhileDownDragsThePressedTargetWhereverThePointerIs) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeElement("panel", *canvas, Whole);
    Recorder recorder;
    recorder.Watch(*panel->AddComponent<PointerTrigger>());
    MakeImage("left", *panel, LeftHalf);
    Image* right = MakeImage("right", *panel, BottomRight);
    recorder.Watch(*right->GetGameObject().AddComponent<PointerTrigger>());
    // Runs a frame after each queued move, so every move is delivered before the next one is
    // queued.
    const auto Move = [this](glm::vec2 screen, int pointerId = 0) {
        Queue(PointerKind::Move, screen, pointerId);
        Frames(1);
    };

    Move(Left);
    EXPECT_TRUE(recorder.log.empty()) << "a pointer that pressed nothing drags nothing";
    Press(Left);
    Move(Right);
    Move({270.0f, 2000.0f});
    Release(Right);
    // This move comes after the release and must add nothing, so the expected log ends with the
    // up.
    Move(Right);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"panel:down@left", "panel:drag@right", "panel:drag@none",
                                                      "panel:up@right"}))
        << "the press's target gets every move, over another target or off them all, until the release";

    recorder.log.clear();
    // The pointers then move to each other's side, so a drag sent to whatever lies under the
    // pointer would show the two triggers swapped.
    Press(Right, 1);
    Press(Left, 2);
    Move(Left, 1);
    Move(Right, 2);
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"right:down@right", "panel:down@left", "right:drag@left", "panel:drag@right"}))
        << "each pointer drags its own target";
}

TEST_F(UiPointerTest, ButtonsTintByStateAndClickOnlyWhileInteractable) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    MakeImage("background", *canvas, Whole);
    Image* image = MakeImage("button", *canvas, LeftHalf);
    // Not white, so that the tinted result differs from both the graphic's own colour and the
    // tint: green is 0.5 x 0.5 = 0.25.
    image->SetColor({1.0f, 0.5f, 0.5f, 1.0f});
    auto* button = image->GetGameObject().AddComponent<Button>();
    ColorBlock colors;
    colors.normal = {1.0f, 1.0f, 1.0f, 1.0f};
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1.0f};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1.0f};
    colors.disabled = {0.2f, 0.2f, 0.2f, 0.5f};
    button->SetColors(colors);
    Recorder recorder;
    // Sits above the button and records whatever the button lets bubble past it.
    recorder.Watch(*canvas->GetGameObject().AddComponent<PointerTrigger>());
    int clicks = 0;
    button->OnClick.Subscribe(Delegate<void()>::FromCallable([&clicks] { ++clicks; }));
    // Entry 1 is the button's image, since the background is made first and drawn first.
    auto drawn = [&] { return canvas->BuildDrawList().at(1).color; };

    ASSERT_EQ(button->TargetGraphic(), image) << "its own object's graphic by default";
    EXPECT_EQ(button->CurrentState(), ButtonState::Normal);
    Press(Left);
    EXPECT_EQ(button->CurrentState(), ButtonState::Pressed);
    EXPECT_EQ(drawn(), Color(0.5f, 0.25f, 0.25f, 1.0f)) << "colour x pressed tint";
    Release(Left);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), ButtonState::Normal);
    EXPECT_EQ(image->Color(), Color(1.0f, 0.5f, 0.5f, 1.0f)) << "the graphic's colour is untouched";

    // The y is flipped against the upward axis used by `Left`: 960 - 480 = 480.
    EventSystem::SetHoverPosition(Left.x, 960.0f - Left.y);
    // The hover state is checked after a frame has run, both on entering and on leaving.
    Frames(1);
    EXPECT_EQ(button->CurrentState(), ButtonState::Highlighted);
    EXPECT_EQ(image->Tint(), colors.highlighted);
    EventSystem::ClearHoverPosition();
    Frames(1);
    EXPECT_EQ(button->CurrentState(), ButtonState::Normal);

    Press(Left);
    Release(Right);
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    EXPECT_EQ(button->CurrentState(), ButtonState::Normal) << "the release still ends the press";

    // No frame runs before the tint is checked, so the setter itself has to apply it.
    button->SetInteractable(false);
    EXPECT_EQ(image->Tint(), colors.disabled) << "at once";
    Tap(Left);
    EXPECT_EQ(clicks, 1);
    // The log has not been cleared since the start, so this covers the earlier presses and
    // releases on the button as well.
    EXPECT_EQ(recorder.log.size(), 0u) << "the button still takes the events, so nothing above sees them";

    button->SetInteractable(true);
    // The button's own flag is on again, so the disabled state can only come from the group.
    group->SetInteractable(false);
    Press(Left);
    EXPECT_EQ(button->CurrentState(), ButtonState::Disabled) << "a group above switches it off";
    EXPECT_EQ(image->Tint(), colors.disabled);
    Release(Left);
    EXPECT_EQ(clicks, 1);
    // `Right` is outside the button and hits the background, whose events climb to the canvas
    // trigger. The log holds only these three entries, so the press on the switched off button did
    // not get through either.
    Tap(Right);
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"canvas:down@background", "canvas:up@background", "canvas:click@background"}))
        << "a non-interactable group leaves triggers working";

    group->SetInteractable(true);
    // Disabling the component differs from making it non-interactable: it no longer takes the
    // events, so down, up and click all reach the canvas.
    button->SetEnabled(false);
    recorder.log.clear();
    Tap(Left);
    EXPECT_EQ(clicks, 1) << "a disabled button takes nothing";
    EXPECT_EQ(recorder.log.size(), 3u) << "and the events bubble past it";
    button->SetEnabled(true);
    Press(Left);
    // The object goes off and on while the pointer is still down. The later release must neither
    // click nor leave the button pressed, and the tap after it shows that the button works again.
    image->GetGameObject().SetActive(false);
    image->GetGameObject().SetActive(true);
    Release(Left);
    EXPECT_EQ(clicks, 1) << "deactivation drops the held press";
    EXPECT_EQ(button->CurrentState(), ButtonState::Normal);
    Tap(Left);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, AButtonFindsAGraphicAddedAfterItAndGivesUpOneItNoLongerTargets) {
    Canvas* canvas = MakeCanvas();
    GameObject* object = MakeElement("button", *canvas, LeftHalf);
    auto* button = object->AddComponent<Button>();
    // Set before any graphic exists, so the disabled tint has to be applied once the image is
    // found.
    button->SetInteractable(false);
    auto* image = object->AddComponent<Image>();
    Frames(1);
    EXPECT_EQ(button->TargetGraphic(), image);
    EXPECT_EQ(image->Tint(), button->Colors().disabled);

    Image* other = MakeImage("other", *canvas);
    // Both tints are checked with no frame in between: the old image returns to white, which
    // leaves its colour unchanged when multiplied, and the new one takes the disabled tint.
    button->SetTargetGraphic(other);
    EXPECT_EQ(image->Tint(), Color(1.0f)) << "the old target shows its own colour again";
    EXPECT_EQ(other->Tint(), button->Colors().disabled);
}

TEST_F(UiPointerTest, WarmFramesWithDrawingAndTapsAllocateNothing) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("button", *canvas, LeftHalf);
    auto* button = image->GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Subscribe(Delegate<void()>::FromCallable([&clicks] { ++clicks; }));
    MakeElement("label", *image, Whole)->AddComponent<Text>()->SetContent("play");
    auto frame = [&] {
        for (Canvas* c : Canvas::ActiveCanvases()) c->BuildDrawList();
    };
    // Warm-up taps, so that buffers filled on first use are in place before counting starts.
    for (int i = 0; i < 3; ++i) {
        Tap(Left);
        frame();
    }

    // Created after the setup and warm-up, which are free to allocate.
    RolvexTest::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        // Pointer ids 0 and 1 take turns, and the draw lists are built both while the button is
        // held and after it is released.
        Press(Left, i % 2);
        frame();
        Release(Left, i % 2);
        frame();
    }
    EXPECT_EQ(counter.Count(), 0);
    // 3 warm-up taps and 10 counted ones. Without this check, a loop whose taps never reached the
    // button could also report zero allocations.
    EXPECT_EQ(clicks, 13);
}

}  // namespace
