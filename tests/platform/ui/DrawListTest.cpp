// The canvas's draw list: hierarchy order, colours with tints and group alphas,
// text runs, what is left out, and the order of canvases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

using namespace Nuvra::Platform;
using RolvexTest::RectLayout;

namespace {

// Builds small canvases, asks each for its draw list and checks the items that come out.
// BuildDrawList walks the hierarchy, leaves out what cannot be seen, and resolves colours, tints
// and group alphas into final values, while the components keep their own settings. Names reduces
// a list to object names so that order and omissions compare in one line, and ExpectColor compares
// the computed colours with a small tolerance. The expected pixel values rest on a canvas scale of
// 0.5, so one unit is half a pixel. A list describes the moment it was built, so the tests build
// again after a change.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(item.graphic->GetGameObject().Name());
    return names;
}

void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << ", component " << i;
}

class DrawListTest : public RolvexTest::UiFixture {};

TEST_F(DrawListTest, ItemsComeBackToFrontInHierarchyOrder) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("back", *canvas);
    MakeImage("back child", *back);
    // A text between images shows that both kinds share one order and are not grouped by type.
    MakeElement("middle", *canvas)->AddComponent<Text>()->SetContent("hi");
    Image* front = MakeImage("front", *canvas);

    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(canvas->BuildDrawList()), (Names_{"back", "back child", "middle", "front"}));
    // Moving the last sibling to index 0 puts it behind everything else. "back child" still
    // follows "back", because a parent is drawn before its children and a subtree stays together.
    front->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(Names(canvas->BuildDrawList()), (Names_{"front", "back", "back child", "middle"}));
}

TEST_F(DrawListTest, ColourIsTintedClampedAndFadedByEveryGroupAbove) {
    Canvas* canvas = MakeCanvas();
    // A group on the canvas object itself counts too, so everything below starts at half alpha.
    canvas->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* panel = MakeImage("panel", *canvas);
    panel->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->SetColor({1.0f, 0.5f, 0.25f, 0.8f});
    panel->SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    Image* loud = MakeImage("loud", *panel);
    loud->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(2.0f);  // clamped to 1
    loud->SetColor({2.0f, -1.0f, 0.5f, 1.0f});
    Image* ignored = MakeImage("disabled group", *panel);
    auto* off = ignored->GetGameObject().AddComponent<CanvasGroup>();
    // An enabled group at alpha 0 would drop this image from the list, so its presence shows that
    // the disabled group is skipped.
    off->SetAlpha(0.0f);
    off->SetEnabled(false);
    Image* hidden = MakeImage("transparent", *panel);
    hidden->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);

    const std::vector<UiDrawItem>& items = canvas->BuildDrawList();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"panel", "loud", "disabled group"}))
        << "fully transparent items are left out";
    // Red is 1.0 x 0.5 = 0.5 from the tint, and alpha is 0.8 x 0.5 x 0.5 = 0.2 from the image's
    // own alpha and the two groups.
    ExpectColor(items[0].color, {0.5f, 0.5f, 0.25f, 0.2f}, "colour x tint, alpha x 0.5 x 0.5");
    // Red 2.0 becomes 1 and green -1.0 becomes 0. The image's own group counts as 1, not 2, so
    // alpha stays at 0.5 x 0.5 = 0.25.
    ExpectColor(items[1].color, {1.0f, 0.0f, 0.5f, 0.25f}, "clamped colour under both groups");
    // Red stays at 1 although the parent's tint would halve it: group alphas pass down to
    // children, tints do not.
    ExpectColor(items[2].color, {1.0f, 1.0f, 1.0f, 0.25f}, "a disabled group changes nothing");
    EXPECT_EQ(panel->Color(), Color(1.0f, 0.5f, 0.25f, 0.8f)) << "the graphic's own colour is kept";
}

TEST_F(DrawListTest, InactiveObjectsDisabledGraphicsAndEmptyTextsAreLeftOut) {
    Canvas* canvas = MakeCanvas();
    Image* inactive = MakeImage("inactive", *canvas);
    MakeImage("under inactive", *inactive);
    // Deactivating an object removes its whole subtree, unlike disabling a graphic further down.
    inactive->GetGameObject().SetActive(false);
    Image* disabled = MakeImage("disabled", *canvas);
    disabled->SetEnabled(false);
    MakeImage("under disabled", *disabled);
    MakeElement("empty text", *canvas)->AddComponent<Text>();

    EXPECT_EQ(Names(canvas->BuildDrawList()), (std::vector<std::string>{"under disabled"}))
        << "a disabled graphic hides itself, not its children";
    canvas->SetEnabled(false);
    EXPECT_TRUE(canvas->BuildDrawList().empty()) << "a disabled canvas draws nothing";
}

TEST_F(DrawListTest, ImagesAndTextsCarryWhatTheRendererNeeds) {
    Canvas* canvas = MakeCanvas();
    // Anchored to the bottom left corner, so the expected rectangle is simply position and size
    // times the canvas scale: (10, 20) and 200 x 100 units give (5, 10) and 100 x 50 pixels.
    Image* gem = MakeImage("gem", *canvas, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}});
    gem->SetSprite("gem_icon");
    MakeImage("plain", *canvas);
    GameObject* label = MakeElement("label", *canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}});
    auto* text = label->AddComponent<Text>();
    text->SetContent("Score 42");
    text->SetFontSize(40);
    text->SetAlignment(HorizontalAlign::Right, VerticalAlign::Bottom);
    text->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    // Scaled on y only, so the expected font size of 40 x 0.5 x 1.5 = 30 pixels shows that text
    // follows the vertical scale.
    label->GetTransform().SetLocalScale({1.0f, 1.5f, 1.0f});

    const std::vector<UiDrawItem>& items = canvas->BuildDrawList();
    // Must stop the test on a mismatch, because the checks below index into the list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Image);
    EXPECT_EQ(items[0].sprite, "gem_icon");
    EXPECT_EQ(items[0].rect, (UiRect{5.0f, 10.0f, 100.0f, 50.0f}));
    EXPECT_TRUE(items[1].sprite.empty()) << "a plain rectangle";
    const UiDrawItem& run = items[2];
    EXPECT_EQ(run.kind, UiDrawKind::Text);
    EXPECT_EQ(run.text, "Score 42");
    EXPECT_FLOAT_EQ(run.fontSize, 40.0f * 0.5f * 1.5f) << "reference pixels times canvas and local scale";
    EXPECT_EQ(run.horizontal, HorizontalAlign::Right);
    EXPECT_EQ(run.vertical, VerticalAlign::Bottom);
    ExpectColor(run.color, {0.2f, 0.4f, 0.6f, 1.0f}, "text colour");
    EXPECT_EQ(run.rect, label->GetComponent<RectTransform>()->ScreenRect()) << "drawing and queries agree";
}

TEST_F(DrawListTest, LooksCarryTheGroupAlphaAndTheBottomTakesTheTint) {
    Canvas* canvas = MakeCanvas();
    canvas->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* panel = MakeImage("panel", *canvas);
    panel->SetColor({1.0f, 0.8f, 0.6f, 1.0f});
    panel->SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    // The bottom tint multiplies on top of the ordinary tint. Blue 2.0 is there to overflow: 0.6 x
    // 1.0 x 2.0 = 1.2, which must come out as 1.
    panel->SetBottomTint({0.5f, 0.5f, 2.0f, 1.0f});
    panel->SetCornerRadius(24.0f);
    panel->SetBorder({0.0f, 2.0f, 0.0f, 0.8f}, 6.0f);
    panel->SetShadow({{0.0f, 0.0f, 0.0f, 0.4f}, 12.0f, {0.0f, -8.0f}});
    panel->SetPreserveAspect(true);
    GameObject* label = MakeElement("label", *canvas);
    // A negative scale mirrors the text but must not give a negative size: 0.5 x 3 = 1.5 pixels
    // per unit.
    label->GetTransform().SetLocalScale({1.0f, -3.0f, 1.0f});
    auto* text = label->AddComponent<Text>();
    text->SetContent("Best\n42");
    text->SetFace(FontFace::Display);
    text->SetWrap(true);
    text->SetLineSpacing(1.25f);
    text->SetOutline({{0.1f, 0.2f, 0.3f, 1.0f}, 4.0f});
    // Alpha 1.5 shows the order of the steps: clamped first and then faded it gives 1 x 0.5 = 0.5,
    // while fading first would leave 0.75.
    text->SetShadow({{0.0f, 0.0f, 0.0f, 1.5f}, {3.0f, -3.0f}});

    const std::vector<UiDrawItem>& items = canvas->BuildDrawList();
    ASSERT_EQ(items.size(), 2u);
    const UiDrawItem& image = items[0];
    EXPECT_FLOAT_EQ(image.unitScale, 0.5f) << "one unit is half a pixel at 540x960";
    EXPECT_TRUE(image.preserveAspect);
    // Lengths such as radius, border width, softness and offsets stay in units; unitScale travels
    // beside them for the conversion to pixels.
    EXPECT_FLOAT_EQ(image.cornerRadius, 24.0f);
    EXPECT_FLOAT_EQ(image.borderWidth, 6.0f);
    ExpectColor(image.color, {0.5f, 0.8f, 0.6f, 0.5f}, "top: colour x tint");
    // Red is 1.0 x 0.5 x 0.5 = 0.25 and green 0.8 x 1.0 x 0.5 = 0.4; alpha comes from the group
    // alone.
    ExpectColor(image.bottomColor, {0.25f, 0.4f, 1.0f, 0.5f}, "bottom: colour x tint x bottom tint, clamped");
    ExpectColor(image.borderColor, {0.0f, 1.0f, 0.0f, 0.4f}, "border: clamped, under the group");
    ExpectColor(image.imageShadow.color, {0.0f, 0.0f, 0.0f, 0.2f}, "image shadow under the group");
    EXPECT_FLOAT_EQ(image.imageShadow.softness, 12.0f);
    EXPECT_EQ(image.imageShadow.offset, glm::vec2(0.0f, -8.0f));

    const UiDrawItem& run = items[1];
    EXPECT_FLOAT_EQ(run.unitScale, 1.5f) << "the local scale's size, whatever its sign";
    EXPECT_EQ(run.face, FontFace::Display);
    EXPECT_TRUE(run.wrap);
    EXPECT_FLOAT_EQ(run.lineSpacing, 1.25f);
    EXPECT_FLOAT_EQ(run.outline.width, 4.0f);
    ExpectColor(run.outline.color, {0.1f, 0.2f, 0.3f, 0.5f}, "outline under the group");
    ExpectColor(run.shadow.color, {0.0f, 0.0f, 0.0f, 0.5f}, "shadow clamped, under the group");
    EXPECT_EQ(run.shadow.offset, glm::vec2(3.0f, -3.0f));
}

TEST_F(DrawListTest, CanvasesDrawBySortOrderAndNestedCanvasesBelongToTheirParent) {
    Canvas* popup = MakeCanvas("popup", 5);
    Canvas* game = MakeCanvas("game", 0);
    Canvas* toast = MakeCanvas("toast", 5);
    GameObject* nested = MakeElement("nested", *game);
    // The high sort order would put this canvas last if it counted on its own. Nested under
    // another canvas it is not listed at all, and its image appears in the parent's draw list
    // instead.
    nested->AddComponent<Canvas>()->SetSortOrder(100);
    MakeImage("nested image", *nested);

    const std::vector<Canvas*>& canvases = Canvas::ActiveCanvases();
    // "popup" and "toast" share sort order 5, so only the order in which they were enabled decides
    // between them; "game" comes first with 0 although it was made second.
    EXPECT_EQ(canvases, (std::vector<Canvas*>{game, popup, toast})) << "ties keep the order they were enabled in";
    EXPECT_EQ(Names(game->BuildDrawList()), (std::vector<std::string>{"nested image"}));

    // Deactivating the object is enough to take its canvas out of the active list.
    popup->GetGameObject().SetActive(false);
    EXPECT_EQ(Canvas::ActiveCanvases(), (std::vector<Canvas*>{game, toast}));
}

}  // namespace
