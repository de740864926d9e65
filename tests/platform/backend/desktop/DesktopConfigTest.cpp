/*
 * Checks that window size text is either accepted whole or refused with the outputs left
 * untouched, and that a default config is a 540 by 960 window.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/desktop/DesktopConfig.h"

using namespace Nuvra::Platform::Desktop;

namespace {

struct SizeCase {
    const char* text;
    bool ok;
    int width;
    int height;
};

TEST(DesktopConfigTest, ParseWindowSizeAcceptsOnlyTwoPositiveSides) {
    // The pair 16384 and 16385 pins the largest side allowed, and the eleven-digit width, too big
    // for 32 bits, must be refused rather than wrap.
    const SizeCase cases[] = {
        {"540x960", true, 540, 960},  {"1280X720", true, 1280, 720}, {"1x1", true, 1, 1},
        {"16384x2", true, 16384, 2},  {"16385x2", false, 0, 0},      {"0x960", false, 0, 0},
        {"-540x960", false, 0, 0},    {"540x", false, 0, 0},         {"x960", false, 0, 0},
        {"540", false, 0, 0},         {"540x960x2", false, 0, 0},    {" 540x960", false, 0, 0},
        {"540 x 960", false, 0, 0},   {"+540x960", false, 0, 0},     {"", false, 0, 0},
        {"99999999999x5", false, 0, 0},
    };
    for (const SizeCase& c : cases) {
        // No accepted case yields 7 or 8, so finding them after a refusal such as "540x" shows
        // that neither output was written.
        int width = 7, height = 8;
        EXPECT_EQ(ParseWindowSize(c.text, width, height), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(width, c.ok ? c.width : 7) << '"' << c.text << "\" width";
        EXPECT_EQ(height, c.ok ? c.height : 8) << '"' << c.text << "\" height";
    }
}

TEST(DesktopConfigTest, DefaultsArePortraitWithoutScreenshot) {
    const DesktopConfig config;
    EXPECT_EQ(config.width, 540);
    EXPECT_EQ(config.height, 960);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_TRUE(config.screenshotFile.empty());
}

}  // namespace
