// The glyph atlas: one rasterisation per (font, size, codepoint), one fallback
// for every codepoint a font lacks, ink where the texture coordinates say, a
// page budget that is never exceeded, and frames of cached glyphs that allocate nothing.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/backend/desktop/TextCache.h"
#include "platform/backend/desktop/MemoryPages.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform::Desktop;

namespace {

// Square glyphs as wide as the pixel size, each filled with a value from its codepoint, so a
// glyph's texels can be told from its neighbours'. Codepoints from U+E000 up are missing.
class FakeFont final : public GlyphFont {
public:
    // Counted so that a test can prove the metrics of one size are fetched once.
    LineMetrics Line(int pixelSize) override {
        ++lines;
        return {pixelSize, pixelSize + 4};
    }
    bool Provides(char32_t codepoint) override { return codepoint < 0xE000; }
    bool RenderGlyph(char32_t codepoint, int pixelSize, GlyphBox& box, AlphaBitmap& bitmap) override {
        // Recorded before the failure below, so a failed attempt counts as an attempt too.
        rendered.emplace_back(codepoint, pixelSize);
        if (codepoint == U'!') return false;
        // A space has no pixels but keeps its advance, which is how a blank glyph differs from one
        // that fails.
        const int side = codepoint == U' ' ? 0 : pixelSize;
        box = {0, pixelSize, side, side, pixelSize + 1};
        bitmap.width = bitmap.height = side;
        // A missing codepoint is inked as codepoint 0, so the fallback looks the same whichever
        // codepoint asked for it.
        bitmap.pixels.assign(static_cast<std::size_t>(side * side), Ink(Provides(codepoint) ? codepoint : 0));
        return true;
    }
    bool Kerns() const override { return kerns; }
    // A constant -1 can be told from the 0 that a font without kerning must give.
    int Kerning(char32_t, char32_t, int) override {
        ++kernings;
        return -1;
    }
    // A ring is the glyph's square grown by the width on every side.
    bool RenderOutline(char32_t codepoint, int pixelSize, int outline, GlyphBox& box, AlphaBitmap& bitmap) override {
        ringed.emplace_back(codepoint, outline);
        // Size 10 with outline 2 gives a 14 pixel square starting at -2, while the advance stays
        // 11 like the plain glyph's.
        const int side = pixelSize + 2 * outline;
        box = {-outline, pixelSize + outline, side, side, pixelSize + 1};
        bitmap.width = bitmap.height = side;
        bitmap.pixels.assign(static_cast<std::size_t>(side * side), 255);
        return true;
    }
    // Stays within 1 to 250, so ink is never mistaken for the blank border (0) or for the solid
    // texel and the rings (255). 'A' is 65 and gives 66.
    static std::uint8_t Ink(char32_t codepoint) { return static_cast<std::uint8_t>(1 + codepoint % 250); }

    std::vector<std::pair<char32_t, int>> rendered;
    std::vector<std::pair<char32_t, int>> ringed;  // codepoint, outline width
    int lines = 0, kernings = 0;
    bool kerns = true;
};

constexpr int PageSize = 64;

class TextCacheTest : public ::testing::Test {
protected:
    // The codepoint must be one the font can render; U'!' yields null and is asked for directly
    // instead. The cast recovers the page and texture coordinates that the atlas keeps beside the
    // box.
    const AtlasGlyph& Get(char32_t codepoint, int size = 10) {
        const GlyphBox* glyph = cache.At(font, size).Glyph(codepoint);
        EXPECT_NE(glyph, nullptr);
        return static_cast<const AtlasGlyph&>(*glyph);
    }
    // Every texel inside the glyph's coordinates holds its ink, and the border around it is blank.
    void ExpectInk(const AtlasGlyph& glyph, std::uint8_t ink) {
        // Page 0 means the glyph has no place in the atlas, so there would be no texels to look
        // at.
        ASSERT_NE(glyph.page, 0u);
        // One texel as a fraction of the page; the width serves both axes, which relies on square
        // pages.
        const float texel = 1.0f / static_cast<float>(pages.pages.at(glyph.page).width);
        EXPECT_NEAR((glyph.u1 - glyph.u0) / texel, static_cast<float>(glyph.width), 1e-3f);
        EXPECT_NEAR((glyph.v1 - glyph.v0) / texel, static_cast<float>(glyph.height), 1e-3f);
        // Sampling starts half a texel in, at texel centres, so rounding cannot pick a neighbour.
        for (float v = glyph.v0 + texel / 2; v < glyph.v1; v += texel) {
            for (float u = glyph.u0 + texel / 2; u < glyph.u1; u += texel)
                EXPECT_EQ(pages.Texel(glyph.page, u, v), ink);
        }
        EXPECT_EQ(pages.Texel(glyph.page, glyph.u0 - texel / 2, glyph.v0 + texel / 2), 0);
        EXPECT_EQ(pages.Texel(glyph.page, glyph.u1 + texel / 2, glyph.v1 - texel / 2), 0);
    }

    FakeFont fakeFont;
    MemoryPages pages;
    // Declared after the pages and the font it refers to, so it is destroyed before them. The
    // budget is two pages.
    TextCache cache{pages, PageSize, 2};
    TextCache::FontId font = cache.AddFont(fakeFont);
};

TEST_F(TextCacheTest, AGlyphIsRasterisedOncePerFontSizeAndCodepoint) {
    FakeFont other;
    const TextCache::FontId second = cache.AddFont(other);
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        for (char32_t codepoint : {U'A', U'b', U'A', U'\u00E9'}) Get(codepoint);
        Get(U'A', 12);
        cache.At(second, 10).Glyph(U'A');
    }
    using Rendered = std::vector<std::pair<char32_t, int>>;
    // The first frame makes all four entries, in the order asked. The repeated A and the two later
    // frames add none.
    EXPECT_EQ(fakeFont.rendered, (Rendered{{U'A', 10}, {U'b', 10}, {U'\u00E9', 10}, {U'A', 12}}));
    EXPECT_EQ(other.rendered, (Rendered{{U'A', 10}}));
    // Four glyphs from the fixture's font and one from the other: the same codepoint and size
    // under two fonts are two entries.
    EXPECT_EQ(cache.GlyphCount(), 5u);
    EXPECT_EQ(&Get(U'A'), &Get(U'A'));
    EXPECT_NE(&Get(U'A'), &Get(U'A', 12));
}

TEST_F(TextCacheTest, CodepointsTheFontLacksShareItsFallback) {
    const AtlasGlyph& first = Get(U'\uE000');
    const AtlasGlyph& icon = Get(U'\uF8FF');
    EXPECT_EQ(&first, &icon);
    EXPECT_EQ(fakeFont.rendered.size(), 1u);
    ExpectInk(first, FakeFont::Ink(0));
    EXPECT_NE(&Get(U'\uE000', 12), &first) << "each size has its own fallback";
}

TEST_F(TextCacheTest, GlyphsLandWhereTheirCoordinatesPoint) {
    const std::u32string text = U"The quick brown fox";
    std::vector<const AtlasGlyph*> glyphs;
    // Every glyph is placed before any is checked, so one that overwrote an earlier neighbour
    // would be caught.
    for (char32_t codepoint : text) glyphs.push_back(&Get(codepoint, 7));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U' ') {
            EXPECT_EQ(glyphs[i]->page, 0u) << "a blank glyph has no ink to place";
            EXPECT_EQ(glyphs[i]->advance, 8);
            continue;
        }
        ExpectInk(*glyphs[i], FakeFont::Ink(text[i]));
    }
    const float solid = cache.SolidUv();
    EXPECT_EQ(pages.Texel(cache.FirstPage(), solid, solid), 255) << "the solid texel for rectangles";
    EXPECT_EQ(cache.PageCount(), 1u);
}

TEST_F(TextCacheTest, PagesGrowFromASmallFirstOneToTheFullSize) {
    // Full size 64, at most four pages, and a first page of 16 texels.
    TextCache growing{pages, PageSize, 4, 16};
    const TextCache::FontId grown = growing.AddFont(fakeFont);
    const auto get = [&](char32_t codepoint, int size) -> const AtlasGlyph& {
        return static_cast<const AtlasGlyph&>(*growing.At(grown, size).Glyph(codepoint));
    };
    // 6-pixel glyphs take 8 texels with their border: three fit the 16-texel page beside its solid block.
    std::vector<const AtlasGlyph*> small;
    for (char32_t codepoint = U'A'; codepoint <= U'D'; ++codepoint) small.push_back(&get(codepoint, 6));
    // Wider than the 32-texel page: it waits for a full one.
    const AtlasGlyph& wide = get(U'W', 40);
    std::vector<int> sizes;
    for (const auto& [id, page] : pages.pages) sizes.push_back(page.width);
    // Glyphs A to C fill the 16 page, D opens the 32 page, and the 40 pixel glyph needs the 64
    // one.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 64}));
    EXPECT_EQ(small[0]->page, small[2]->page);
    EXPECT_NE(small[3]->page, small[0]->page) << "the fourth went on to the next page";
    for (std::size_t i = 0; i < small.size(); ++i) ExpectInk(*small[i], FakeFont::Ink(U'A' + static_cast<char32_t>(i)));
    EXPECT_EQ(pages.pages.at(wide.page).width, PageSize);
    ExpectInk(wide, FakeFont::Ink(U'W'));
    const float solid = growing.SolidUv();
    EXPECT_EQ(pages.Texel(growing.FirstPage(), solid, solid), 255) << "the solid texel of the small page";
    get(U'X', 40);
    // With its border a 40 pixel glyph takes 42 texels, and two of them need 84, more than the 64
    // of the third page, so X opens the fourth.
    EXPECT_EQ(pages.pages.size(), 4u);
    EXPECT_EQ(pages.pages.rbegin()->second.width, PageSize) << "no page grows past the full size";
}

TEST_F(TextCacheTest, OutlinesAreKeptApartFromTheirGlyphsOncePerWidth) {
    const AtlasGlyph& glyph = Get(U'a');
    // The third argument is the outline width, which is part of what identifies a cached glyph.
    const auto* ring = static_cast<const AtlasGlyph*>(cache.At(font, 10, 2).Glyph(U'a'));
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring, &glyph);
    EXPECT_EQ(ring->width, glyph.width + 4) << "grown by the width on each side";
    ExpectInk(*ring, 255);
    ExpectInk(glyph, FakeFont::Ink(U'a'));
    EXPECT_EQ(cache.At(font, 10, 2).Glyph(U'a'), ring) << "asked again: the same ring";
    EXPECT_NE(cache.At(font, 10, 3).Glyph(U'a'), ring) << "another width is another ring";
    EXPECT_EQ(cache.At(font, 10, TextCache::MaxOutline + 50).Glyph(U'a'),
              cache.At(font, 10, TextCache::MaxOutline).Glyph(U'a'))
        << "widths past the limit are drawn at it";
    // A single entry at the limit shows that the width is clamped before the lookup: both requests
    // above found the same ring.
    EXPECT_EQ(fakeFont.ringed,
              (std::vector<std::pair<char32_t, int>>{{U'a', 2}, {U'a', 3}, {U'a', TextCache::MaxOutline}}));
    EXPECT_EQ(fakeFont.rendered.size(), 1u) << "rings never rasterise the glyph again";
    EXPECT_EQ(cache.At(font, 10, 0).Glyph(U'a'), &glyph) << "width 0 is the glyph";
}

TEST_F(TextCacheTest, AGlyphThatCannotRenderIsNotTriedAgain) {
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        // The failure itself is remembered, and BeginFrame does not forget it.
        EXPECT_EQ(cache.At(font, 10).Glyph(U'!'), nullptr);
    }
    EXPECT_EQ(fakeFont.rendered.size(), 1u);
}

TEST_F(TextCacheTest, AFullAtlasEmptiesAtTheNextFrameAndNeverPassesItsPages) {
    // 20-pixel glyphs take 22 texels with their border: two pages hold only a handful.
    cache.BeginFrame();
    std::vector<const AtlasGlyph*> frame;
    // At most two 22 texel squares fit along a 64 texel side, so two pages hold eight at the very
    // most, far fewer than 26 letters.
    for (char32_t codepoint = U'A'; codepoint <= U'Z'; ++codepoint) frame.push_back(&Get(codepoint, 20));
    EXPECT_EQ(cache.PageCount(), 2u);
    EXPECT_EQ(pages.pages.size(), 2u);
    const AtlasGlyph& last = *frame.back();
    EXPECT_EQ(last.page, 0u) << "left out of the frame that overflowed";
    // The advance is 20 + 1, so text keeps its width even when a glyph cannot be drawn.
    EXPECT_EQ(last.advance, 21) << "but still laid out";
    ExpectInk(*frame.front(), FakeFont::Ink(U'A'));  // what fitted stays put during the frame

    // Emptying waits for the start of a frame, because coordinates already handed out during a
    // frame must go on pointing at the same ink.
    cache.BeginFrame();
    EXPECT_EQ(cache.GlyphCount(), 0u);
    // Z was left out of the full frame and finds room now.
    ExpectInk(Get(U'Z', 20), FakeFont::Ink(U'Z'));
    EXPECT_EQ(cache.PageCount(), 2u) << "the pages are reused, not made again";
    // Ids are not handed out anew: a third page would have raised this to 3.
    EXPECT_EQ(pages.lastId, 2u);

    // Unlike the emptying between frames, this gives up the pages themselves, and the first page's
    // id goes back to 0.
    cache.Clear();
    EXPECT_TRUE(pages.pages.empty());
    EXPECT_EQ(cache.FirstPage(), 0u);
}

TEST_F(TextCacheTest, LinesAndKerningAreAskedOnceAndCachedFramesAllocateNothing) {
    const std::u32string text = U"Score 1234567890 \u00E9\uE000";
    // Walks one line as a layout would: metrics once, then each glyph, with kerning for each
    // neighbouring pair. The 0 in previous skips the pair before the first glyph.
    const auto frame = [&] {
        cache.BeginFrame();
        TextCache::Face face = cache.At(font, 16);
        face.Line();
        char32_t previous = 0;
        for (char32_t codepoint : text) {
            face.Glyph(codepoint);
            if (previous != 0) face.Kerning(previous, codepoint);
            previous = codepoint;
        }
    };
    // This frame fills the cache and may allocate, so it runs before the counter exists.
    frame();
    const int kernings = fakeFont.kernings;
    RolvexTest::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(fakeFont.lines, 1);
    // Ten more frames over the same pairs must not ask the font again.
    EXPECT_EQ(fakeFont.kernings, kernings);
    EXPECT_EQ(cache.At(font, 16).Kerning(U'S', U'c'), -1);

    // A font that does not kern is not asked, so new neighbours cost nothing either.
    fakeFont.kerns = false;
    RolvexTest::AllocationCounter unkerned;
    // The text holds 8 before 9 but never 9 before 8, so this pair is not cached and the 0 cannot
    // be an old answer.
    EXPECT_EQ(cache.At(font, 16).Kerning(U'9', U'8'), 0);
    EXPECT_EQ(unkerned.Count(), 0);
    EXPECT_EQ(fakeFont.kernings, kernings);
}

}  // namespace
