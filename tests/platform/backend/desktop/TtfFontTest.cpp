// The game's font renders coverage on the CPU, without a window.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/backend/desktop/TtfFont.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

TEST(TtfFontTest, RendersALineOfCoverageSizedByPixelSize) {
    TtfFont font;
    ASSERT_TRUE(font.Open(GameFontFile(ROLVEX_ASSETS)));
    AlphaBitmap small, large, longer;
    ASSERT_TRUE(font.Rasterize("Score 42", 20, small));
    ASSERT_TRUE(font.Rasterize("Score 42", 40, large));
    ASSERT_TRUE(font.Rasterize("Score 42000", 20, longer));

    EXPECT_EQ(small.pixels.size(), static_cast<std::size_t>(small.width * small.height));
    // A line is a little taller than the em: room for accents and descenders.
    EXPECT_GE(small.height, 20);
    EXPECT_LE(small.height, 30);
    EXPECT_NEAR(large.height, 2 * small.height, 2);
    EXPECT_NEAR(large.width, 2 * small.width, 4);
    EXPECT_GT(longer.width, small.width);
    EXPECT_EQ(longer.height, small.height) << "texts of one size share a line height";
    EXPECT_EQ(*std::max_element(small.pixels.begin(), small.pixels.end()), 255) << "solid glyph interiors";
    EXPECT_EQ(small.pixels.front(), 0) << "the top left corner is above the glyphs";
}

TEST(TtfFontTest, FailsSafelyWithoutAFont) {
    Log::SetEcho(false);
    TtfFont font;
    EXPECT_FALSE(font.Open("/nonexistent/font.ttf"));
    AlphaBitmap bitmap;
    EXPECT_FALSE(font.Rasterize("text", 20, bitmap));
    Log::SetEcho(true);
}

}  // namespace
