// Rectangles in screen pixels (origin bottom left, y up) from anchors, pivots,
// offsets, sizes, parents and the canvas scale.

#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"

using namespace Nuvra::Platform;
using RolvexTest::RectLayout;

namespace {

// Checks the path from layout settings to screen pixels: the canvas derives a scale from screen
// size and mode, and each RectTransform resolves its anchors, pivot, position and size inside its
// parent's rectangle. Positions and sizes are given in reference units of a 1080x1920 canvas,
// while expected rectangles are in pixels. Most of the arithmetic therefore works in units first
// and multiplies by the scale at the end. The tests change the screen or a transform and query
// again, so results have to follow the current state. The tolerance of a thousandth of a pixel
// absorbs rounding from scales such as 2/3.
void ExpectRect(const UiRect& actual, const UiRect& expected, const char* what) {
    constexpr float eps = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.width, expected.width, eps) << what;
    EXPECT_NEAR(actual.height, expected.height, eps) << what;
}

class LayoutTest : public RolvexTest::UiFixture {};

// The match value matters only to MatchWidthOrHeight; the Fit and Fill rows leave it at 0.
struct ScaleCase {
    const char* name;
    int width, height;
    CanvasScaleMode mode;
    float match;
    float scale;
};

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    // Each row compares the width ratio with the height ratio. For 1920x1080 these are 1920 / 1080
    // = 1.778 and 1080 / 1920 = 0.5625: Fit takes the smaller and Fill the larger. Halfway
    // matching multiplies their square roots, which gives exactly 1, where a plain average would
    // give about 1.17.
    const ScaleCase cases[] = {
        {"portrait phone, fit", 540, 960, CanvasScaleMode::Fit, 0.0f, 0.5f},
        {"larger phone, fit", 720, 1280, CanvasScaleMode::Fit, 0.0f, 720.0f / 1080.0f},
        {"taller phone fits by width", 1080, 2400, CanvasScaleMode::Fit, 0.0f, 1.0f},
        {"landscape fits by height", 1920, 1080, CanvasScaleMode::Fit, 0.0f, 1080.0f / 1920.0f},
        {"landscape fills by width", 1920, 1080, CanvasScaleMode::Fill, 0.0f, 1920.0f / 1080.0f},
        {"landscape matching width", 1920, 1080, CanvasScaleMode::MatchWidthOrHeight, 0.0f, 1920.0f / 1080.0f},
        {"landscape matching height", 1920, 1080, CanvasScaleMode::MatchWidthOrHeight, 1.0f, 1080.0f / 1920.0f},
        {"landscape half way is geometric", 1920, 1080, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},
    };
    // One canvas serves all rows, so its scale must follow every change of screen size, mode and
    // match value.
    Canvas* canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->SetScaleMode(c.mode);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.name;
        // The canvas grows in units where the screen's shape differs from the reference: 1920x1080
        // fitted at 0.5625 is about 3413 x 1920 units, which covers the screen again once scaled.
        EXPECT_NEAR(canvas->Size().x * c.scale, static_cast<float>(c.width), 1e-2f) << c.name << ": covers the screen";
        EXPECT_NEAR(canvas->Size().y * c.scale, static_cast<float>(c.height), 1e-2f) << c.name;
    }
}

// An empty layout stands for the helper's defaults, which the centred rows show to be a 100 x 100
// unit square in the middle of its parent.
struct LayoutCase {
    const char* name;
    int width, height;
    RectLayout layout;
    UiRect expected;
};

// Size is added to the span between the anchors, so a stretched element with size (-40, -100) is
// 1080 - 40 = 1040 by 1920 - 100 = 1820 units, or 520 x 910 pixels at scale 0.5. With both anchors
// on one point the span is zero and size is the whole extent. The position moves the pivot away
// from the anchors: at the top right corner, x is 1080 - 10 - 200 = 870 units, or 435 pixels.
TEST_F(LayoutTest, AnchorsPivotsOffsetsAndSizesPlaceTheRectangle) {
    // Reference 1080x1920 fitted to the screen.
    // clang-format off
    const LayoutCase cases[] = {
        {"centred", 540, 960, {}, {245.0f, 455.0f, 50.0f, 50.0f}},
        {"centred, larger screen", 720, 1280, {},
         {360.0f - 100.0f / 3.0f, 640.0f - 100.0f / 3.0f, 200.0f / 3.0f, 200.0f / 3.0f}},
        {"stretched with insets", 540, 960, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}},
         {10.0f, 25.0f, 520.0f, 910.0f}},
        {"stretched, off centre", 540, 960, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 10}, {0, 0}},
         {10.0f, 5.0f, 540.0f, 960.0f}},
        {"bottom-left corner", 540, 960, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}},
         {5.0f, 10.0f, 100.0f, 50.0f}},
        {"top-right corner", 540, 960, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
         {435.0f, 900.0f, 100.0f, 50.0f}},
        {"top-right corner, landscape", 1920, 1080, {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}},
         {1920.0f - 210.0f * 0.5625f, 1080.0f - 120.0f * 0.5625f, 112.5f, 56.25f}},
        {"pivot at the top left of a centred anchor", 540, 960, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}},
         {270.0f, 430.0f, 100.0f, 50.0f}},
        {"bottom bar stretched across", 540, 960, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-20, 120}},
         {5.0f, 20.0f, 530.0f, 60.0f}},
    };
    // clang-format on
    Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        GameObject* element = MakeElement(c.name, *canvas, c.layout);
        ExpectRect(element->GetComponent<RectTransform>()->ScreenRect(), c.expected, c.name);
        // Removed at once, not at the end of a frame, so each row is measured with its element
        // alone on the canvas.
        GameObject::DestroyImmediate(element);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    Canvas* canvas = MakeCanvas();
    // The bottom half of the canvas, inset by 40 units: 40..1040 by 40..920.
    GameObject* panel = MakeElement("panel", *canvas, {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
    // An object without a RectTransform spans its parent.
    GameObject* holder = GameObject::Create("holder", &panel->GetTransform());
    // Pinned to the holder, which has no rectangle of its own, so the corner lands right only if
    // the holder passes on the panel's: right edge 520, top 460, less 50 x 25 pixels.
    const auto* corner =
        MakeElement("corner", *holder, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}})->GetComponent<RectTransform>();
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {20.0f, 20.0f, 500.0f, 440.0f}, "panel");
    ExpectRect(corner->ScreenRect(), {470.0f, 435.0f, 50.0f, 25.0f}, "pinned to the panel's top right");

    // Doubling the panel about its pivot (its centre, 540,480 in units) doubles what is inside.
    panel->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), {-230.0f, -200.0f, 1000.0f, 880.0f}, "scaled panel");
    // Distances from the panel's centre at (270, 240) pixels double: 470 - 270 = 200 becomes 400,
    // so x is 670, and 435 - 240 = 195 becomes 390, so y is 630.
    ExpectRect(corner->ScreenRect(), {670.0f, 630.0f, 100.0f, 50.0f}, "child of a scaled panel");
    // A mirrored child still reports a rectangle with its corner at the bottom left.
    panel->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Mirroring about x = 270 turns the span 470..520 into 70..20. The reported x must be the
    // smaller end, 20, and the width stays positive.
    holder->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    ExpectRect(corner->ScreenRect(), {20.0f, 435.0f, 50.0f, 25.0f}, "mirrored about the holder's centre");
}

TEST_F(LayoutTest, ElementsOutsideACanvasLayOutOnTheScreenAtOnePixelPerUnit) {
    // Without a canvas there is no scale, so the default 100 units are 100 pixels, centred on the
    // 540x960 screen: 270 - 50 = 220 and 480 - 50 = 430.
    const auto* loose = GameObject::Create("loose")->AddComponent<RectTransform>();
    ExpectRect(loose->ScreenRect(), {220.0f, 430.0f, 100.0f, 100.0f}, "centred on the screen");
}

}  // namespace
