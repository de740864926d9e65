#pragma once
// The glyphs of the game's fonts kept in atlas pages between frames. Each
// glyph is rasterised once per (font, pixel size, codepoint), white, and tinted
// when drawn, so one page serves every colour and a string is a run of quads
// on it. Pages are square coverage textures filled shelf by shelf; the first
// ones are small, as a new texture costs the software rasteriser a pass over
// all its texels, and the first frame has only a few glyphs. When the
// last allowed page is full, glyphs that do not fit are left out of that frame
// and the atlas empties at the start of the next one, refilling with what is
// shown: it never grows past its pages, and nothing handed out moves mid-frame.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/backend/desktop/GlyphLayout.h"

namespace Nuvra::Platform::Desktop {

/// One byte of coverage per pixel, rows top first, tightly packed.
struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// A font the atlas asks for glyphs.
class GlyphFont {
public:
    virtual ~GlyphFont() = default;
    virtual LineMetrics Line(int pixelSize) = 0;
    /// Whether the font has a glyph of its own for `codepoint`.
    virtual bool Provides(char32_t codepoint) = 0;
    /// Metrics and white coverage (`box.width` x `box.height`, empty for blank glyphs) of the glyph
    /// for `codepoint`, the fallback where the font has none. False when it cannot.
    virtual bool RenderGlyph(char32_t codepoint, int pixelSize, GlyphBox& box, AlphaBitmap& bitmap) = 0;
    /// Whether Kerning can answer anything but 0; without it pairs are not asked or kept.
    virtual bool Kerns() const = 0;
    /// Extra pen movement between two neighbours, in pixels.
    virtual int Kerning(char32_t previous, char32_t next, int pixelSize) = 0;
    /// Coverage of a ring `outline` pixels wide around the glyph's ink, as RenderGlyph gives the
    /// glyph; the box is the ring's. Fonts that draw no outlines answer false.
    virtual bool RenderOutline(char32_t /*codepoint*/, int /*pixelSize*/, int /*outline*/, GlyphBox& /*box*/,
                               AlphaBitmap& /*bitmap*/) {
        return false;
    }
};

/// The textures behind the atlas pages.
class AtlasTextures {
public:
    virtual ~AtlasTextures() = default;
    /// A new page of `size` x `size` coverage texels, all zero; 0 when none can be made.
    virtual unsigned CreatePage(int size) = 0;
    /// Writes `bitmap` into `page` with its top left texel at (`x`, `y`).
    virtual void Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) = 0;
    virtual void ReleasePage(unsigned page) = 0;
};

/// A glyph in the atlas: its metrics and where its coverage is.
struct AtlasGlyph : GlyphBox {
    unsigned page = 0;  ///< the page's texture; 0 when the glyph has no ink or did not fit
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;  ///< v0 is the ink's top row
};

class TextCache {
public:
    using FontId = std::uint8_t;
    /// Pixel sizes past this are drawn at it.
    static constexpr int MaxPixelSize = 2047;
    /// Outline widths past this are drawn at it.
    static constexpr int MaxOutline = 255;

    /// Pages of `pageSize` texels square, at most `maxPages` (at least one) of them. With a smaller
    /// `firstPageSize`, the first page is that size and each next one twice the last, up to `pageSize`.
    TextCache(AtlasTextures& textures, int pageSize, std::size_t maxPages, int firstPageSize = 0);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Registers a font; it must outlive the cache.
    FontId AddFont(GlyphFont& font);

    /// Codepoints rasterised together with a face's first use (none by default).
    void SetPreparedRange(char32_t first, char32_t last) {
        preparedFirst_ = first;
        preparedLast_ = last;
    }

    /// Starts a frame: empties the atlas if the last one overflowed it.
    void BeginFrame();

    /// Glyphs of one font at one pixel size, for the layout; AtlasGlyphs behind every GlyphBox.
    class Face final : public GlyphSource {
    public:
        LineMetrics Line() override;
        const GlyphBox* Glyph(char32_t codepoint) override;
        int Kerning(char32_t previous, char32_t next) override;

    private:
        friend class TextCache;
        Face(TextCache& cache, FontId font, int pixelSize, int outline)
            : cache_(&cache), font_(font), size_(pixelSize), outline_(outline) {}
        TextCache* cache_;
        FontId font_;
        int size_;
        int outline_;
    };
    /// The glyphs of `font` at `pixelSize` (clamped to 1..MaxPixelSize); with an `outline` (clamped
    /// to 0..MaxOutline), the rings of that many pixels around them instead, kept apart from the glyphs.
    Face At(FontId font, int pixelSize, int outline = 0);

    /// A texture coordinate, on the first page, of a fully covered texel: filled rectangles drawn with it
    /// batch with the text on that page.
    float SolidUv() const;
    /// The first page's texture; 0 before any glyph has ink.
    unsigned FirstPage() const { return pages_.empty() ? 0u : pages_.front().texture; }

    /// Frees the pages and forgets every glyph (the textures' context must still be usable).
    void Clear();

    /// Glyphs rasterised and kept (a codepoint drawn with the fallback adds none).
    std::size_t GlyphCount() const { return glyphs_.size(); }
    std::size_t PageCount() const { return pages_.size(); }
    std::size_t MaxPages() const { return maxPages_; }

private:
    struct Page {
        unsigned texture = 0;
        int size = 0;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };

    const AtlasGlyph* Find(FontId font, int size, int outline, char32_t codepoint);
    const AtlasGlyph* Add(FontId font, int size, int outline, char32_t codepoint);
    bool Place(int width, int height, Page*& page, int& x, int& y);
    void OpenPage(Page& page);
    void Empty();

    AtlasTextures& textures_;
    int pageSize_;
    int firstPageSize_;
    std::size_t maxPages_;
    std::vector<GlyphFont*> fonts_;
    std::vector<Page> pages_;
    std::deque<AtlasGlyph> glyphs_;  // a deque, so glyphs handed out stay put as more are added
    std::unordered_map<std::uint64_t, const AtlasGlyph*> index_;  // null: cannot be drawn
    std::unordered_map<std::uint64_t, int> kerning_;              // a node per pair, made when first seen
    std::unordered_map<std::uint32_t, LineMetrics> lines_;
    char32_t preparedFirst_ = 1;
    char32_t preparedLast_ = 0;
    std::size_t filling_ = 0;  // the page glyphs are being added to
    AlphaBitmap bitmap_, padded_;
    bool overflowed_ = false;
};

}  // namespace Nuvra::Platform::Desktop
