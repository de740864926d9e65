/*
 * Advances the frame clock and answers time queries from the running engine's state, or from an
 * idle state without one.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Nuvra::Platform {

void TimeState::Advance(double unscaledDelta, double realNow) {
    unscaledDeltaTime = std::clamp(unscaledDelta, 0.0, maximumDeltaTime);
    // Scaling follows the clamp: at time scale 2, a 2 s stall gives 1/3 s unscaled and 2/3 s
    // scaled.
    deltaTime = unscaledDeltaTime * timeScale;
    elapsed += deltaTime;
    unscaledElapsed += unscaledDeltaTime;
    realtimeSinceStartup = realNow;
    ++frameCount;
}

namespace {
TimeState& State() {
    static TimeState idle;  // answers zeros when no engine runs
    Engine* engine = Engine::Current();
    return engine ? engine->GetTime() : idle;
}
}  // namespace

float Time::DeltaTime() { return static_cast<float>(State().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
double Time::ElapsedTime() { return State().elapsed; }
// Asks the backend's clock directly instead of returning the value Advance stored for the frame.
double Time::RealtimeSinceStartup() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetBackend().RealTime() : 0.0;
}
float Time::TimeScale() { return static_cast<float>(State().timeScale); }
// A negative scale becomes 0, so elapsed time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

}  // namespace Nuvra::Platform
