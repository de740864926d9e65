#pragma once
// Lays out UTF-8 text from glyph metrics alone, placing glyphs as the font
// renderer places them in a whole string: pens on whole pixels, kerning
// between neighbours, a block at least one line tall and as wide as the ink
// or the advances, whichever reaches further. No GL and no font here, so the
// layout is testable with made-up metrics.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Text.h"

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
    char32_t codepoint = 0;  ///< what it draws, so an outline or other variant can be found
};

/// The laid-out block's size in pixels; zero when nothing can be drawn.
struct TextBlock {
    int width = 0;
    int height = 0;
};

/// What a malformed UTF-8 sequence decodes to.
inline constexpr char32_t ReplacementCodepoint = 0xFFFD;

/// How a block of several lines is laid out.
struct TextFlow {
    /// Lines break at spaces to stay within this many pixels; 0 or less breaks only at '\n'.
    int wrapWidth = 0;
    /// Baseline to baseline, as a multiple of the line height (never below a pixel).
    float lineSpacing = 1.0f;
    /// Where each line sits across the block's width.
    HorizontalAlign align = HorizontalAlign::Left;
};

/// Lays `text` out as lines broken at every '\n' and, with a wrap width, at the last space before
/// a line would grow wider than it (a longer word keeps a line of its own); the space at a break is
/// not drawn. `glyphs` (cleared first, storage reused) gets every glyph with ink; the block is as
/// wide as its widest line and as tall as its lines, and holds all of their ink.
TextBlock LayOutText(std::string_view text, GlyphSource& source, const TextFlow& flow,
                     std::vector<PlacedGlyph>& glyphs);

/// Lays `text` out as one line: `glyphs` (cleared first, its storage reused) gets every glyph
/// with ink, and the block's size is returned.
TextBlock LayOutLine(std::string_view text, GlyphSource& source, std::vector<PlacedGlyph>& glyphs);

/// `text` when its one line is at most `maxWidth` pixels wide; else the longest start of it
/// (whole characters, without the spaces before the cut) followed by "…" that is, kept in
/// `fitted` (its storage reused); just "…" when no start fits.
std::string_view FitLine(std::string_view text, GlyphSource& source, int maxWidth, std::string& fitted);

}  // namespace Nuvra::Platform::Desktop
