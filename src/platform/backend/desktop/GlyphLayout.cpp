#include "platform/backend/desktop/GlyphLayout.h"

#include <algorithm>
#include <cstdint>

namespace Nuvra::Platform::Desktop {

char32_t NextCodepoint(std::string_view text, std::size_t& position) {
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    const std::uint8_t lead = byte(position);
    int length = 1;
    char32_t value = lead;
    char32_t smallest = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else if (lead >= 0xE0) {
        length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0x80) {
        ++position;  // a continuation byte, or a lead that can only start an overlong form
        return ReplacementCodepoint;
    }
    if (lead >= 0xF5 || text.size() - position < static_cast<std::size_t>(length)) {
        ++position;
        return ReplacementCodepoint;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(position + static_cast<std::size_t>(i));
        if ((next & 0xC0u) != 0x80u) {
            ++position;
            return ReplacementCodepoint;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++position;
        return ReplacementCodepoint;
    }
    position += static_cast<std::size_t>(length);
    return value;
}

TextBlock LayOutLine(std::string_view text, GlyphSource& source, std::vector<PlacedGlyph>& glyphs) {
    glyphs.clear();
    const LineMetrics line = source.Line();
    // Bounds from the pen's start on the line's top edge; ink left of the pen or above the line
    // widens the block, as it does for a whole rendered string.
    int pen = 0, minX = 0, maxX = 0, minY = 0, maxY = line.height;
    char32_t previous = 0;
    bool any = false;
    for (std::size_t position = 0; position < text.size();) {
        const char32_t codepoint = NextCodepoint(text, position);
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
