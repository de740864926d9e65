// SVG pictures rendered on the CPU: premultiplied RGBA, rows top first, at the
// size asked for, stretched to it; missing and broken files fail with one warning.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/Log.h"
#include "platform/backend/desktop/SvgRaster.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Opens SVG files from the test data and the shipped assets, renders them into an RgbaBitmap and
// reads single pixels back to check colour, coverage and stretching. Pixel finds a pixel by the
// bitmap's own width, so the tests assert that size first where it varies. WarningCount wraps the
// failing opens and counts what they log. Log echo is global state, so whatever turns it off turns
// it on again before its test ends.
const std::filesystem::path Pictures = std::filesystem::path(ROLVEX_TEST_DATA) / "ui";

// Counts the warnings logged while it lives, keeping them off the console.
class WarningCount {
public:
    // The handler captures this, so it is subscribed only in the body, once both members are
    // built.
    WarningCount()
        : handler_(Log::MessageEvent::Handler::FromCallable(
              [this](const std::string&, const std::string&, LogType type) { count += type == LogType::Warning; })) {
        Log::SetEcho(false);
        Log::MessageReceived().Subscribe(handler_);
    }
    // Unsubscribing comes first, since the callable writes to count, which is about to die.
    ~WarningCount() {
        Log::MessageReceived().Unsubscribe(handler_);
        Log::SetEcho(true);
    }
    // A copy's handler would still count into the original object.
    WarningCount(const WarningCount&) = delete;
    WarningCount& operator=(const WarningCount&) = delete;
    int count = 0;

private:
    Log::MessageEvent::Handler handler_;
};

// Four bytes a pixel: in a 40 wide bitmap, (10, 19) starts at byte (19 * 40 + 10) * 4 = 3080.
// Nothing checks the range.
const std::uint8_t* Pixel(const RgbaBitmap& bitmap, int x, int y) {
    return &bitmap.pixels[static_cast<std::size_t>((y * bitmap.width + x) * 4)];
}

TEST(SvgRasterTest, RendersPremultipliedRedFirstStretchedToTheSizeAsked) {
    SvgRaster picture;
    ASSERT_TRUE(picture.Open(Pictures / "half-red.svg"));
    EXPECT_EQ(picture.Size(), glm::vec2(40.0f, 20.0f));
    RgbaBitmap bitmap;
    const struct { int width, height; } sizes[] = {{40, 20}, {80, 40}, {30, 60}};  // the last squeezes it: no letterbox
    for (const auto& size : sizes) {
        ASSERT_TRUE(picture.Render(size.width, size.height, bitmap));
        ASSERT_EQ(bitmap.width, size.width);
        ASSERT_EQ(bitmap.height, size.height);
        ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(size.width * size.height * 4));
        // The bottom row tells stretching from letterboxing: at 30x60 a picture kept in proportion
        // would be 15 rows high and could not fill both row 59 and row 0.
        const std::uint8_t* left = Pixel(bitmap, size.width / 4, size.height - 1);
        EXPECT_NEAR(left[0], 128, 1) << "red at half alpha, premultiplied";
        EXPECT_EQ(left[1], 0);
        EXPECT_EQ(left[2], 0);
        EXPECT_NEAR(left[3], 128, 1);
        const std::uint8_t* right = Pixel(bitmap, size.width * 3 / 4, 0);
        EXPECT_EQ(right[3], 0) << "the right half stays empty at " << size.width << "x" << size.height;
    }
}

TEST(SvgRasterTest, TheGameSpritesRenderWithInkInsideAndClearCorners) {
    for (const char* name : {"gem", "sound-on", "sound-off", "music-on", "music-off"}) {
        SvgRaster picture;
        ASSERT_TRUE(picture.Open(std::filesystem::path(ROLVEX_ASSETS) / "ui" / (std::string(name) + ".svg")));
        EXPECT_EQ(picture.Size(), glm::vec2(128.0f, 128.0f)) << name;
        RgbaBitmap bitmap;
        ASSERT_TRUE(picture.Render(64, 64, bitmap));
        EXPECT_EQ(Pixel(bitmap, 0, 0)[3], 0) << name;
        EXPECT_EQ(Pixel(bitmap, 63, 63)[3], 0) << name;
        int inked = 0;
        for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
            const std::uint8_t alpha = bitmap.pixels[i + 3];
            inked += alpha > 0 ? 1 : 0;
            // Premultiplied colour is scaled by alpha, so no channel may exceed it.
            for (int c = 0; c < 3; ++c) ASSERT_LE(bitmap.pixels[i + c], alpha) << name << ": premultiplied";
        }
        // More than 819 of the 4096 pixels must have some coverage.
        EXPECT_GT(inked, 64 * 64 / 5) << name;
    }
}

TEST(SvgRasterTest, MissingAndBrokenPicturesFailWithOneWarningEachAndBadSizesAreRefused) {
    for (const char* file : {"no-such-picture.svg", "broken.svg"}) {
        // Made anew for each file, so one file's warning cannot hide another's silence.
        WarningCount warnings;
        SvgRaster picture;
        EXPECT_FALSE(picture.Open(Pictures / file)) << file;
        EXPECT_EQ(warnings.count, 1) << file;
        EXPECT_FALSE(picture.IsOpen());
        RgbaBitmap bitmap;
        EXPECT_FALSE(picture.Render(16, 16, bitmap)) << "a closed picture draws nothing";
    }
    SvgRaster picture;
    ASSERT_TRUE(picture.Open(Pictures / "half-red.svg"));
    Log::SetEcho(false);
    RgbaBitmap bitmap;
    for (const auto& size : {std::pair{0, 10}, std::pair{10, -1}, std::pair{SvgRaster::MaxSide + 1, 10}})
        EXPECT_FALSE(picture.Render(size.first, size.second, bitmap)) << size.first << "x" << size.second;
    Log::SetEcho(true);
}

}  // namespace
