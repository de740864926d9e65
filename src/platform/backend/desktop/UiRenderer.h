#pragma once
// Draws the user interface over the scene: every active canvas back to front,
// each draw list in order, alpha blended with no depth test. Images are
// filled rectangles of their colour (sprites are not drawn yet); texts are
// quads of glyphs from the atlas, tinted. Rectangles sample the atlas page's
// solid texel, so consecutive items on one page share a draw call.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/backend/desktop/GlyphLayout.h"
#include "platform/backend/desktop/TextCache.h"
#include "platform/backend/desktop/TtfFont.h"
#include "platform/math/Color.h"

namespace Nuvra::Platform {
struct UiRect;
struct UiDrawItem;
}  // namespace Nuvra::Platform

namespace Nuvra::Platform::Desktop {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the program and buffers in the current context and opens the game's font.
    /// False (logged) when the program fails; without the font, texts are left out (logged).
    bool Init(const std::filesystem::path& assetsFolder);
    /// Frees the GL objects and the atlas pages; the context must still be current.
    void Shutdown();

    /// Draws the canvases into the bound target of `drawableWidth` x `drawableHeight` pixels;
    /// the draw lists are in window pixels, scaled by drawable / window.
    void Draw(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    std::size_t DrawCalls() const { return drawCalls_; }
    const TextCache& Texts() const { return texts_; }

private:
    // Atlas pages as one-channel textures.
    class GlAtlasTextures final : public AtlasTextures {
    public:
        unsigned CreatePage(int size) override;
        void Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) override;
        void ReleasePage(unsigned page) override;
    };
    struct UvRect {
        float left, bottom, right, top;
    };
    struct Vertex {
        float x, y, u, v;
        Color color;
    };
    struct Run {
        unsigned texture = 0;
        std::size_t first = 0;  // vertex
        std::size_t count = 0;
    };

    void AddQuad(const UiRect& rect, const Color& color, unsigned texture, const UvRect& uv);
    void AddRectangle(const UiRect& rect, const Color& color);
    void AddText(const UiRect& box, const UiDrawItem& item, int pixelSize);

    TtfFont font_;
    GlAtlasTextures pages_;
    TextCache texts_;
    TextCache::FontId gameFont_ = 0;
    std::vector<PlacedGlyph> glyphs_;  // the text being drawn
    unsigned program_ = 0;
    int targetUniform_ = -1;
    unsigned vao_ = 0, buffer_ = 0, white_ = 0;
    std::size_t capacity_ = 0;  // bytes
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::size_t drawCalls_ = 0;
};

}  // namespace Nuvra::Platform::Desktop
