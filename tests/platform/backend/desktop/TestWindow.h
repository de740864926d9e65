#pragma once
// What the tests that draw with GL share: a hidden window of the shipped assets, unpaced,
// with the software rasteriser on the test's own thread (for the thread checker), and a
// fixture that holds the backend and the engine over it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/DesktopConfig.h"
#include "platform/core/Engine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

/// A fixture with a window: OpenWindow in SetUp (then check HasFatalFailure), CloseWindow in TearDown.
class GlWindowTest : public ::testing::Test {
protected:
    void OpenWindow(const Nuvra::Platform::Desktop::DesktopConfig& config) {
        Nuvra::Platform::Log::SetEcho(false);
        config_ = config;
        backend_ = std::make_unique<Nuvra::Platform::Desktop::DesktopBackend>(config_);
        engine_ = std::make_unique<Nuvra::Platform::Engine>(*backend_);
        ASSERT_TRUE(backend_->Init(*engine_));
    }
    void CloseWindow() {
        engine_->Shutdown();
        backend_->Shutdown();
        Nuvra::Platform::Log::SetEcho(true);
    }

#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps what its shader compiler made until exit; not ours to free.
    __lsan::ScopedDisabler driverAllocations_;
#endif
    Nuvra::Platform::Desktop::DesktopConfig config_;
    std::unique_ptr<Nuvra::Platform::Desktop::DesktopBackend> backend_;
    std::unique_ptr<Nuvra::Platform::Engine> engine_;
};

}  // namespace RolvexTest
