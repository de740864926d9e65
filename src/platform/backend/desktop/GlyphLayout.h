#pragma once
// Lays out UTF-8 text from glyph metrics alone, placing glyphs as the font
// renderer places them in a whole string: pens on whole pixels, kerning
// between neighbours, a block at least one line tall and as wide as the ink
// or the advances, whichever reaches further. No GL and no font here, so the
// layout is testable with made-up metrics.

#include <cstddef>
#include <string_view>
#include <vector>

namespace Nuvra::Platform::Desktop {

/// One glyph's metrics in pixels; the ink box is relative to the pen on the baseline.
struct GlyphBox {
    int left = 0;  ///< ink's left edge, right of the pen
    int top = 0;   ///< ink's top edge, above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;  ///< pen movement to the next glyph
};

/// A font's line at one pixel size.
struct LineMetrics {
    int ascent = 0;  ///< baseline below the line's top
    int height = 0;
};

/// Glyphs of one font at one pixel size, as the layout asks for them.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual LineMetrics Line() = 0;
    /// The glyph drawn for `codepoint`, the font's fallback where it has none; null when nothing can be drawn.
    /// Stays valid until the source's owner says otherwise (the atlas: until the frame ends).
    virtual const GlyphBox* Glyph(char32_t codepoint) = 0;
    /// Extra pen movement between two neighbours, in pixels.
    virtual int Kerning(char32_t previous, char32_t next) = 0;
};

/// A glyph with ink, its ink's top left corner in block pixels (from the block's top left, y down).
struct PlacedGlyph {
    const GlyphBox* glyph = nullptr;
    int x = 0;
    int y = 0;
};

/// The laid-out block's size in pixels; zero when nothing can be drawn.
struct TextBlock {
    int width = 0;
    int height = 0;
};

/// What a malformed UTF-8 sequence decodes to.
inline constexpr char32_t ReplacementCodepoint = 0xFFFD;

/// Lays `text` out as one line: `glyphs` (cleared first, its storage reused) gets every glyph
/// with ink, and the block's size is returned.
TextBlock LayOutLine(std::string_view text, GlyphSource& source, std::vector<PlacedGlyph>& glyphs);

}  // namespace Nuvra::Platform::Desktop
