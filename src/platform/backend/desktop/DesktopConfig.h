#pragma once
// What the desktop backend is told before it opens: window, assets, the
// optional screenshot, and the lighting the scene model does not carry.

#include <filesystem>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace Nuvra::Platform::Desktop {

/// How particles blend with what is behind them.
enum class ParticleBlend { Alpha, Additive };

struct DesktopConfig {
    /// Window size in screen pixels; portrait like a phone by default.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Rolvex";
    /// Sound clip names are paths relative to this folder.
    std::filesystem::path assetsFolder;
    /// When set, the last rendered frame is written here as PNG at shutdown.
    std::filesystem::path screenshotFile;
    /// When set, the texts of the last frame drawn, with their ink bounds, are written there as JSON at exit.
    std::filesystem::path textsFile;
    /// Towards the one directional light, in camera space (+X right, +Y up, +Z ahead; any
    /// length). The scene model has no light, so it follows the view: from the upper left,
    /// behind the camera, every camera pose shows lit faces.
    glm::vec3 towardsLight{-0.45f, 0.8f, -0.5f};
    Color lightColor{0.85f, 0.85f, 0.85f, 1.0f};
    ParticleBlend particleBlend = ParticleBlend::Alpha;
    /// Measuring: no vsync and no pacing, and every frame finished on the GPU
    /// before it is timed (`rolvex --uncapped`, the render benchmark).
    bool uncapped = false;
    /// The process ends right after Shutdown (the game's own run): the sound device and
    /// the GL context are left to the exit, which frees them without the waits of an
    /// orderly close. Off where a backend may be opened again (tests, benchmarks).
    bool exitAfterShutdown = false;
    /// Seconds of game time per frame whatever the clock says (repeatable demos
    /// and checks), and of real time too, so timers, ads and screens' openings
    /// fall on the same frames however fast the machine draws; 0 follows the real clock.
    double fixedStep = 0.0;
    /// The 3D scene's size as a share of the window's on each side, (0, 1]; the
    /// interface stays at full resolution. 0 chooses from the frame time between
    /// 0.5 and 1, except with a fixed step, where frames must repeat: full size.
    float renderScale = 0.0f;
    /// Where pictures already drawn are kept between starts (read back instead of drawn
    /// again); empty keeps none.
    std::filesystem::path cacheFolder;
};

/// Reads "WxH" (e.g. "540x960") into positive sizes of at most 16384; false leaves them unchanged.
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace Nuvra::Platform::Desktop
