// The game's font renders coverage on the CPU, without a window, and glyphs
// from the atlas set by the layout match the strings it renders whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/GlyphLayout.h"
#include "platform/backend/desktop/TextCache.h"
#include "platform/backend/desktop/TtfFont.h"
#include "platform/backend/desktop/MemoryPages.h"
#include "platform/backend/desktop/FaceFiles.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Opens the installed faces with TtfFont and checks the three ways it draws: whole strings, single
// glyphs and outlines. The whole string is the reference: the same text is laid out from glyphs
// cached in an atlas, composed in memory and compared pixel by pixel. Other tests cover the
// fallback glyph, kerning, the growth of outlines and a font that never opened. A font must be
// opened before it can render, and one instance serves many sizes.
TEST(TtfFontTest, RendersALineOfCoverageSizedByPixelSize) {
    TtfFont font;
    ASSERT_TRUE(font.Open(RolvexTest::FaceFile(FontFace::Ui)));
    AlphaBitmap small, large, longer;
    ASSERT_TRUE(font.Rasterize("Score 42", 20, small));
    ASSERT_TRUE(font.Rasterize("Score 42", 40, large));
    ASSERT_TRUE(font.Rasterize("Score 42000", 20, longer));

    EXPECT_EQ(small.pixels.size(), static_cast<std::size_t>(small.width * small.height));
    // A line is a little taller than the em: room for accents and descenders.
    EXPECT_GE(small.height, 20);
    EXPECT_LE(small.height, 30);
    // Doubling the size doubles the line only roughly, since metrics are rounded to whole pixels
    // at each size.
    EXPECT_NEAR(large.height, 2 * small.height, 2);
    EXPECT_NEAR(large.width, 2 * small.width, 4);
    EXPECT_GT(longer.width, small.width);
    EXPECT_EQ(longer.height, small.height) << "texts of one size share a line height";
    EXPECT_EQ(*std::max_element(small.pixels.begin(), small.pixels.end()), 255) << "solid glyph interiors";
    EXPECT_EQ(small.pixels.front(), 0) << "the top left corner is above the glyphs";
}

TEST(TtfFontTest, LaidOutGlyphsMatchTheWholeRenderedString) {
    TtfFont font;
    ASSERT_TRUE(font.Open(RolvexTest::FaceFile(FontFace::Ui)));
    MemoryPages pages;
    // One 512 texel page serves all the cases, so their glyphs must fit on it together; one left
    // out would have page 0 and stop the test below.
    TextCache cache(pages, 512, 1);
    const TextCache::FontId id = cache.AddFont(font);
    std::vector<PlacedGlyph> glyphs;
    const struct {
        const char* text;
        int pixelSize;
    } cases[] = {{"UI toolkit", 48},   {"Clicked 0", 26},  {"top left", 22},
                 {"bottom right", 22}, {"1234567890", 51}, {"Crème brûlée, naïve façade", 20},
                 {"AVATAR To Ty", 33}, {"j(q)", 17},       {"Score 42", 9}};
    for (const auto& test : cases) {
        AlphaBitmap whole;
        ASSERT_TRUE(font.Rasterize(test.text, test.pixelSize, whole)) << test.text;
        TextCache::Face face = cache.At(id, test.pixelSize);
        const TextBlock block = LayOutLine(test.text, face, glyphs);
        // The sizes must agree exactly, because the comparison uses one index for both bitmaps.
        ASSERT_EQ(block.width, whole.width) << test.text;
        ASSERT_EQ(block.height, whole.height) << test.text;

        // Compose the glyphs; where two overlap, only the union's pixels can differ.
        std::vector<int> composed(whole.pixels.size(), 0), layers(whole.pixels.size(), 0);
        for (const PlacedGlyph& placed : glyphs) {
            const auto& glyph = static_cast<const AtlasGlyph&>(*placed.glyph);
            ASSERT_NE(glyph.page, 0u) << test.text;
            const AlphaBitmap& page = pages.pages.at(glyph.page);
            // Turns texture coordinates back into whole texels. Adding a half rounds to the
            // nearest, where plain truncation could land one texel short.
            const int u = static_cast<int>(glyph.u0 * static_cast<float>(page.width) + 0.5f);
            const int v = static_cast<int>(glyph.v0 * static_cast<float>(page.height) + 0.5f);
            for (int row = 0; row < glyph.height; ++row) {
                for (int column = 0; column < glyph.width; ++column) {
                    const std::size_t at = static_cast<std::size_t>((placed.y + row) * block.width + placed.x + column);
                    // A negative position becomes a huge unsigned index, so this one check catches
                    // ink before the start as well as past the end.
                    ASSERT_LT(at, composed.size()) << test.text;
                    const int ink = page.pixels[static_cast<std::size_t>((v + row) * page.width + u + column)];
                    // The stronger coverage wins where glyphs overlap, and layers counts how many
                    // glyphs put ink on the pixel.
                    composed[at] = std::max(composed[at], ink);
                    layers[at] += ink > 0 ? 1 : 0;
                }
            }
        }
        int differing = 0;
        for (std::size_t i = 0; i < composed.size(); ++i) {
            // A pixel under two or more inked glyphs is excused, as the two ways may blend it
            // differently. Pixels with no layer are still compared, so ink missing from the layout
            // is found.
            if (composed[i] != whole.pixels[i] && layers[i] < 2) ++differing;
        }
        EXPECT_EQ(differing, 0) << test.text;
    }
}

TEST(TtfFontTest, ACodepointTheFontLacksDrawsItsFallback) {
    TtfFont font;
    ASSERT_TRUE(font.Open(RolvexTest::FaceFile(FontFace::Ui)));
    EXPECT_TRUE(font.Provides(U'\u00E9'));
    EXPECT_FALSE(font.Provides(U'\U0010FFFD'));
    GlyphBox box;
    AlphaBitmap bitmap;
    // Rendering succeeds although Provides said no: the caller gets the fallback's box and ink.
    ASSERT_TRUE(font.RenderGlyph(U'\U0010FFFD', 30, box, bitmap));
    EXPECT_GT(box.width, 0);
    EXPECT_GT(box.advance, 0);
    EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(box.width * box.height));
    EXPECT_EQ(*std::max_element(bitmap.pixels.begin(), bitmap.pixels.end()), 255) << "the fallback has ink";
    EXPECT_EQ(font.Kerning(U'A', U'V', 30), 0) << "off, as whole strings were set";
    // Kerning is a setting of the instance and starts off, so the same pair gives 0 before this
    // and a negative distance after.
    font.SetKerning(true);
    EXPECT_LT(font.Kerning(U'A', U'V', 30), 0) << "the font's kerning table pulls A and V together";
}

TEST(TtfFontTest, AnOutlineGrowsTheInkByItsWidthOnEverySideInEveryFace) {
    const struct {
        FontFace face;
        char32_t codepoint;
    } cases[] = {
        {FontFace::Ui, U'8'},       {FontFace::Display, U'8'},      {FontFace::Display, U'W'},
        {FontFace::Icons, U'\uF091'}, {FontFace::System, U'\u2026'}, {FontFace::Ui, U'\u22EE'}};
    for (const auto& test : cases) {
        // Two instances, so the plain glyph's measurements come from a font that has never drawn
        // an outline.
        TtfFont fill, ringed;
        ASSERT_TRUE(fill.Open(RolvexTest::FaceFile(test.face)));
        ASSERT_TRUE(ringed.Open(RolvexTest::FaceFile(test.face)));
        EXPECT_TRUE(fill.Provides(test.codepoint));
        GlyphBox glyph, ring;
        AlphaBitmap glyphInk, ringInk;
        ASSERT_TRUE(fill.RenderGlyph(test.codepoint, 40, glyph, glyphInk));
        for (int outline : {1, 3, 6}) {
            ASSERT_TRUE(ringed.RenderOutline(test.codepoint, 40, outline, ring, ringInk));
            EXPECT_EQ(ringInk.width, ring.width);
            EXPECT_EQ(ringInk.pixels.size(), static_cast<std::size_t>(ring.width * ring.height));
            // An outline of 6 should add 12 pixels across; the 2 pixels of slack allow for
            // rounding at the edges.
            EXPECT_NEAR(ring.width, glyph.width + 2 * outline, 2) << static_cast<int>(test.codepoint) << " " << outline;
            EXPECT_NEAR(ring.height, glyph.height + 2 * outline, 2)
                << static_cast<int>(test.codepoint) << " " << outline;
            // The ring advances like its glyph, so outlined text stays aligned with the fill over
            // it.
            EXPECT_EQ(ring.advance, glyph.advance);
        }
        // Drawn after the outlines on purpose: a width left set in the font would make this glyph
        // too wide.
        ASSERT_TRUE(ringed.RenderGlyph(test.codepoint, 40, ring, ringInk));
        EXPECT_EQ(ring.width, glyph.width) << "the outline instance still renders plain glyphs";
    }
}

TEST(TtfFontTest, FailsSafelyWithoutAFont) {
    Log::SetEcho(false);
    TtfFont font;
    // After a failed open every call below must still return, reporting failure by false or, for
    // the line metrics, by a zero height.
    EXPECT_FALSE(font.Open("/nonexistent/font.ttf"));
    AlphaBitmap bitmap;
    EXPECT_FALSE(font.Rasterize("text", 20, bitmap));
    GlyphBox box;
    EXPECT_FALSE(font.RenderGlyph(U'a', 20, box, bitmap));
    EXPECT_FALSE(font.RenderOutline(U'a', 20, 2, box, bitmap));
    EXPECT_FALSE(font.Provides(U'a'));
    EXPECT_EQ(font.Line(20).height, 0);
    Log::SetEcho(true);
}

}  // namespace
