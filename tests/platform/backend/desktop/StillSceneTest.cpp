// A scene that stands still is shaded once and its picture shown again: the picture must be
// the one a full drawing gives, and anything that changes what the scene shows, or which
// parts of it the interface covers, must bring the full drawing back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

constexpr int Width = 180, Height = 320;

class StillSceneTest : public ::testing::Test {
public:  // the table of changes below reaches in
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::SetEcho(false);
        config_.width = Width;
        config_.height = Height;
        config_.assetsFolder = ROLVEX_ASSETS;
        config_.uncapped = true;
        config_.fixedStep = 1.0 / 60.0;
        // A screenshot keeps the frames in the renderer's own buffer, where the test reads them.
        config_.screenshotFile = std::filesystem::temp_directory_path() / "rolvex-still-scene-test.png";
        backend_ = std::make_unique<DesktopBackend>(config_);
        engine_ = std::make_unique<Engine>(*backend_);
        ASSERT_TRUE(backend_->Init(*engine_));

        GameObject* eye = GameObject::Create("camera");
        eye->AddComponent<Camera>()->SetClearColor({0.1f, 0.2f, 0.3f, 1.0f});
        eye->GetTransform().SetPosition({0.0f, 0.0f, -6.0f});
        auto material = std::make_shared<Material>("red");
        material->SetColor(MainColorProperty, {0.9f, 0.2f, 0.1f, 1.0f});
        box_ = GameObject::Create("box");
        box_->AddComponent<MeshRenderer>(MeshShape::Box, material);

        GameObject* canvas = GameObject::Create("canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("panel", &canvas->GetTransform());
        panel_ = panel->AddComponent<RectTransform>();
        panel_->SetAnchoredPosition({0.0f, -500.0f});
        panel_->SetSizeDelta({800.0f, 500.0f});
        panel->AddComponent<Image>()->SetColor({0.2f, 0.8f, 0.3f, 1.0f});
    }
    void TearDown() override {
        engine_->Shutdown();
        backend_->Shutdown();
        std::error_code ec;
        std::filesystem::remove(config_.screenshotFile, ec);
        Log::SetEcho(true);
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

#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps what its shader compiler made until exit; not ours to free.
    __lsan::ScopedDisabler driverAllocations_;
#endif
    DesktopConfig config_;
    std::unique_ptr<DesktopBackend> backend_;
    std::unique_ptr<Engine> engine_;
    GameObject* box_ = nullptr;
    RectTransform* panel_ = nullptr;
};

TEST_F(StillSceneTest, AStillSceneIsShownAsDrawnAndAnyChangeDrawsItAgain) {
    // The first frames draw it whole; it is kept once it has stood a few frames.
    std::vector<std::uint8_t> drawn;
    for (int frame = 0; frame <= GlRenderer::StillFramesBeforeKeeping; ++frame) drawn = Frame();
    ASSERT_EQ(Reused(), 0u);
    const std::vector<std::uint8_t> shown = Frame();
    EXPECT_EQ(Reused(), 1u);
    EXPECT_TRUE(shown == drawn) << "the kept picture is the drawn one, the interface over it included";

    struct Change {
        const char* name;
        void (*apply)(StillSceneTest&);
    };
    const Change changes[] = {
        {"the box moves", [](StillSceneTest& t) { t.box_->GetTransform().SetPosition({0.5f, 0.0f, 0.0f}); }},
        {"the box turns", [](StillSceneTest& t) { t.box_->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f}); }},
        {"the camera moves", [](StillSceneTest&) { Camera::Main()->GetTransform().SetPosition({0.0f, 0.5f, -6.0f}); }},
        {"the clear colour", [](StillSceneTest&) { Camera::Main()->SetClearColor({0.3f, 0.2f, 0.1f, 1.0f}); }},
        // Under the panel's old place the kept picture was never shaded.
        {"the panel moves", [](StillSceneTest& t) { t.panel_->SetAnchoredPosition({0.0f, 400.0f}); }},
        {"the box goes", [](StillSceneTest& t) { t.box_->SetActive(false); }},
    };
    std::vector<std::uint8_t> before = shown;
    for (const Change& change : changes) {
        change.apply(*this);
        const std::uint64_t reused = Reused();
        const std::vector<std::uint8_t> changed = Frame();
        EXPECT_EQ(Reused(), reused) << change.name << ": drawn again";
        EXPECT_FALSE(changed == before) << change.name << ": the frame shows it";
        // Standing again, it is kept again, as a full drawing shows it.
        for (int frame = 0; frame < GlRenderer::StillFramesBeforeKeeping; ++frame) Frame();
        const std::vector<std::uint8_t> kept = Frame();
        EXPECT_EQ(Reused(), reused + 1) << change.name;
        EXPECT_TRUE(kept == changed) << change.name;
        before = kept;
    }
}

}  // namespace
