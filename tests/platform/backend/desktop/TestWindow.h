#pragma once
// What the tests that draw with GL share: a hidden window of the shipped assets, unpaced,
// with the software rasteriser on the test's own thread (for the thread checker).

#include <cstdlib>

#include "platform/backend/desktop/DesktopConfig.h"

namespace RolvexTest {

inline Nuvra::Platform::Desktop::DesktopConfig TestWindowConfig(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LP_NUM_THREADS", "0", 1);
    Nuvra::Platform::Desktop::DesktopConfig config;
    config.width = width;
    config.height = height;
    config.assetsFolder = ROLVEX_ASSETS;
    config.uncapped = true;
    return config;
}

}  // namespace RolvexTest
