#pragma once
// No window, no sound device: a fixed step per frame and a real clock that
// tests can replace, so every timing rule is exact and repeatable.

#include <atomic>
#include <chrono>
#include <functional>

#include "platform/core/Backend.h"

namespace Nuvra::Platform {

class HeadlessBackend final : public Backend {
public:
    using Clock = std::function<double()>;

    explicit HeadlessBackend(double fixedStep = 1.0 / 60.0, Clock realClock = {});

    double NextFrameDelta(const Engine& engine) override;
    double RealTime() override;
    /// Delivers what tests and bots queued to the user interface.
    void DeliverPointer(Engine& engine) override;

    double FixedStep() const { return fixedStep_; }
    void SetFixedStep(double step) { fixedStep_ = step; }
    void SetRealClock(Clock clock) { realClock_ = std::move(clock); }
    /// Real time advances by the fixed step each frame instead of by the wall clock:
    /// a headless session is a simulation, and what waits for real seconds (the
    /// services, the ads) then happens at the same point of the game however fast
    /// the frames are computed. Any thread may read it.
    void SetRealTimeFollowsFrames(bool follows) { followsFrames_ = follows; }

private:
    double fixedStep_;
    Clock realClock_;
    bool followsFrames_ = false;
    std::atomic<double> framesTime_{0.0};
    std::chrono::steady_clock::time_point start_;
};

}  // namespace Nuvra::Platform
