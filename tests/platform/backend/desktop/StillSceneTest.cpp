// A scene that stands still is shaded once and its picture shown again: the picture must be
// the one a full drawing gives, what turns in its place is shaded again over it, and anything
// that moves, or changes which parts the interface covers, brings the full drawing back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/StillScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/HeadlessFixture.h"
#include "TestWindow.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

TEST(BallOnScreenTest, BoundsWhatABallCanCoverAndRefusesOneBehindTheEye) {
    // 90 degrees high and wide, looking down +z from the origin (left-handed, as the engine).
    const glm::mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    PixelRect rect;
    ASSERT_TRUE(BallOnScreen(viewProjection, {0.0f, 0.0f, 10.0f}, 1.0f, 200, 200, rect));
    // Its near face, 9 away, spans 1/9 of the half-screen each way: 100 +- 11 pixels, a pixel more.
    EXPECT_NEAR(rect.left, 88, 1);
    EXPECT_NEAR(rect.right, 113, 1);
    EXPECT_NEAR(rect.bottom, 88, 1);
    EXPECT_NEAR(rect.top, 113, 1);
    ASSERT_TRUE(BallOnScreen(viewProjection, {9.0f, 0.0f, 10.0f}, 1.0f, 200, 200, rect));
    EXPECT_EQ(rect.right, 200) << "held to the drawable";
    ASSERT_TRUE(BallOnScreen(viewProjection, {40.0f, 0.0f, 10.0f}, 1.0f, 200, 200, rect));
    EXPECT_TRUE(rect.Empty()) << "off the screen: nothing to draw";
    EXPECT_FALSE(BallOnScreen(viewProjection, {0.0f, 0.0f, 0.5f}, 1.0f, 200, 200, rect)) << "around the eye";
    EXPECT_FALSE(BallOnScreen(viewProjection, {0.0f, 0.0f, -5.0f}, 1.0f, 200, 200, rect)) << "behind it";
}

// The verdicts over frames, on a queue of real renderers.
class StillVerdictTest : public RolvexTest::HeadlessFixture {
protected:
    StillVerdictTest() {
        auto material = std::make_shared<Material>("m");
        material->SetColor(MainColorProperty, {1.0f, 0.0f, 0.0f, 1.0f});
        for (int i = 0; i < 3; ++i) {
            GameObject* object = GameObject::Create("box");
            object->GetTransform().SetPosition({static_cast<float>(i * 3 - 3), 0.0f, 10.0f});
            boxes.push_back(object->AddComponent<MeshRenderer>(MeshShape::Box, material));
        }
        std::array<float, MeshShapeCount> radii{};
        radii.fill(1.0f);
        still.SetShapeRadii(radii);
    }
    StillVerdict Judge(std::uint64_t placement) {
        queue.Collect(Engine(), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
        return still.Judge(placement, queue, viewProjection, 200, 200);
    }
    const glm::mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    std::vector<MeshRenderer*> boxes;
    RenderQueue queue;
    StillScene still;
};

TEST_F(StillVerdictTest, KeptAfterAFewAlikeFramesThenShownWithWhatTurnedMendedAndDroppedWhenAnythingMoves) {
    for (int frame = 0; frame < StillScene::FramesBeforeKeeping; ++frame) EXPECT_EQ(Judge(1), StillVerdict::Draw);
    ASSERT_EQ(Judge(1), StillVerdict::DrawAndKeep);
    still.Kept(false, queue);
    EXPECT_EQ(Judge(1), StillVerdict::DrawAndKeep) << "a picture that could not be kept is asked for again";
    still.Kept(true, queue);
    ASSERT_EQ(Judge(1), StillVerdict::Show);
    EXPECT_TRUE(still.Mends().empty()) << "nothing changed";

    // One box turns in its place: shown, with its square shaded again, and nothing else.
    boxes[0]->GetTransform().SetEulerAngles({0.0f, 20.0f, 0.0f});
    ASSERT_EQ(Judge(1), StillVerdict::Show);
    PixelRect turned;
    ASSERT_TRUE(BallOnScreen(viewProjection, boxes[0]->GetTransform().Position(), 1.0f, 200, 200, turned));
    ASSERT_EQ(still.Mends().size(), 1u);
    EXPECT_EQ(still.Mends()[0].left, turned.left);
    EXPECT_EQ(still.Mends()[0].right, turned.right);
    EXPECT_LT(still.Mends()[0].right, 100) << "the box left of the middle only";
    // Two that turn apart are mended apart; squares that meet are joined.
    boxes[2]->GetTransform().SetEulerAngles({0.0f, 20.0f, 0.0f});
    ASSERT_EQ(Judge(1), StillVerdict::Show);
    ASSERT_EQ(still.Mends().size(), 2u);
    EXPECT_FALSE(still.Mends()[0].Meets(still.Mends()[1]));
    boxes[1]->GetTransform().SetLocalScale({2.2f, 2.2f, 2.2f});  // its ball now reaches into both
    ASSERT_EQ(Judge(1), StillVerdict::Show);
    ASSERT_EQ(still.Mends().size(), 1u) << "the middle box's square meets both";
    EXPECT_LE(still.Mends()[0].left, turned.left);
    EXPECT_GT(still.Mends()[0].right, 100);
    boxes[1]->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    boxes[2]->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    // Turned back as the picture has it, there is nothing to mend again.
    boxes[0]->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(Judge(1), StillVerdict::Show);
    EXPECT_TRUE(still.Mends().empty());

    // Too much to mend: all of it is shaded, and the picture is still good for the frames after.
    boxes[1]->GetTransform().SetLocalScale({12.0f, 12.0f, 12.0f});
    EXPECT_EQ(Judge(1), StillVerdict::Draw);
    boxes[1]->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Judge(1), StillVerdict::Show);

    // A new placement (something moved) drops the picture.
    EXPECT_EQ(Judge(2), StillVerdict::Draw);
    EXPECT_FALSE(still.Holding());
    for (int frame = 1; frame < StillScene::FramesBeforeKeeping; ++frame) EXPECT_EQ(Judge(2), StillVerdict::Draw);
    EXPECT_EQ(Judge(2), StillVerdict::DrawAndKeep);
    still.Forget();
    EXPECT_EQ(Judge(2), StillVerdict::Draw) << "forgotten: it must stand again";
}

constexpr int Width = 180, Height = 320;

// With a sky (GetParam), as the game has, or over the camera's clear colour.
class StillSceneTest : public RolvexTest::GlWindowTest, public ::testing::WithParamInterface<bool> {
public:  // the table of changes below reaches in
    void SetUp() override {
        DesktopConfig config = RolvexTest::TestWindowConfig(Width, Height);
        config.fixedStep = 1.0 / 60.0;
        // A screenshot keeps the frames in the renderer's own buffer, where the test reads them.
        config.screenshotFile = std::filesystem::temp_directory_path() / "rolvex-still-scene-test.png";
        OpenWindow(config);
        if (HasFatalFailure()) return;

        GameObject* eye = GameObject::Create("camera");
        eye->AddComponent<Camera>()->SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});
        eye->GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
        if (GetParam()) RenderSettings::SetSkyMaterial(std::make_shared<Material>("sky"));
        auto material = std::make_shared<Material>("red");
        material->SetColor(MainColorProperty, {0.9f, 0.2f, 0.1f, 1.0f});
        box_ = GameObject::Create("box");
        box_->AddComponent<MeshRenderer>(MeshShape::Box, material);
        other_ = GameObject::Create("other box");
        other_->GetTransform().SetPosition({-1.2f, 2.0f, 0.0f});
        // Small, so the two squares mended stay under the share that shades it all.
        other_->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        other_->AddComponent<MeshRenderer>(MeshShape::Box, material);

        GameObject* canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("panel", &canvas->GetTransform());
        panel_ = panel->AddComponent<RectTransform>();
        panel_->SetAnchoredPosition({0.0f, -500.0f});
        panel_->SetSizeDelta({800.0f, 500.0f});
        panel->AddComponent<Image>()->SetColor({0.2f, 0.8f, 0.3f, 1.0f});
    }
    void TearDown() override {
        RenderSettings::SetSkyMaterial(nullptr);
        CloseWindow();
        std::error_code ec;
        std::filesystem::remove(config_.screenshotFile, ec);
    }

    // One frame; its pixels.
    std::vector<std::uint8_t> Frame() {
        engine_->Step();
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(backend_->Renderer().ReadLastFrame(rgba, width, height));
        return rgba;
    }
    std::uint64_t Reused() const { return backend_->Renderer().ScenesReused(); }

    GameObject* box_ = nullptr;
    GameObject* other_ = nullptr;  // apart from the box, so two squares are mended at once
    RectTransform* panel_ = nullptr;
};

TEST_P(StillSceneTest, AStillSceneIsShownAsDrawnAndAnyChangeDrawsItAgain) {
    // The first frames draw it whole; it is kept once it has stood a few frames.
    std::vector<std::uint8_t> drawn;
    for (int frame = 0; frame <= StillScene::FramesBeforeKeeping; ++frame) drawn = Frame();
    ASSERT_EQ(Reused(), 0u);
    const std::vector<std::uint8_t> shown = Frame();
    EXPECT_EQ(Reused(), 1u);
    EXPECT_TRUE(shown == drawn) << "the kept picture is the drawn one, the interface over it included";

    // What changes, and whether the kept picture is mended (the box turns in its place) or the
    // whole scene shaded again.
    struct Change {
        const char* name;
        void (*apply)(StillSceneTest&);
        bool mended;
    };
    const Change changes[] = {
        {"the boxes turn",
         [](StillSceneTest& t) {
             t.box_->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
             t.other_->GetTransform().SetEulerAngles({20.0f, 0.0f, 0.0f});
         },
         true},
        {"the box grows", [](StillSceneTest& t) { t.box_->GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f}); }, true},
        {"the box moves", [](StillSceneTest& t) { t.box_->GetTransform().SetPosition({0.5f, 0.0f, 0.0f}); }, false},
        {"the camera moves", [](StillSceneTest&) { Camera::Main()->GetTransform().SetPosition({0.0f, 0.5f, -6.0f}); },
         false},
        {"the clear colour", [](StillSceneTest&) { Camera::Main()->SetClearColor({0.3f, 0.2f, 0.1f, 1.0f}); }, false},
        // Under the panel's old place the kept picture was never shaded.
        {"the panel moves", [](StillSceneTest& t) { t.panel_->SetAnchoredPosition({0.0f, 400.0f}); }, false},
        {"the box goes", [](StillSceneTest& t) { t.box_->SetActive(false); }, false},
    };
    std::vector<std::uint8_t> before = shown;
    for (const Change& change : changes) {
        // The sky hides the clear colour.
        if (GetParam() && std::string_view(change.name) == "the clear colour") continue;
        change.apply(*this);
        const std::uint64_t reused = Reused(), mended = backend_->Renderer().ScenesMended();
        const std::vector<std::uint8_t> changed = Frame();
        EXPECT_EQ(Reused(), reused + (change.mended ? 1 : 0)) << change.name;
        EXPECT_EQ(backend_->Renderer().ScenesMended(), mended + (change.mended ? 1 : 0)) << change.name;
        EXPECT_FALSE(changed == before) << change.name << ": the frame shows it";
        // The same frame shaded whole, for reference.
        backend_->SetKeepsStillScenes(false);
        const std::vector<std::uint8_t> whole = Frame();
        backend_->SetKeepsStillScenes(true);
        EXPECT_TRUE(changed == whole) << change.name << ": as the whole scene shaded";
        // Standing again, it is kept again, as a full drawing shows it.
        for (int frame = 0; frame < StillScene::FramesBeforeKeeping; ++frame) Frame();
        const std::uint64_t reusedAgain = Reused();
        const std::vector<std::uint8_t> kept = Frame();
        EXPECT_EQ(Reused(), reusedAgain + 1) << change.name;
        EXPECT_TRUE(kept == whole) << change.name;
        before = kept;
    }
}

INSTANTIATE_TEST_SUITE_P(SkyOrClearColour, StillSceneTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Sky" : "ClearColour"; });

}  // namespace
