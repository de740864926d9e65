// Interface arithmetic: window to drawable pixels and where a text sits in its rectangle.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/backend/desktop/TextLayout.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Feeds fixed rectangles and sizes to plain layout functions and compares the results, with no
// window or font involved. Placement is a table test: each row pairs two alignments with the
// corner expected for one shared box and block. The other tests pin the edge cases: text larger
// than its box, fractional positions, zero window sizes and unusable font sizes.
struct PlaceCase {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    float x, y;  // expected corner
};

// A 40x10 block in a 100x50 box at (10, 20), y up.
TEST(TextLayoutTest, AlignmentsPlaceTheBlockInsideTheBox) {
    // The corner is the block's lower left. Center gives 10 + (100 - 40) / 2 = 40, Top gives 20 +
    // 50 - 10 = 60 and Middle gives 20 + (50 - 10) / 2 = 40.
    const UiRect box{10.0f, 20.0f, 100.0f, 50.0f};
    const glm::vec2 size(40.0f, 10.0f);
    const PlaceCase cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 10.0f, 60.0f},
        {HorizontalAlign::Center, VerticalAlign::Top, 40.0f, 60.0f},
        {HorizontalAlign::Right, VerticalAlign::Top, 70.0f, 60.0f},
        {HorizontalAlign::Left, VerticalAlign::Middle, 10.0f, 40.0f},
        {HorizontalAlign::Center, VerticalAlign::Middle, 40.0f, 40.0f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 70.0f, 20.0f},
        {HorizontalAlign::Left, VerticalAlign::Bottom, 10.0f, 20.0f},
    };
    for (const PlaceCase& c : cases) {
        const UiRect placed = PlaceText(box, size, c.horizontal, c.vertical);
        const int h = static_cast<int>(c.horizontal), v = static_cast<int>(c.vertical);
        EXPECT_EQ(placed, (UiRect{c.x, c.y, 40.0f, 10.0f})) << "horizontal " << h << " vertical " << v;
    }
}

TEST(TextLayoutTest, ABlockLargerThanItsBoxOverflowsAsAligned) {
    const UiRect box{0.0f, 0.0f, 20.0f, 10.0f};
    const glm::vec2 size(60.0f, 30.0f);
    // Negative slack is not clamped: (20 - 60) / 2 = -20 and (10 - 30) / 2 = -10, so the overflow
    // is equal on opposite sides.
    EXPECT_EQ(PlaceText(box, size, HorizontalAlign::Center, VerticalAlign::Middle),
              (UiRect{-20.0f, -10.0f, 60.0f, 30.0f}));
    EXPECT_EQ(PlaceText(box, size, HorizontalAlign::Right, VerticalAlign::Top),
              (UiRect{-40.0f, -20.0f, 60.0f, 30.0f}));
}

TEST(TextLayoutTest, PlacedCornersLandOnWholePixels) {
    // Centring 7 pixels in 10 gives 1.5: resampled glyphs would blur.
    const UiRect placed =
        PlaceText({0.25f, 0.0f, 10.0f, 10.0f}, {7.0f, 4.0f}, HorizontalAlign::Center, VerticalAlign::Middle);
    EXPECT_EQ(placed.x, std::round(placed.x));
    EXPECT_EQ(placed.y, std::round(placed.y));
    // The unrounded corner is 0.25 + 1.5 = 1.75, so 2 is the one whole number within the
    // tolerance. Rounding the offset before adding the box's origin would leave a fraction.
    EXPECT_NEAR(placed.x, 1.75f, 0.5f);
    EXPECT_NEAR(placed.y, 3.0f, 0.5f);
}

TEST(TextLayoutTest, DrawableScaleIsDrawablePixelsPerWindowPixel) {
    EXPECT_EQ(DrawableScale(540, 960, 540, 960), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(DrawableScale(540, 960, 1080, 1920), glm::vec2(2.0f, 2.0f));
    EXPECT_EQ(DrawableScale(400, 300, 600, 600), glm::vec2(1.5f, 2.0f));
    // A window being created or minimised may report zero sizes.
    EXPECT_EQ(DrawableScale(0, 960, 1080, 1920), glm::vec2(1.0f, 1.0f));
    // One zero size resets both axes: with a window width of 0 above, y is 1 although 1920 / 960
    // is 2.
    EXPECT_EQ(DrawableScale(540, 960, 0, 0), glm::vec2(1.0f, 1.0f));
}

TEST(TextLayoutTest, RectsAndFontSizesScaleToDrawablePixels) {
    EXPECT_EQ(ToDrawable({10.0f, 20.0f, 30.0f, 40.0f}, {2.0f, 1.5f}), (UiRect{20.0f, 30.0f, 60.0f, 60.0f}));
    EXPECT_EQ(TextPixelSize(24.0f, 2.0f), 48);
    EXPECT_EQ(TextPixelSize(10.4f, 1.0f), 10);
    EXPECT_EQ(TextPixelSize(10.6f, 1.0f), 11);
    EXPECT_EQ(TextPixelSize(0.1f, 1.0f), 1);
    EXPECT_EQ(TextPixelSize(-5.0f, 1.0f), 1);
    EXPECT_EQ(TextPixelSize(std::nanf(""), 1.0f), 1);
    // Sizes round to the nearest pixel and are held between 1 and the maximum; here 4000 * 2 =
    // 8000 is cut down. NaN also has to end at 1, as converting it to an integer is undefined.
    EXPECT_EQ(TextPixelSize(4000.0f, 2.0f), MaxTextPixelSize);
}

}  // namespace
