// The interface drawn with GL offscreen: a string drawn again adds nothing to
// the atlas, allocates nothing, batches with the rectangles on its page, and
// its glyphs reach the frame.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

constexpr int Width = 540, Height = 960;

// Bright pixels of the frame being drawn inside a rectangle (y up).
int BrightPixels(int x, int y, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int bright = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) bright += pixels[i] > 200 && pixels[i + 2] > 200 ? 1 : 0;
    return bright;
}

TEST(UiRendererTest, AStringDrawnAgainAddsNothingToTheAtlasAndAllocatesNothing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "0", 1);  // the software rasteriser on this thread, for the thread checker
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps what its shader compiler made until exit; not ours to free.
    __lsan::ScopedDisabler driverAllocations;
#endif
    Log::SetEcho(false);
    DesktopConfig config;
    config.width = Width;
    config.height = Height;
    config.assetsFolder = ROLVEX_ASSETS;
    config.uncapped = true;
    DesktopBackend backend(config);
    Engine engine(backend);
    ASSERT_TRUE(backend.Init(engine));

    // A dark panel over the whole screen, a label on it in the middle.
    auto* canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
    auto* panel = GameObject::Create("panel", &canvas->GetGameObject().GetTransform());
    panel->AddComponent<RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    panel->AddComponent<Image>()->SetColor(Color(0.1f, 0.1f, 0.1f, 1.0f));
    auto* label = GameObject::Create("label", &canvas->GetGameObject().GetTransform());
    label->AddComponent<RectTransform>()->SetSizeDelta({800.0f, 200.0f});
    Text* text = label->AddComponent<Text>();
    text->SetContent("Score 1234 \xC3\xA9");
    text->SetFontSize(96);
    text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    engine.Step();

    UiRenderer ui;
    ASSERT_TRUE(ui.Init(ROLVEX_ASSETS));
    const TextCache& atlas = ui.Texts();
    ui.Draw(Width, Height, Width, Height);
    constexpr std::size_t Digits = 10;
    EXPECT_EQ(atlas.GlyphCount(), Digits + 7) << "a face's first use brings the digits; then S c o r e, blank, e acute";
    EXPECT_EQ(atlas.PageCount(), 1u);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw(Width, Height, Width, Height);
    EXPECT_EQ(ui.DrawCalls(), 1u) << "the panel joins the text's page once the page exists";
    EXPECT_GT(BrightPixels(Width / 2 - 150, Height / 2 - 30, 300, 60), 500) << "the label's glyphs are drawn";
    EXPECT_EQ(BrightPixels(0, 0, Width, 200), 0) << "and nothing else is bright";

    {
        RolvexTest::AllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) ui.Draw(Width, Height, Width, Height);
        text->SetContent("Score 4321 \xC3\xA9");
        for (int frame = 0; frame < 5; ++frame) ui.Draw(Width, Height, Width, Height);
        text->SetContent("Score 5");  // a digit never drawn before
        ui.Draw(Width, Height, Width, Height);
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(atlas.GlyphCount(), Digits + 7) << "nothing new: reordered, or a digit";
    text->SetContent("Score \xC3\xBC");
    ui.Draw(Width, Height, Width, Height);
    EXPECT_EQ(atlas.GlyphCount(), Digits + 8) << "u umlaut is new";
    EXPECT_EQ(atlas.PageCount(), 1u);

    ui.Shutdown();
    engine.Shutdown();
    backend.Shutdown();
    Log::SetEcho(true);
}

}  // namespace
