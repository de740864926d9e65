#pragma once
// Frame time as the game sees it. Durations are seconds; the frame time is
// the scaled duration of the previous frame.

#include <cstdint>

namespace Nuvra::Platform {

struct TimeState {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double elapsed = 0.0;           // scaled time since start
    double unscaledElapsed = 0.0;
    double realtimeSinceStartup = 0.0;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;  // a stall never advances the game further than this
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;

    /// Advances by one frame of `unscaledDelta` seconds (clamped), with the real clock at `realNow`.
    void Advance(double unscaledDelta, double realNow);
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double ElapsedTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
    /// -1 means as fast as the display allows.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Nuvra::Platform
