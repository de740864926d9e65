// Laying out text from glyph metrics: UTF-8 decoding, pens, kerning, the
// block's size from ink and advances, lines broken at '\n' and wrapped at
// spaces, each aligned, and no allocation once storage is reused.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/backend/desktop/GlyphLayout.h"
#include "platform/crypto/Utf16Le.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform::Desktop;

namespace {

TEST(GlyphLayoutTest, Utf8DecodesToCodepointsAndMalformedBytesToReplacements) {
    constexpr char32_t R = ReplacementCodepoint;
    const struct {
        std::string text;
        std::vector<char32_t> codepoints;
    } cases[] = {
        {"Ab 1", {U'A', U'b', U' ', U'1'}},
        {"\xC3\xA9t\xC3\xA9", {U'\u00E9', U't', U'\u00E9'}},   // two-byte accents
        {"\xE2\x82\xAC\xEF\xBF\xBD", {U'\u20AC', U'\uFFFD'}},  // three bytes
        {"\xF0\x9F\x8E\xAE!", {U'\U0001F3AE', U'!'}},          // four bytes
        {"\x80!", {R, U'!'}},                                  // a lone continuation
        {"\xC3", {R}},                                         // cut short at the end
        {"\xE2\x82!", {R, R, U'!'}},                           // cut short mid-text
        {"\xC0\xAF", {R, R}},                                  // overlong two bytes
        {"\xE0\x80\xAF", {R, R, R}},                           // overlong three bytes
        {"\xED\xA0\x80", {R, R, R}},                           // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},                    // past U+10FFFF
        {"\xFF?", {R, U'?'}},
    };
    for (const auto& test : cases) {
        std::vector<char32_t> decoded;
        for (std::size_t position = 0; position < test.text.size();)
            decoded.push_back(Nuvra::Platform::NextUtf8CodePoint(test.text, position));
        EXPECT_EQ(decoded, test.codepoints) << test.text;
    }
}

// Glyphs by codepoint from a table; anything else has no glyph. Counts its calls.
class FakeSource final : public GlyphSource {
public:
    LineMetrics Line() override { return line; }
    const GlyphBox* Glyph(char32_t codepoint) override {
        const auto found = glyphs.find(codepoint);
        return found == glyphs.end() ? nullptr : &found->second;
    }
    int Kerning(char32_t previous, char32_t next) override {
        const auto found = kerning.find({previous, next});
        return found == kerning.end() ? 0 : found->second;
    }

    LineMetrics line{16, 20};
    std::map<char32_t, GlyphBox> glyphs{
        // left, top, width, height, advance
        {U'a', {1, 10, 8, 10, 10}},       // a plain glyph
        {U'b', {0, 14, 9, 14, 10}},       // kerned after 'a'
        {U' ', {0, 0, 0, 0, 5}},          // blank
        {U'j', {-3, 10, 6, 14, 5}},       // ink left of the pen and below the line
        {U'f', {1, 15, 12, 15, 7}},       // ink past its advance
        {U'^', {0, 19, 6, 4, 6}},         // reaching above the line's top
        {U'\u00E9', {1, 15, 8, 15, 10}},  // an accent
        {U'\u2026', {1, 3, 8, 3, 10}},    // the ellipsis that ends a cut line
    };
    std::map<std::pair<char32_t, char32_t>, int> kerning{{{U'a', U'b'}, -2}};
};

struct Placement {
    int x, y;
    bool operator==(const Placement&) const = default;
};

std::vector<Placement> Placements(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<Placement> out;
    for (const PlacedGlyph& glyph : glyphs) out.push_back({glyph.x, glyph.y});
    return out;
}

TEST(GlyphLayoutTest, GlyphsSitOnPensMovedByAdvancesAndKerning) {
    FakeSource source;
    std::vector<PlacedGlyph> glyphs;
    const struct {
        const char* text;
        int width, height;
        std::vector<Placement> placed;  // ink corners, y down from the block's top
    } cases[] = {
        {"aa", 20, 20, {{1, 6}, {11, 6}}},
        {"ab", 18, 20, {{1, 6}, {8, 2}}},    // kerned together by 2
        {"ba", 20, 20, {{0, 2}, {11, 6}}},   // no kerning this way round
        {"a a", 25, 20, {{1, 6}, {16, 6}}},  // a blank glyph moves the pen, draws nothing
        {"ja", 18, 20, {{0, 6}, {9, 6}}},    // ink left of the start widens and shifts the block
        {"aj", 15, 20, {{1, 6}, {7, 6}}},    // ink below the line ends inside it (6 + 14 = 20)
        {"f", 13, 20, {{1, 1}}},             // ink past the advance sets the width
        {"a^", 16, 23, {{1, 9}, {10, 0}}},   // ink above the top makes the block taller
        {"a\u00E9", 20, 20, {{1, 6}, {11, 1}}},
        {"a\x01\x61", 20, 20, {{1, 6}, {11, 6}}},  // a glyph the source lacks is skipped
    };
    for (const auto& test : cases) {
        const TextBlock block = LayOutLine(test.text, source, glyphs);
        EXPECT_EQ(block.width, test.width) << test.text;
        EXPECT_EQ(block.height, test.height) << test.text;
        EXPECT_EQ(Placements(glyphs), test.placed) << test.text;
    }
}

TEST(GlyphLayoutTest, NothingDrawableIsAnEmptyBlock) {
    FakeSource source;
    std::vector<PlacedGlyph> glyphs{{nullptr, 1, 2}};
    for (const char* text : {"", "\x01\x02"}) {
        const TextBlock block = LayOutLine(text, source, glyphs);
        EXPECT_EQ(block.width, 0) << text;
        EXPECT_EQ(block.height, 0) << text;
        EXPECT_TRUE(glyphs.empty()) << text;
    }
    const TextBlock blank = LayOutLine("  ", source, glyphs);
    EXPECT_EQ(blank.width, 10) << "blanks still take room, as a rendered string of spaces does";
    EXPECT_TRUE(glyphs.empty());
}

// Every letter a 10 pixel square on the baseline, advancing 10; a space advances 10 with no ink.
class MonoSource final : public GlyphSource {
public:
    LineMetrics Line() override { return {16, 20}; }
    const GlyphBox* Glyph(char32_t codepoint) override { return codepoint == U' ' ? &space_ : &letter_; }
    int Kerning(char32_t, char32_t) override { return 0; }

private:
    GlyphBox letter_{0, 10, 10, 10, 10};
    GlyphBox space_{0, 0, 0, 0, 10};
};

// The lines a layout drew, each as "x:letters" from its first glyph; empty lines as "".
std::vector<std::string> Lines(const std::vector<PlacedGlyph>& glyphs, const TextBlock& block, int step) {
    std::vector<std::string> lines(static_cast<std::size_t>((block.height - 20) / step + 1));
    for (const PlacedGlyph& glyph : glyphs) {
        const int top = glyph.y - 6;  // the ascent less the letter's height
        EXPECT_EQ(top % step, 0) << "glyphs sit on their line's baseline";
        std::string& line = lines.at(static_cast<std::size_t>(top / step));
        if (line.empty()) line = std::to_string(glyph.x) + ":";
        line += static_cast<char>(glyph.codepoint);
    }
    return lines;
}

TEST(GlyphLayoutTest, LinesBreakAtNewlinesAndWrapAtSpacesEachAligned) {
    using HA = Nuvra::Platform::HorizontalAlign;
    const struct {
        const char* text;
        int wrap;
        HA align;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 0, HA::Left, 110, {"0:aaabbbccc"}},              // no wrap: one line, blanks kept
        {"aaa bbb ccc", 70, HA::Left, 70, {"0:aaabbb", "0:ccc"}},        // a line exactly as wide fits
        {"aaa bbb ccc", 69, HA::Left, 30, {"0:aaa", "0:bbb", "0:ccc"}},  // a pixel less does not
        {"aaa bbb ccc", 70, HA::Center, 70, {"0:aaabbb", "20:ccc"}},     // each line across the block
        {"aaa bbb ccc", 70, HA::Right, 70, {"0:aaabbb", "40:ccc"}},
        {"aaaaaaaa bb", 30, HA::Left, 80, {"0:aaaaaaaa", "0:bb"}},  // a longer word stays whole
        {"bb aaaaaaaa", 30, HA::Left, 80, {"0:bb", "0:aaaaaaaa"}},
        {"aa    bb", 40, HA::Right, 20, {"0:aa", "0:bb"}},                     // spaces at a break are not drawn
        {"aaa\nbb", 0, HA::Right, 30, {"0:aaa", "10:bb"}},                     // a newline breaks without wrapping
        {"a\n\nb", 100, HA::Left, 10, {"0:a", "", "0:b"}},                     // an empty line keeps its height
        {"aa bb\ncc dd", 30, HA::Left, 20, {"0:aa", "0:bb", "0:cc", "0:dd"}},  // wrapping within paragraphs
        {"  aa bb", 40, HA::Left, 40, {"20:aa", "0:bb"}},                      // leading blanks stay
    };
    MonoSource source;
    std::vector<PlacedGlyph> glyphs;
    for (const auto& test : cases) {
        const TextBlock block = LayOutText(test.text, source, {test.wrap, 1.0f, test.align}, glyphs);
        EXPECT_EQ(block.width, test.width) << test.text << " at " << test.wrap;
        EXPECT_EQ(block.height, 20 * static_cast<int>(test.lines.size())) << test.text << " at " << test.wrap;
        EXPECT_EQ(Lines(glyphs, block, 20), test.lines) << test.text << " at " << test.wrap;
    }
}

TEST(GlyphLayoutTest, LineSpacingSetsTheBaselineStepAndInkStaysInTheBlock) {
    MonoSource mono;
    std::vector<PlacedGlyph> glyphs;
    const TextBlock spaced = LayOutText("aa bb cc", mono, {20, 1.5f, Nuvra::Platform::HorizontalAlign::Left}, glyphs);
    EXPECT_EQ(spaced.height, 30 * 2 + 20) << "three lines 30 apart";
    EXPECT_EQ(Lines(glyphs, spaced, 30), (std::vector<std::string>{"0:aa", "0:bb", "0:cc"}));
    const TextBlock tight = LayOutText("a\nb", mono, {0, 0.0f, Nuvra::Platform::HorizontalAlign::Left}, glyphs);
    EXPECT_EQ(tight.height, 1 + 20) << "never less than a pixel between lines";

    // Ink above the first line and left of a pen widens the block and moves every glyph into it.
    FakeSource source;
    const TextBlock block = LayOutText("^a\nja", source, {0, 1.0f, Nuvra::Platform::HorizontalAlign::Left}, glyphs);
    ASSERT_EQ(glyphs.size(), 4u);
    for (const PlacedGlyph& glyph : glyphs) {
        EXPECT_GE(glyph.x, 0);
        EXPECT_GE(glyph.y, 0);
        EXPECT_LE(glyph.x + glyph.glyph->width, block.width);
        EXPECT_LE(glyph.y + glyph.glyph->height, block.height);
    }
    EXPECT_EQ(block.height, 3 + 20 + 20) << "the caret reaches 3 above the top";
    EXPECT_EQ(glyphs[2].x, 0) << "the j's ink starts its line";
    EXPECT_TRUE(LayOutText("\n", source, {}, glyphs).width == 0 && glyphs.empty()) << "nothing to draw";
}

TEST(GlyphLayoutTest, ALineTooWideEndsInAnEllipsisAtACharacterThatFits) {
    FakeSource source;
    std::string fitted;
    const struct {
        std::string text;
        int maxWidth;
        std::string shown;
    } cases[] = {
        {"aaa", 30, "aaa"},                                     // fits: as it is
        {"aaaa", 30, "aa\u2026"},                               // the ellipsis takes a letter's room
        {"a a a", 30, "a\u2026"},                               // no space left before the ellipsis
        {"\u00E9\u00E9\u00E9", 25, "\u00E9\u2026"},            // never inside a character's bytes
        {"aaaa", 5, "\u2026"},                                   // nothing fits but the ellipsis
    };
    for (const auto& c : cases) {
        const std::string_view shown = FitLine(c.text, source, c.maxWidth, fitted);
        EXPECT_EQ(shown, c.shown) << c.text << " in " << c.maxWidth;
        std::vector<PlacedGlyph> glyphs;
        if (c.maxWidth >= 10) {  // the ellipsis alone is 10 wide
            EXPECT_LE(LayOutLine(shown, source, glyphs).width, c.maxWidth) << c.text;
        }
    }
    const std::string fits = "aa";
    EXPECT_EQ(FitLine(fits, source, 30, fitted).data(), fits.data()) << "a line that fits is not copied";
}

TEST(GlyphLayoutTest, ReusedStorageAllocatesNothing) {
    FakeSource source;
    std::vector<PlacedGlyph> glyphs;
    const std::string longest = "ab ja f a^ ab ja f a^";
    LayOutLine(longest, source, glyphs);
    LayOutText(longest, source, {}, glyphs);
    RolvexTest::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        LayOutLine(longest, source, glyphs);
        LayOutLine("aa", source, glyphs);
        LayOutText("ab ja f\na^ ab ja f a^", source, {30, 1.2f, Nuvra::Platform::HorizontalAlign::Center}, glyphs);
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
