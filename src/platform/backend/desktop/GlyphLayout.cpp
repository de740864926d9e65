#include "platform/backend/desktop/GlyphLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/crypto/Utf16Le.h"

namespace Nuvra::Platform::Desktop {
namespace {

// A line's extent along x from its pen's start: ink left of the pen reaches below 0.
struct Span {
    int left = 0;
    int right = 0;
};

// Places the glyphs of text[begin, end) on a line whose pen starts at 0 and whose baseline is
// `baseline` pixels below the block's top, appending those with ink; returns the line's span
// and widens the vertical ink bounds.
Span PlaceLine(std::string_view text, std::size_t begin, std::size_t end, int baseline, GlyphSource& source,
               std::vector<PlacedGlyph>* glyphs, int& minY, int& maxY) {
    Span span;
    int pen = 0;
    char32_t previous = 0;
    bool any = false;
    for (std::size_t position = begin; position < end;) {
        const char32_t codepoint = NextUtf8CodePoint(text, position);
        const GlyphBox* glyph = source.Glyph(codepoint);
        if (glyph == nullptr) continue;
        if (any) pen += source.Kerning(previous, codepoint);
        const int x = pen + glyph->left;
        const int y = baseline - glyph->top;
        if (glyph->width > 0 && glyph->height > 0) {
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x + glyph->width);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y + glyph->height);
            if (glyphs != nullptr) glyphs->push_back({glyph, x, y, codepoint});
        }
        pen += glyph->advance;
        previous = codepoint;
        any = true;
    }
    span.right = std::max(span.right, pen);
    return span;
}

int Width(std::string_view text, std::size_t begin, std::size_t end, GlyphSource& source) {
    int minY = 0, maxY = 0;
    const Span span = PlaceLine(text, begin, end, 0, source, nullptr, minY, maxY);
    return span.right - span.left;
}

// The end of the line that starts at `begin` in a paragraph ending at `end`, greedily by whole
// words; `next` is where the following line starts, past the spaces at the break.
std::size_t BreakLine(std::string_view text, std::size_t begin, std::size_t end, int wrapWidth, GlyphSource& source,
                      std::size_t& next) {
    next = end;
    if (wrapWidth <= 0) return end;
    std::size_t lineEnd = begin;
    for (std::size_t position = begin; position < end;) {
        std::size_t wordStart = position;
        while (wordStart < end && text[wordStart] == ' ') ++wordStart;
        if (wordStart == end) break;
        std::size_t wordEnd = wordStart;
        while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
        // The first word stays, however long: a line never starts empty.
        if (lineEnd > begin && Width(text, begin, wordEnd, source) > wrapWidth) break;
        lineEnd = wordEnd;
        position = wordEnd;
    }
    if (lineEnd == begin) lineEnd = end;
    next = lineEnd;
    while (next < end && text[next] == ' ') ++next;
    return lineEnd;
}

// Calls `line(begin, end, index)` for every line of the text in order.
template <typename Line>
void ForEachLine(std::string_view text, GlyphSource& source, int wrapWidth, Line&& line) {
    int index = 0;
    std::size_t begin = 0;
    while (true) {
        std::size_t paragraphEnd = text.find('\n', begin);
        const bool last = paragraphEnd == std::string_view::npos;
        if (last) paragraphEnd = text.size();
        std::size_t lineBegin = begin;
        do {
            std::size_t next = paragraphEnd;
            const std::size_t lineEnd = BreakLine(text, lineBegin, paragraphEnd, wrapWidth, source, next);
            line(lineBegin, lineEnd, index++);
            lineBegin = next;
        } while (lineBegin < paragraphEnd);
        if (last) return;
        begin = paragraphEnd + 1;
    }
}

}  // namespace

TextBlock LayOutText(std::string_view text, GlyphSource& source, const TextFlow& flow,
                     std::vector<PlacedGlyph>& glyphs) {
    glyphs.clear();
    const LineMetrics metrics = source.Line();
    const int step = std::max(1, static_cast<int>(std::lround(static_cast<float>(metrics.height) * flow.lineSpacing)));
    // First the widest line, so the second pass can align each line across the block.
    int width = 0, lines = 0;
    ForEachLine(text, source, flow.wrapWidth, [&](std::size_t begin, std::size_t end, int index) {
        width = std::max(width, Width(text, begin, end, source));
        lines = index + 1;
    });
    if (width <= 0) return {};
    int minY = 0, maxY = (lines - 1) * step + metrics.height;
    ForEachLine(text, source, flow.wrapWidth, [&](std::size_t begin, std::size_t end, int index) {
        const std::size_t first = glyphs.size();
        const Span span = PlaceLine(text, begin, end, metrics.ascent + index * step, source, &glyphs, minY, maxY);
        const int spare = width - (span.right - span.left);
        int shift = -span.left;
        if (flow.align == HorizontalAlign::Center) shift += spare / 2;
        if (flow.align == HorizontalAlign::Right) shift += spare;
        for (std::size_t i = first; i < glyphs.size(); ++i) glyphs[i].x += shift;
    });
    for (PlacedGlyph& placed : glyphs) placed.y -= minY;
    return {width, maxY - minY};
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
        const char32_t codepoint = NextUtf8CodePoint(text, position);
        const GlyphBox* glyph = source.Glyph(codepoint);
        if (glyph == nullptr) continue;
        if (any) pen += source.Kerning(previous, codepoint);
        const int x = pen + glyph->left;
        const int y = line.ascent - glyph->top;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + glyph->width);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y + glyph->height);
        if (glyph->width > 0 && glyph->height > 0) glyphs.push_back({glyph, x, y, codepoint});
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

std::string_view FitLine(std::string_view text, GlyphSource& source, int maxWidth, std::string& fitted) {
    if (Width(text, 0, text.size(), source) <= maxWidth) return text;
    static constexpr std::string_view kEllipsis = "\u2026";
    std::size_t cut = text.size();
    while (cut > 0) {
        // Back to the start of the character before the cut.
        do {
            --cut;
        } while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80);
        std::size_t end = cut;
        while (end > 0 && text[end - 1] == ' ') --end;
        if (end == 0) break;
        fitted.assign(text.substr(0, end));
        fitted.append(kEllipsis);
        if (Width(fitted, 0, fitted.size(), source) <= maxWidth) return fitted;
    }
    fitted.assign(kEllipsis);
    return fitted;
}

}  // namespace Nuvra::Platform::Desktop
