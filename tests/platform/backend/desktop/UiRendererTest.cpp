// The interface drawn with GL offscreen: a string drawn again adds nothing to
// the atlas, allocates nothing, batches with the rectangles on its page, and
// its glyphs reach the frame; rounded shapes are smooth, shaded, bordered and
// shadowed; sprites are rendered once per size; the drawn texts are reported
// where their ink is.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/GlUtil.h"
#include "platform/backend/desktop/UiRenderer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "TestWindow.h"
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
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps what its shader compiler made until exit; not ours to free.
    __lsan::ScopedDisabler driverAllocations;
#endif
    Log::SetEcho(false);
    const DesktopConfig config = RolvexTest::TestWindowConfig(Width, Height);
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
    EXPECT_EQ(ui.DrawCalls(), 2u) << "the square panel is one flat fill, then one call for the text's page";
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

// A window, an engine and a renderer for one test; a canvas at the default reference, so one
// canvas unit is half a pixel.
class UiLooksTest : public RolvexTest::GlWindowTest {
protected:
    void SetUp() override {
        OpenWindow(RolvexTest::TestWindowConfig(Width, Height));
        if (HasFatalFailure()) return;
        canvas_ = GameObject::Create("canvas")->AddComponent<Canvas>();
        ASSERT_TRUE(ui_.Init(ROLVEX_ASSETS));
    }
    void TearDown() override {
        ui_.Shutdown();
        CloseWindow();
    }

    // An element centred at `position` (canvas units from the screen's centre).
    GameObject* Element(const char* name, glm::vec2 position, glm::vec2 size) {
        GameObject* object = GameObject::Create(name, &canvas_->GetGameObject().GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return object;
    }
    Text* Label(const char* name, glm::vec2 position, glm::vec2 size, const char* content, int fontSize) {
        Text* text = Element(name, position, size)->AddComponent<Text>();
        text->SetContent(content);
        text->SetFontSize(fontSize);
        text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
        return text;
    }
    // Clears to black and draws one frame of this test's renderer.
    void Frame() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_.Draw(Width, Height, Width, Height);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    }
    // The frame's pixel at (x, y), window pixels from the bottom left.
    const unsigned char* At(int x, int y) const { return &frame_[static_cast<std::size_t>((y * Width + x) * 4)]; }
    bool Lit(int x, int y) const { return At(x, y)[0] > 0 || At(x, y)[1] > 0 || At(x, y)[2] > 0; }
    int LitIn(int left, int bottom, int right, int top) const {
        int lit = 0;
        for (int y = std::max(bottom, 0); y < std::min(top, Height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, Width); ++x) lit += Lit(x, y) ? 1 : 0;
        return lit;
    }
    const DrawnText* Drawn(const Graphic* graphic) const {
        for (const DrawnText& drawn : ui_.DrawnTexts())
            if (drawn.graphic == graphic) return &drawn;
        return nullptr;
    }

    Canvas* canvas_ = nullptr;
    UiRenderer ui_;
    std::vector<unsigned char> frame_ = std::vector<unsigned char>(static_cast<std::size_t>(Width * Height * 4));
};

TEST_F(UiLooksTest, DrawnTextsHoldEveryTextsInkAndOutlinesGrowThemByTheirWidth) {
    Text* plain = Label("plain", {0.0f, 600.0f}, {800.0f, 160.0f}, "Best 2048", 72);
    Text* ringed = Label("ringed", {0.0f, 300.0f}, {800.0f, 160.0f}, "Best 2048", 72);
    ringed->SetOutline({{1.0f, 0.0f, 0.0f, 1.0f}, 8.0f});  // 4 pixels
    ringed->SetShadow({{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, -30.0f}});
    Text* display = Label("display", {0.0f, 0.0f}, {800.0f, 160.0f}, "12,480", 96);
    display->SetFace(FontFace::Display);
    Text* paragraph = Label("paragraph", {0.0f, -400.0f}, {600.0f, 400.0f},
                            "Roll along the lanes and collect every gem you can reach", 48);
    paragraph->SetWrap(true);
    paragraph->SetLineSpacing(1.2f);
    Text* icons = Label("icons", {0.0f, -750.0f}, {600.0f, 120.0f}, "\uF091 \uF013", 64);
    icons->SetFace(FontFace::Icons);
    Frame();

    ASSERT_EQ(ui_.DrawnTexts().size(), 5u);
    const Graphic* order[] = {plain, ringed, display, paragraph, icons};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ui_.DrawnTexts()[i].graphic, order[i]) << "in drawing order";
    for (const DrawnText& drawn : ui_.DrawnTexts()) {
        const std::string name = drawn.graphic->GetGameObject().Name();
        const UiRect& b = drawn.bounds;
        const int left = static_cast<int>(b.x), bottom = static_cast<int>(b.y);
        const int right = static_cast<int>(b.x + b.width), top = static_cast<int>(b.y + b.height);
        EXPECT_GT(LitIn(left, bottom, right, top), 100) << name << ": ink inside";
        // Nothing lit in a band around the bounds, shadows apart (the blue one is below).
        constexpr int Band = 4;
        EXPECT_EQ(LitIn(left - Band, top, right + Band, top + Band), 0) << name << ": above";
        EXPECT_EQ(LitIn(left - Band, bottom, left, top), 0) << name << ": left";
        EXPECT_EQ(LitIn(right, bottom, right + Band, top), 0) << name << ": right";
        if (drawn.graphic != ringed) {
            EXPECT_EQ(LitIn(left - Band, bottom - Band, right + Band, bottom), 0) << name << ": below";
        }
        // And the bounds are tight: ink within two pixels of every edge.
        EXPECT_GT(LitIn(left, top - 2, right, top), 0) << name << ": top edge";
        EXPECT_GT(LitIn(left, bottom, right, bottom + 2), 0) << name << ": bottom edge";
        EXPECT_GT(LitIn(left, bottom, left + 2, top), 0) << name << ": left edge";
        EXPECT_GT(LitIn(right - 2, bottom, right, top), 0) << name << ": right edge";
    }
    const UiRect a = Drawn(plain)->bounds, b = Drawn(ringed)->bounds;
    EXPECT_NEAR(b.width - a.width, 2 * 4, 2) << "the outline adds its width on both sides";
    EXPECT_NEAR(b.height - a.height, 2 * 4, 2);
    EXPECT_NEAR(b.x + b.width / 2, a.x + a.width / 2, 1) << "centred on the glyphs";
    EXPECT_GT(LitIn(static_cast<int>(b.x), static_cast<int>(b.y) - 15, static_cast<int>(b.x + b.width),
                    static_cast<int>(b.y)),
              0)
        << "the shadow falls below, outside the bounds";
    const UiRect p = Drawn(paragraph)->bounds;
    EXPECT_LE(p.width, 300.0f) << "wrapped to its rectangle's 300 pixels";
    EXPECT_GE(p.height, 3 * 24.0f) << "over several lines";
}

TEST_F(UiLooksTest, RoundedShapesAreSmoothShadedBorderedAndShadowed) {
    auto* panel = Element("panel", {0.0f, 0.0f}, {400.0f, 400.0f})->AddComponent<Image>();  // 200 pixels
    panel->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    panel->SetBottomTint({0.2f, 0.2f, 0.2f, 1.0f});
    panel->SetCornerRadius(80.0f);                                        // 40 pixels
    panel->SetBorder({0.0f, 1.0f, 0.0f, 1.0f}, 8.0f);                     // 4 pixels, green
    panel->SetShadow({{0.0f, 0.0f, 1.0f, 1.0f}, 20.0f, {0.0f, -60.0f}});  // blue, 30 pixels down
    Frame();
    constexpr int Left = 170, Bottom = 380, Side = 200;  // the panel in window pixels
    const auto green = [&](int x, int y) { return At(x, y)[1] > 200 && At(x, y)[0] < 60; };
    EXPECT_TRUE(green(Left + 1, Bottom + Side / 2)) << "the border ring inside the left edge";
    EXPECT_TRUE(green(Left + Side / 2, Bottom + Side - 2)) << "and the top";
    EXPECT_FALSE(green(Left + 8, Bottom + Side / 2)) << "only its width";
    const unsigned char* high = At(Left + Side / 2, Bottom + Side - 10);
    const unsigned char* low = At(Left + Side / 2, Bottom + 10);
    EXPECT_GT(high[0], 230) << "white at the top";
    EXPECT_LT(low[0], 80) << "shaded darker towards the bottom";
    EXPECT_GT(low[0], 40);
    // The rim (distances) and the inside (colour alone) are drawn apart: no seam between them.
    for (int y : {Bottom + 60, Bottom + Side / 2, Bottom + 140}) {
        const unsigned char* rim = At(Left + 20, y);
        const unsigned char* inside = At(Left + Side / 2, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(rim[c], inside[c], 2) << "row " << y << ", channel " << c;
    }
    EXPECT_FALSE(Lit(Left + 3, Bottom + Side - 3)) << "the corner is cut round";
    // Along the diagonal into the top left corner the edge passes through partly covered pixels.
    int partial = 0;
    for (int step = 0; step < 20; ++step) {
        const unsigned char* pixel = At(Left + 5 + step, Bottom + Side - 5 - step);
        partial += pixel[1] > 10 && pixel[1] < 245 ? 1 : 0;
    }
    EXPECT_GE(partial, 1) << "a smoothed edge, not a staircase";
    const unsigned char* shadow = At(Left + Side / 2, Bottom - 20);
    EXPECT_GT(shadow[2], 40) << "the shadow shows below the panel";
    EXPECT_EQ(shadow[0], 0);
    EXPECT_FALSE(Lit(Left + Side / 2, Bottom + Side + 10)) << "but not above it: it is moved down";
    EXPECT_LT(At(Left + Side / 2, Bottom - 55)[2], shadow[2]) << "and fades out";
}

TEST_F(UiLooksTest, SpritesAreRenderedOncePerSizeMissingOnesDrawNothingAndFramesBatchAndAllocateNothing) {
    auto* panel = Element("panel", {0.0f, 600.0f}, {800.0f, 300.0f})->AddComponent<Image>();
    panel->SetColor({0.2f, 0.2f, 0.3f, 1.0f});
    panel->SetCornerRadius(40.0f);
    panel->SetShadow({{0.0f, 0.0f, 0.0f, 0.5f}, 20.0f, {0.0f, -10.0f}});
    Text* label = Label("label", {0.0f, 600.0f}, {800.0f, 300.0f}, "Score 10", 72);
    label->SetOutline({{0.0f, 0.0f, 0.0f, 1.0f}, 4.0f});
    label->SetShadow({{0.0f, 0.0f, 0.0f, 0.5f}, {4.0f, -4.0f}});
    GameObject* gemObject = Element("gem", {0.0f, -200.0f}, {600.0f, 200.0f});  // 300x100 pixels
    auto* gem = gemObject->AddComponent<Image>();
    gem->SetSprite("gem");
    gem->SetPreserveAspect(true);
    gem->SetShadow({{0.0f, 0.0f, 0.0f, 0.5f}, 8.0f, {6.0f, -6.0f}});
    auto* missing = Element("missing", {0.0f, -600.0f}, {200.0f, 200.0f})->AddComponent<Image>();
    missing->SetSprite("no-such-sprite");

    int warnings = 0;
    auto handler = Log::MessageEvent::Handler::FromCallable(
        [&](const std::string&, const std::string&, LogType type) { warnings += type == LogType::Warning; });
    engine_->Step();  // the backend draws the interface too, with its own renderer
    Log::MessageReceived().Subscribe(handler);
    Frame();
    Frame();
    EXPECT_EQ(warnings, 1) << "the missing sprite is said once";
    Log::MessageReceived().Unsubscribe(handler);
    EXPECT_EQ(LitIn(220, 130, 320, 230), 0) << "and nothing is drawn for it";
    EXPECT_EQ(ui_.Sprites().Renders(), 1u);
    // A program per kind of quad, so a software rasteriser runs no other kind's work per pixel:
    // the panel's shadow, the panel's rim, its inside, outline and text on the atlas page, the
    // sprite's shadow, the sprite.
    EXPECT_EQ(ui_.DrawCalls(), 6u);
    // The gem keeps its square proportions: 100 pixels in the middle of the 300 wide rectangle.
    EXPECT_GT(LitIn(230, 340, 310, 420), 3000) << "the gem is drawn";
    EXPECT_EQ(LitIn(120, 330, 215, 430), 0) << "left of the square is empty";
    EXPECT_EQ(LitIn(335, 330, 420, 430), 0) << "right of it too";

    {
        RolvexTest::AllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) ui_.Draw(Width, Height, Width, Height);
        label->SetContent("Score 99");  // digits with their outlines came with the face
        for (int frame = 0; frame < 5; ++frame) ui_.Draw(Width, Height, Width, Height);
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(ui_.Sprites().Renders(), 1u) << "never rendered again at the same size";
    gemObject->GetComponent<RectTransform>()->SetSizeDelta({600.0f, 300.0f});
    Frame();
    Frame();
    EXPECT_GT(LitIn(220, 330, 320, 430), 5000) << "larger now";
    EXPECT_EQ(ui_.Sprites().Renders(), 2u) << "a new size is rendered once";
}

}  // namespace

namespace Nuvra::Platform::Desktop {
namespace {

// The scene behind the interface, as the renderer draws it: depth-tested, here one red
// full-screen triangle halfway into the depth range.
void DrawSceneBehind() {
    static const char* vertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
    static const char* fragment = R"(
precision mediump float;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(1.0, 0.0, 0.0, 1.0); }
)";
    const unsigned program = LinkProgram(vertex, fragment, "scene stand-in");
    ASSERT_NE(program, 0u);
    const float corners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    GLuint vao = 0, buffer = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

}  // namespace
}  // namespace Nuvra::Platform::Desktop

// Under an opaque panel its shadow is drawn only where the panel leaves it uncovered: the frame
// is the one a panel a hair short of opaque gives, whose shadow is drawn whole. A band left out
// would show as a gap in the shadow, two that overlap as a darker seam.
TEST_F(UiLooksTest, AnOpaquePanelsShadowLooksAsIfDrawnWhole) {
    struct Case {
        const char* name;
        float radius;
        glm::vec2 offset;
        float softness;
    };
    const Case cases[] = {
        {"rounded, dropped", 64.0f, {0.0f, -18.0f}, 48.0f},
        {"square, to the side", 0.0f, {30.0f, 10.0f}, 20.0f},
        {"dropped past its softness", 40.0f, {0.0f, -90.0f}, 10.0f},
        {"a pill", 100.0f, {0.0f, -10.0f}, 18.0f},
    };
    for (const Case& c : cases) {
        GameObject* element = Element(c.name, {0.0f, 0.0f}, {600.0f, 200.0f});
        Image* panel = element->AddComponent<Image>();
        panel->SetCornerRadius(c.radius);
        panel->SetShadow({{0.2f, 0.4f, 1.0f, 0.6f}, c.softness, c.offset});  // light, on the black frame
        panel->SetColor({0.9f, 0.5f, 0.2f, 1.0f});
        Frame();
        ASSERT_GT(LitIn(0, 0, Width, Height), 32000) << c.name << ": the shadow shows around the panel";
        const std::vector<unsigned char> banded = frame_;
        panel->SetColor({0.9f, 0.5f, 0.2f, 0.999f});
        Frame();
        int differing = 0;
        for (std::size_t i = 0; i < frame_.size(); ++i) differing += std::abs(frame_[i] - banded[i]) > 1 ? 1 : 0;
        EXPECT_EQ(differing, 0) << c.name;
        GameObject::DestroyImmediate(element);
    }
}

// Only what an opaque panel paints over whole is kept from the scene: a translucent panel, a
// panel's rounded corners and its edge still show the scene through them.
// A panel over the whole window hides the scene, which is then not drawn at all.
TEST_F(UiLooksTest, OnlyAnOpaqueSquarePanelOverTheWholeWindowHidesTheScene) {
    struct Case {
        const char* name;
        glm::vec2 size;
        float alpha, radius;
        bool hides;
    };
    const Case cases[] = {
        {"opaque, the whole window", {1080.0f, 1920.0f}, 1.0f, 0.0f, true},
        {"larger than the window", {1400.0f, 2400.0f}, 1.0f, 0.0f, true},
        {"a row short", {1080.0f, 1910.0f}, 1.0f, 0.0f, false},
        {"translucent", {1080.0f, 1920.0f}, 0.98f, 0.0f, false},
        {"rounded corners", {1080.0f, 1920.0f}, 1.0f, 40.0f, false},
    };
    for (const Case& c : cases) {
        GameObject* element = Element(c.name, {0.0f, 0.0f}, c.size);
        Image* panel = element->AddComponent<Image>();
        panel->SetColor({0.2f, 0.3f, 0.4f, c.alpha});
        panel->SetCornerRadius(c.radius);
        EXPECT_EQ(ui_.DrawOccluders(Width, Height, Width, Height), c.hides) << c.name;
        if (c.hides) {
            // It paints every pixel by itself, to the window's edges.
            Frame();
            for (const auto& [x, y] : {std::pair{0, 0}, {Width - 1, Height - 1}, {0, Height - 1}, {Width / 2, Height / 2}}) {
                EXPECT_NEAR(At(x, y)[2], 102, 2) << c.name << " at " << x << "," << y;
            }
        }
        GameObject::DestroyImmediate(element);
    }
}

// The first frame draws its fills with the glyphs' program, which every screen needs anyway, so
// a splash builds one program fewer; the fills' own programs come with the next frame, pixel
// for pixel the same, alpha included, over a frame of any alpha.
TEST_F(UiLooksTest, TheFirstFramesFillsBorrowTheGlyphsProgramWithTheSamePixels) {
    Image* backdrop = Element("backdrop", {0.0f, 0.0f}, {1080.0f, 1920.0f})->AddComponent<Image>();
    backdrop->SetColor({0.16f, 0.2f, 0.5f, 1.0f});
    backdrop->SetBottomTint({0.35f, 0.3f, 0.55f, 1.0f});
    Image* glass = Element("glass", {0.0f, 400.0f}, {600.0f, 300.0f})->AddComponent<Image>();
    glass->SetColor({1.0f, 0.8f, 0.2f, 0.5f});
    glass->SetCornerRadius(40.0f);
    Label("loading", {0.0f, -320.0f}, {600.0f, 90.0f}, "Loading", 54);
    // A target that keeps alpha, as the screenshots' does (the window's may have none).
    GLuint target = 0, colour = 0;
    glGenFramebuffers(1, &target);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const auto draw = [&] {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);  // a frame nothing has cleared opaque
        glClear(GL_COLOR_BUFFER_BIT);
        ui_.Draw(Width, Height, Width, Height);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
        return frame_;
    };
    const int before = ui_.ProgramsBuilt();
    const std::vector<unsigned char> first = draw();
    EXPECT_EQ(ui_.ProgramsBuilt(), before + 1) << "the glass's rim; the fills took the glyphs' program";
    const std::vector<unsigned char> second = draw();
    EXPECT_EQ(ui_.ProgramsBuilt(), before + 3) << "and then their own, the opaque one and the translucent one";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(At(5, 5)[3], 255) << "the opaque backdrop leaves the frame opaque";
    EXPECT_NEAR(At(Width / 2, 680)[0], 0.5 * 255 + 0.5 * 0.16 * 255 * 1.0, 30) << "the glass over it";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &target);
}

TEST_F(UiLooksTest, OpaquePanelsKeepTheSceneFromBeingShadedUnderThemAndNothingElseDoes) {
    Image* opaque = Element("opaque", {-250.0f, 400.0f}, {400.0f, 400.0f})->AddComponent<Image>();
    opaque->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    opaque->SetCornerRadius(80.0f);
    Image* glass = Element("glass", {250.0f, 400.0f}, {400.0f, 400.0f})->AddComponent<Image>();
    glass->SetColor({0.0f, 0.0f, 1.0f, 0.5f});
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_FALSE(ui_.DrawOccluders(Width, Height, Width, Height)) << "the scene shows around them";
    Nuvra::Platform::Desktop::DrawSceneBehind();
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    // 540x960 shows the 1080x1920 canvas at half size: the opaque panel spans x 45-245, y 580-780.
    const auto red = [this](int x, int y) { return At(x, y)[0] > 200; };
    EXPECT_FALSE(red(145, 680)) << "the scene is not drawn in the opaque panel's middle";
    EXPECT_TRUE(red(50, 585)) << "its rounded corner lets the scene through";
    EXPECT_TRUE(red(395, 680)) << "a translucent panel occludes nothing";
    EXPECT_TRUE(red(270, 200)) << "nor does the rest of the screen";
    // The interface then draws from the same lists, over the scene.
    ui_.Draw(Width, Height, Width, Height);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    EXPECT_GT(At(145, 680)[2], 200) << "the panel covers its middle";
}
