#include "platform/backend/desktop/GlyphLayout.h"

#include <algorithm>
#include <cstdint>

#include "platform/crypto/Utf16Le.h"

namespace Nuvra::Platform::Desktop {

TextBlock LayOutLine(std::string_view text, GlyphSource& source, std::vector<PlacedGlyph>& glyphs) {
    glyphs.clear();
    const LineMetrics line = source.Line();
    // Bounds from the pen's start on the line's top edge; ink left of the pen or above the line
    // widens the block, as it does for a whole rendered string.
    int pen = 0, minX = 0, maxX = 0, minY = 0, maxY = line.height;
    char32_t previous = 0;
    bool any = false;
    for (std::size_t position = 0; position < text.size();) {
        const char32_t codepoint = NextUtf8CodePoint(text, position);
        // Line breaks and wrapping belong here: a new line returns the pen to 0 and moves the
        // baseline down by the line's height, and the bounds take in every line.
        const GlyphBox* glyph = source.Glyph(codepoint);
        if (glyph == nullptr) continue;
        if (any) pen += source.Kerning(previous, codepoint);
        const int x = pen + glyph->left;
        const int y = line.ascent - glyph->top;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + glyph->width);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y + glyph->height);
        if (glyph->width > 0 && glyph->height > 0) glyphs.push_back({glyph, x, y});
        pen += glyph->advance;
        previous = codepoint;
        any = true;
    }
    maxX = std::max(maxX, pen);
    if (!any || maxX <= minX) {
        glyphs.clear();
        return {};
    }
    for (PlacedGlyph& placed : glyphs) {
        placed.x -= minX;
        placed.y -= minY;
    }
    return {maxX - minX, maxY - minY};
}

}  // namespace Nuvra::Platform::Desktop
