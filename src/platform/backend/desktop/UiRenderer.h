#pragma once
// Draws the user interface over the scene: every active canvas back to front,
// each draw list in order, premultiplied alpha blending with no depth test.
// Images without a sprite are rounded rectangles worked out per pixel (edge
// smoothing, border ring, vertical shading, soft shadow); sprites are SVG
// pictures rendered at the size they are shown; texts are quads of glyphs
// from the atlas, in lines, with outline and shadow glyphs behind them. One
// program draws all three, so items share a draw call until the texture
// changes (shapes sample none and never break a batch).

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/desktop/GlShaders.h"
#include "platform/backend/desktop/GlyphLayout.h"
#include "platform/backend/desktop/SpriteCache.h"
#include "platform/backend/desktop/TextCache.h"
#include "platform/backend/desktop/TtfFont.h"
#include "platform/math/Color.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform {
class Graphic;
struct UiDrawItem;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Desktop {

/// A text of the last frame and the window pixels its glyphs and outline cover (origin bottom left, y up).
struct DrawnText {
    const Graphic* graphic = nullptr;
    UiRect bounds;
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the program and buffers in the current context, opens the faces and finds the
    /// sprites in `assetsFolder`/ui. False (logged) when the program fails; a face that does
    /// not open is logged once and drawn with the game's font (icons are left out).
    bool Init(const std::filesystem::path& assetsFolder, const std::filesystem::path& cacheFolder = {});
    /// Frees the GL objects, the atlas pages and the sprites; the context must still be current.
    void Shutdown();

    /// Before the scene: builds this frame's draw lists and writes the opaque middles of the
    /// panels to the depth buffer at the nearest depth (colour untouched), so the scene skips
    /// what they will cover. Draw then uses the same lists.
    /// True when one of them covers the whole drawable: then nothing of the scene can show.
    bool DrawOccluders(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// DrawOccluders in two steps: the lists and the answer first, so a covered scene is
    /// not drawn at all, then the depth writes.
    bool BuildOccluders(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void DrawBuiltOccluders(int drawableWidth, int drawableHeight);
    /// The rectangles BuildOccluders laid out: two floats a vertex, six vertices a rectangle.
    const std::vector<float>& BuiltOccluders() const { return occluders_; }

    /// Draws the canvases into the bound target of `drawableWidth` x `drawableHeight` pixels;
    /// the draw lists are in window pixels, scaled by drawable / window.
    void Draw(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    std::size_t DrawCalls() const { return drawCalls_; }
    /// How many of the interface's programs have been built so far (each with its first use).
    int ProgramsBuilt() const;
    const TextCache& Texts() const { return texts_; }
    const SpriteCache& Sprites() const { return sprites_; }
    /// The texts the last Draw drew, in drawing order; texts with no ink are not in it.
    const std::vector<DrawnText>& DrawnTexts() const { return drawn_; }

private:
    // Atlas pages as one-channel textures.
    class GlAtlasTextures final : public AtlasTextures {
    public:
        unsigned CreatePage(int size) override;
        void Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) override;
        void ReleasePage(unsigned page) override;
    };
    // Sprites as premultiplied RGBA textures.
    class GlSpriteTextures final : public SpriteTextures {
    public:
        unsigned Create(const RgbaBitmap& bitmap) override;
        void Release(unsigned texture) override;
    };
    // A face's glyphs and, in an instance of their own, its outlines.
    struct FaceFonts {
        TtfFont fill, outline;
        TextCache::FontId fillId = 0, outlineId = 0;
    };
    struct UvRect {
        float left, bottom, right, top;
    };
    // What a quad draws besides its colour; see the interface shaders.
    struct Shape {
        glm::vec2 centre{0.0f}, halfSize{0.0f};
        float radius = 0.0f, border = 0.0f, softness = 0.0f, mode = 0.0f;
        Color borderColor{0.0f};
    };
    struct Vertex {
        float x, y, u, v;
        Color color;
        Color border;
        float shapeX, shapeY, halfWidth, halfHeight;
        float radius, borderWidth, softness, mode;
    };
    struct Run {
        unsigned texture = 0;   // 0: nothing sampled yet, any texture will do
        std::size_t first = 0;  // vertex
        std::size_t count = 0;
        int mode = 0;           // the program that draws it
    };
    struct ModeProgram {
        unsigned program = 0;
        int target = -1;
        bool failed = false;
    };

    // `bottom` is the colour of the quad's lower edge, `color` its upper one.
    void AddQuad(const UiRect& rect, const Color& color, const Color& bottom, unsigned texture, const UvRect& uv,
                 const Shape& shape);
    void AddImage(const UiRect& box, const UiDrawItem& item, float unit);
    void AddSprite(const UiRect& box, const UiDrawItem& item, float unit);
    void AddText(const UiRect& box, const UiDrawItem& item, const glm::vec2& scale);
    // The face a text is drawn with after fallbacks; null when it cannot be drawn.
    FaceFonts* Usable(FontFace face);
    // Opens a face on its first use (a failure is logged once); whether it is open.
    bool Open(FontFace face);
    // Links a mode's program on its first use (a failure is logged once); whether it is linked.
    bool ModeReady(int mode);
    bool OccluderProgramReady();

    std::array<FaceFonts, FontFaceCount> faces_;
    std::array<bool, FontFaceCount> opened_{};
    std::array<bool, FontFaceCount> tried_{};
    GlAtlasTextures pages_;
    TextCache texts_;
    GlSpriteTextures spriteTextures_;
    SpriteCache sprites_;
    std::vector<PlacedGlyph> glyphs_;  // the text being drawn
    std::string fitted_;               // a line cut to its rectangle, kept for its storage
    std::vector<DrawnText> drawn_;
    bool fillsBorrowGlyphs_ = true;  // until a frame has been drawn
    unsigned program_ = 0;  // the first mode's; non-zero once Init has built it
    std::array<ModeProgram, Shaders::UiModeCount> programs_{};
    std::array<std::string, Shaders::UiModeCount> modeSources_;  // made in Init, so a later link allocates nothing of ours
    ModeProgram occluderProgram_;
    std::vector<float> occluders_;  // two floats a vertex, six vertices a rectangle
    unsigned occluderVao_ = 0, occluderBuffer_ = 0;
    std::size_t occluderCapacity_ = 0;  // bytes
    bool listsBuilt_ = false;           // by DrawOccluders, for this frame's Draw
    unsigned vao_ = 0, buffer_ = 0, white_ = 0;
    std::size_t capacity_ = 0;  // bytes
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::size_t drawCalls_ = 0;
};

}  // namespace Nuvra::Platform::Desktop
