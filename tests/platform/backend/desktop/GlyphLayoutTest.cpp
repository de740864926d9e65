// Laying out a line from glyph metrics: UTF-8 decoding, pens, kerning, the
// block's size from ink and advances, and no allocation once storage is reused.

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

TEST(GlyphLayoutTest, ReusedStorageAllocatesNothing) {
    FakeSource source;
    std::vector<PlacedGlyph> glyphs;
    const std::string longest = "ab ja f a^ ab ja f a^";
    LayOutLine(longest, source, glyphs);
    RolvexTest::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        LayOutLine(longest, source, glyphs);
        LayOutLine("aa", source, glyphs);
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
