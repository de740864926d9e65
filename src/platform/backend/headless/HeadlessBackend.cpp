/*
 * Keeps time for a run without a window: each frame lasts the fixed step, and queued pointer
 * events go out on request.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/ui/EventSystem.h"

namespace Nuvra::Platform {

HeadlessBackend::HeadlessBackend(double fixedStep, Clock realClock)
    : fixedStep_(fixedStep), realClock_(std::move(realClock)), start_(std::chrono::steady_clock::now()) {}

double HeadlessBackend::NextFrameDelta(const Engine& /*engine*/) {
    if (followsFrames_) framesTime_.store(framesTime_.load() + fixedStep_);
    return fixedStep_;
}

void HeadlessBackend::DeliverPointer(Engine& /*engine*/) { EventSystem::DeliverQueued(); }

double HeadlessBackend::RealTime() {
    // Summed steps win over a supplied clock; 30 frames of 0.5 read 15 seconds.
    if (followsFrames_) return framesTime_.load();
    if (realClock_) return realClock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace Nuvra::Platform
