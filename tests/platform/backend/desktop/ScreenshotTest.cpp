/*
 * Checks that image rows, read bottom first, end up top first in a PNG file. FlipRows reverses the
 * rows in place inside a tightly packed byte vector, and WritePng stores them in the order it is
 * given, so the flip has to come before the write. The written file is decoded again with
 * stb_image, which shows that size, row order and colours survive the trip. Files go to a
 * temporary folder that is removed when the test's scope ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/backend/desktop/Screenshot.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

using namespace Nuvra::Platform::Desktop;

namespace {

// Row r of an image is filled with the byte r, so a row's position shows where it went.
std::vector<std::uint8_t> Rows(int rowBytes, int height) {
    std::vector<std::uint8_t> pixels;
    for (int r = 0; r < height; ++r) {
        pixels.insert(pixels.end(), static_cast<std::size_t>(rowBytes), static_cast<std::uint8_t>(r));
    }
    return pixels;
}

TEST(ScreenshotTest, FlipRowsReversesRowOrderAndKeepsRowsWhole) {
    // An odd height has a middle row that must stay where it is, and height 0 passes an empty
    // vector, where the call has to return without touching a row.
    for (int height : {0, 1, 2, 3, 8}) {
        constexpr int rowBytes = 12;
        std::vector<std::uint8_t> pixels = Rows(rowBytes, height);
        FlipRows(pixels, rowBytes, height);
        for (int r = 0; r < height; ++r) {
            for (int b = 0; b < rowBytes; ++b) {
                // With height 3 the rows must read 2, 1, 0. Looking at all 12 bytes of a row also
                // catches a flip that reverses bytes inside it.
                EXPECT_EQ(pixels[static_cast<std::size_t>(r * rowBytes + b)], height - 1 - r)
                    << "height " << height << " row " << r << " byte " << b;
            }
        }
    }
}

TEST(ScreenshotTest, FlipRowsTwiceGivesTheImageBack) {
    std::vector<std::uint8_t> pixels;
    // 37 is odd, so the 140 products stay distinct modulo 256: no two rows are alike, and a flip
    // that did nothing would show.
    for (int i = 0; i < 5 * 7 * 4; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 37));
    const std::vector<std::uint8_t> original = pixels;
    FlipRows(pixels, 7 * 4, 5);
    EXPECT_NE(pixels, original);
    FlipRows(pixels, 7 * 4, 5);
    EXPECT_EQ(pixels, original);
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rolvex-shot-XXXXXX").string();
        // mkdtemp writes the real name over the Xs in place, so the pattern is a usable path only
        // after success. On failure path_ stays empty, which the tests assert against and the
        // destructor skips.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(ScreenshotTest, WritePngStoresTheTopRowFirstAndOpaquePixels) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // Rows as GL reads them: bottom (red) first, then top (blue).
    std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                                        0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    FlipRows(pixels, 3 * 4, 2);
    const std::filesystem::path file = folder.Path() / "shot.png";
    ASSERT_TRUE(WritePng(file, pixels, 3, 2));

    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels, so the buffer has 4 bytes a pixel whatever the
    // file stores.
    stbi_uc* decoded = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    const std::vector<std::uint8_t> image(decoded, decoded + 3 * 2 * 4);
    stbi_image_free(decoded);
    EXPECT_EQ(image[0], 0) << "top left is blue";
    EXPECT_EQ(image[2], 255);
    // Byte 3 * 4 = 12 starts the second row, since a row is three pixels of four bytes.
    EXPECT_EQ(image[3 * 4], 255) << "bottom left is red";
    EXPECT_EQ(image[3 * 4 + 2], 0);
}

TEST(ScreenshotTest, WritePngRefusesMissingPixelsAndUnwritableFiles) {
    Nuvra::Platform::Log::SetEcho(false);
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // 12 bytes, where 2 x 2 pixels need 16. For 0 x 0 they would be more than enough, so that call
    // is refused for its size.
    const std::vector<std::uint8_t> tooFew(3 * 4, 0);
    EXPECT_FALSE(WritePng(folder.Path() / "a.png", tooFew, 2, 2));
    EXPECT_FALSE(WritePng(folder.Path() / "b.png", tooFew, 0, 0));
    const std::vector<std::uint8_t> enough(2 * 2 * 4, 0);
    // The pixels are complete here, so the failure comes from the folder that does not exist.
    EXPECT_FALSE(WritePng(folder.Path() / "missing" / "c.png", enough, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.png"));
    Nuvra::Platform::Log::SetEcho(true);
}

}  // namespace
