// Screens built from the shipped layout: the tree, the hand-off to the
// screen's own component before anything wakes, the tagged tweens, and where
// the elements land on phones and on a landscape window.

#include "scenes/UiBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/HeadlessFixture.h"

namespace Nuvra::Games::Rolvex {
namespace {

using namespace Nuvra::Platform;
using Nuvra::UI::NuvraButton;
using Nuvra::UI::TweenerAnimator;
using Nuvra::UI::TweenerTags;

// The layout is parsed on the first call and kept for the whole test process, so all tests read
// the same definitions. A load failure is therefore recorded only in the test that called first;
// after that, later tests see an empty set and fail in Build on the missing screen's name.
const ScreenDefs& Shipped() {
    static const ScreenDefs defs = [] {
        auto result = LoadScreenDefs(ROLVEX_ASSETS "/screens.json", ScreenContracts());
        EXPECT_TRUE(result.Ok()) << result.Error();
        return result.Ok() ? result.Value() : ScreenDefs{};
    }();
    return defs;
}

// Screens built in one test share a canvas, created by the first Build and null until then. The
// screen size is global state: the constructor sets a portrait size before anything is laid out,
// and the destructor puts the defaults back so that the next test doesn't inherit it.
class UiBuilderTest : public RolvexTest::HeadlessFixture {
protected:
    UiBuilderTest() { Screen::SetSize(1080, 1920); }
    ~UiBuilderTest() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }

    // Builds one shipped screen under the shared canvas and passes the setup on to the builder. An
    // unknown name records a failure and returns null, so callers that use the result directly
    // rely on the name being in the layout.
    GameObject* Build(std::string_view name, const ScreenSetup& setup = {}) {
        const ScreenDef* screen = Shipped().Find(name);
        EXPECT_NE(screen, nullptr) << name;
        if (screen == nullptr) return nullptr;
        if (canvas_ == nullptr) canvas_ = UiBuilder::CreateScreensCanvas(Shipped());
        return UiBuilder::BuildScreen(*screen, canvas_->GetTransform(), setup);
    }

    GameObject* canvas_ = nullptr;
};

// The component a screen adds in its setup: records whether it woke after the tree was complete.
class Probe : public Behaviour {
public:
    // Stays false both when Awake never ran and when it ran before the animator was attached, so
    // one check covers both cases.
    bool sawAnimator = false;

protected:
    void Awake() override { sawAnimator = GetComponent<TweenerAnimator>() != nullptr; }
};

// The setup callback runs while the root is still inactive, so a component added there wakes only
// when the finished screen is activated, before Build returns.
TEST_F(UiBuilderTest, SetupSeesTheWholeTreeAsleepAndFindsElementsByName) {
    bool called = false;
    Probe* probe = nullptr;
    GameObject* root = Build("PanelGameOver", [&](GameObject& screenRoot, const UiTree& tree) {
        called = true;
        EXPECT_FALSE(screenRoot.ActiveInHierarchy()) << "nothing wakes before the screen's component is on";
        EXPECT_EQ(tree.Root(), &screenRoot);
        EXPECT_NE(tree.Get<NuvraButton>("MainMenuButton"), nullptr);
        EXPECT_NE(tree.Get<Button>("MainMenuButton"), nullptr);
        EXPECT_NE(tree.Get<Text>("RewardGemText"), nullptr);
        EXPECT_NE(tree.Find("RewardButton"), nullptr) << "inactive elements are found too";
        EXPECT_EQ(tree.Get<Image>("Score"), nullptr) << "a text element has no image";
        EXPECT_EQ(tree.Find("NoSuchElement"), nullptr);
        probe = screenRoot.AddComponent<Probe>();
    });
    // Stops here if the setup was never called, since the probe would still be null when it is
    // read below.
    ASSERT_TRUE(called);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().Parent(), &canvas_->GetTransform());
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_TRUE(probe->sawAnimator);
    const NuvraButton* reward = root->GetComponentInChildren<NuvraButton>(true);
    ASSERT_NE(reward, nullptr);
    // A tree that was never filled has no root to search, and a lookup in it must give null as for
    // an unknown name.
    UiTree none;
    EXPECT_EQ(none.Find("Score"), nullptr);
}

// Each entry of a table finds its element in the shipped screen and the part its member wants.
template <typename Layout>
void ExpectEveryEntryBinds(const ScreenBinding<Layout>& binding, const UiTree& tree) {
    // An optional element may be absent, but one that is present must still bind. The ASSERT
    // leaves only this helper: the rest of this table is skipped, while the caller goes on to the
    // next screen.
    for (const ElementBinding<Layout>& element : binding.Elements) {
        GameObject* object = tree.Find(element.Name);
        if (element.Optional && object == nullptr) continue;
        ASSERT_NE(object, nullptr) << binding.Screen << "." << element.Name;
        // A fresh layout for each entry, so no entry can lean on what an earlier one filled in.
        Layout layout{};
        // An entry without a bind function only requires that its element exists.
        if (element.Bind != nullptr) {
            EXPECT_TRUE(element.Bind(layout, *object)) << binding.Screen << "." << element.Name;
        }
    }
}

TEST_F(UiBuilderTest, EveryScreensTableBindsItsElements) {
    // Generic because each binding has its own layout type. The flag catches a setup that never
    // ran, which would otherwise pass without a single entry checked.
    const auto check = [this](const auto& binding) {
        bool built = false;
        Build(binding.Screen, [&](GameObject&, const UiTree& tree) {
            built = true;
            ExpectEveryEntryBinds(binding, tree);
        });
        EXPECT_TRUE(built) << binding.Screen;
    };
    check(PanelMainMenuBinding());
    check(PanelGameBinding());
    check(PanelGameOverBinding());
    check(PanelPauseBinding());
    check(PanelSettingsBinding());
    check(PanelShopBinding());
    check(PanelRateUsBinding());
    check(SplashBinding());
}

// Members inside members, one element into two members, and a missing optional element left null.
TEST_F(UiBuilderTest, BindingFillsThePartsByTheirTables) {
    Build("PanelMainMenu", [](GameObject&, const UiTree& tree) {
        const PanelMainMenuLayout menu = tree.Bind(PanelMainMenuBinding());
        EXPECT_EQ(menu.Panel.StartGame, tree.Get<NuvraButton>("StartButton"));
        EXPECT_EQ(menu.Panel.CanBuyCallToAction, tree.Find("ShopCanBuy"));
        EXPECT_EQ(menu.BestScore, tree.Get<Text>("BestScore"));
        EXPECT_EQ(menu.Daily.Active, tree.Find("DailyAvailable"));
        // The same element name feeds two members: the object itself above, and its button
        // component here.
        EXPECT_EQ(menu.Daily.ActiveButton, tree.Get<NuvraButton>("DailyAvailable"));
        EXPECT_EQ(menu.Daily.TimeText, tree.Get<Text>("DailyTime"));
    });
    Build("PanelSettings", [](GameObject&, const UiTree& tree) {
        // Stands in for the tree's own lookup and hides one name, which imitates a layout without
        // that element.
        const auto withoutMusic = [&tree](std::string_view name) {
            return name == "MusicButton" ? nullptr : tree.Find(name);
        };
        const PanelSettingsParts settings = BindScreen(PanelSettingsBinding(), withoutMusic);
        EXPECT_EQ(settings.Music, nullptr);
        // Entries bind by name and independently, so the icon is still found though its button is
        // hidden.
        EXPECT_EQ(settings.MusicIcon, tree.Get<Image>("MusicIcon"));
        // Checked before the comparison, because two nulls would compare equal.
        EXPECT_NE(settings.Sound, nullptr);
        EXPECT_EQ(settings.Sound, tree.Get<NuvraButton>("SoundButton"));
        EXPECT_TRUE(settings.SoundOnSprite.empty()) << "what no table binds keeps its default";
    });
}

TEST_F(UiBuilderTest, ElementsCarryTheirDesignedValues) {
    GameObject* root = Build("PanelGame");
    const auto* score = root->GetComponentInChildren<Text>();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetGameObject().Name(), "Score");
    EXPECT_EQ(score->Face(), FontFace::Display);
    EXPECT_GT(score->Outline().width, 0.0f);
    EXPECT_FALSE(score->RaycastTarget()) << "taps pass through the score to the lane halves";
    std::vector<NuvraButton*> buttons;
    root->GetComponentsInChildren<NuvraButton>(buttons);
    std::vector<NuvraButton*> taps;
    // Every button except pause must be a lane half, so another button added to this screen
    // changes the count expected below.
    for (NuvraButton* button : buttons) {
        if (button->GetGameObject().Name() != "PauseButton") taps.push_back(button);
    }
    ASSERT_EQ(taps.size(), 2u);
    for (const NuvraButton* tap : taps) {
        const Image* image = tap->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        // Zero alpha hides the image, but it must stay a raycast target or the lane half would
        // receive no taps.
        EXPECT_FLOAT_EQ(image->Color().w, 0.0f) << "invisible";
        EXPECT_TRUE(image->RaycastTarget());
        EXPECT_EQ(tap->Button()->TargetGraphic(), image);
    }
    std::vector<Image*> images;
    root->GetComponentsInChildren<Image>(images);
    bool gem = false;
    for (const Image* image : images) gem = gem || image->Sprite() == "gem";
    EXPECT_TRUE(gem);
}

TEST_F(UiBuilderTest, OpenAndCloseTweensAreGroupedByTag) {
    GameObject* root = Build("PanelSettings");
    auto* animator = root->GetComponent<TweenerAnimator>();
    ASSERT_NE(animator, nullptr);
    const ScreenDef& def = *Shipped().Find("PanelSettings");
    EXPECT_EQ(animator->GetTweenerList(TweenerTags::PANEL_OPEN)->size(), def.Open.size());
    EXPECT_EQ(animator->GetTweenerList(TweenerTags::PANEL_CLOSE)->size(), def.Close.size());

    auto* group = root->GetComponent<CanvasGroup>();
    // The window is the first child of the root's first child, so this path depends on the nesting
    // in the layout.
    Transform& window = root->GetTransform().GetChild(0)->GetChild(0)->GetGameObject().GetTransform();
    Frames(1);
    animator->Play(TweenerTags::PANEL_OPEN);
    // Read with no frame in between: Play must apply the starting values at once, or the finished
    // panel would flash before it opens.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_LT(window.LocalScale().x, 1.0f) << "scales up from smaller";
    // Thirty frames must outlast the opening tweens; a longer opening in the layout needs a larger
    // number here.
    Frames(30);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(window.LocalScale().x, 1.0f);
}

// Every element of every screen lies inside the screen, and inside the
// centred 1080x1920 area on a landscape window; the in-game band stays compact.
TEST_F(UiBuilderTest, ScreensFitTheScreenAndLetterboxOnLandscape) {
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1920, 1080}}) {
        Screen::SetSize(w, h);
        // The smaller ratio wins, so the whole design fits. At 1920x1080 that is min(1.78, 0.5625)
        // = 0.5625, giving an area 607.5 wide and 1080 high that starts at x = 656.25.
        const float scale = std::min(w / 1080.0f, h / 1920.0f);
        const UiRect area{(w - 1080.0f * scale) / 2, (h - 1920.0f * scale) / 2, 1080.0f * scale, 1920.0f * scale};
        for (std::string_view name : ScreenNames()) {
            GameObject* root = Build(name);
            std::vector<RectTransform*> rects;
            // Inactive elements are included, so parts hidden at first must fit as well.
            root->GetComponentsInChildren<RectTransform>(rects, true);
            for (const RectTransform* rect : rects) {
                const std::string& element = rect->GetGameObject().Name();
                const UiRect r = rect->ScreenRect();
                // Backgrounds, dims and the lane halves span the whole window.
                const bool full = rect->AnchorMin() != rect->AnchorMax();
                const UiRect bounds = full ? UiRect{0, 0, float(w), float(h)} : area;
                // Half a pixel absorbs rounding, as scaled edges can fall between pixels.
                const float slack = 0.5f;
                EXPECT_TRUE(r.x >= bounds.x - slack && r.y >= bounds.y - slack &&
                            r.x + r.width <= bounds.x + bounds.width + slack &&
                            r.y + r.height <= bounds.y + bounds.height + slack)
                    << name << "." << element << " at " << w << "x" << h << ": " << r.x << "," << r.y << " "
                    << r.width << "x" << r.height;
            }
            // Removed at once, so screens don't pile up on the shared canvas across names and
            // sizes.
            GameObject::DestroyImmediate(root);
        }
    }
    // At this size the scale is 1, so design units equal pixels in the limits below. Y grows
    // upwards: the hint's top must stay at or below 480, and the score band must start at 1689.6
    // or higher.
    Screen::SetSize(1080, 1920);
    GameObject* game = Build("PanelGame");
    std::vector<Text*> texts;
    game->GetComponentsInChildren<Text>(texts);
    ASSERT_FALSE(texts.empty());
    const Nuvra::Platform::Transform* content = game->GetTransform().Find("Content");
    const Nuvra::Platform::Transform* hint = content != nullptr ? content->Find("LaneHint") : nullptr;
    ASSERT_NE(hint, nullptr);
    const GameObject* pause = nullptr;
    for (const Text* text : texts) {
        const UiRect r = text->GetComponent<RectTransform>()->ScreenRect();
        // The first runs' lesson stays under the hero, over the lane already run.
        if (text->GetTransform().IsChildOf(*hint)) {
            EXPECT_LE(r.y + r.height, 1920.0f * 0.25f) << text->GetGameObject().Name() << " reaches the hero's lane";
            continue;
        }
        // The pause button's icon sits below the gem count, at the outer edge.
        const bool onPause = text->GetTransform().Parent()->GetGameObject().Name() == "PauseButton";
        // The button is reached through its text child, so a pause button without a text would
        // leave this null and fail the check after the loop.
        if (onPause) pause = &text->GetTransform().Parent()->GetGameObject();
        if (onPause) continue;
        EXPECT_GE(r.y, 1920.0f * 0.88f) << text->GetGameObject().Name() << " reaches into the lane";
    }
    ASSERT_NE(pause, nullptr);
    const UiRect button = pause->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(button.x, 1080.0f * 0.8f) << "the pause button keeps to the edge, off the lanes";
    EXPECT_GE(button.y, 1920.0f * 0.8f);
    EXPECT_GE(button.height, 96.0f) << "48 px at 540 wide";
}

// The definitions hold no screens at all: the canvas needs only the reference size and sort order,
// and takes its name from the argument.
TEST_F(UiBuilderTest, ScreensCanvasUsesTheLayoutsReference) {
    ScreenDefs defs;
    defs.ReferenceResolution = {720.0f, 1280.0f};
    defs.SortOrder = 7;
    GameObject* root = UiBuilder::CreateScreensCanvas(defs, "Screens");
    const auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(root->Name(), "Screens");
    EXPECT_EQ(canvas->ReferenceResolution(), glm::vec2(720.0f, 1280.0f));
    EXPECT_EQ(canvas->SortOrder(), 7);
    // Fit is the mode behind the letterboxing expected above, where the smaller ratio sets the
    // scale.
    EXPECT_EQ(canvas->ScaleMode(), CanvasScaleMode::Fit);
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
