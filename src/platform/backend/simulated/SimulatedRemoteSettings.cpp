/*
 * Keeps the world's values back until one delayed call, queued by the constructor, copies them in
 * and raises OnCompleted; Stop cancels that call, and lookups answer from whatever is held by
 * then.
 */
#include "platform/backend/simulated/SimulatedRemoteSettings.h"

#include <utility>

namespace Nuvra::Platform::Services {

namespace {
constexpr int kHttpOk = 200;
}

SimulatedRemoteSettings::SimulatedRemoteSettings(RemoteSettingsWorld world, DeferredCalls::Clock clock)
    : world_(std::move(world)), later_(std::move(clock)) {
    if (world_.Arrives) later_.After(world_.Delay, [this] { Complete(); });
}

std::string SimulatedRemoteSettings::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = held_.find(key);
    return it != held_.end() ? it->second : fallback;
}

void SimulatedRemoteSettings::Stop() { later_.Cancel(); }

void SimulatedRemoteSettings::Complete() {
    // Compared before the copy overwrites what was held; listeners run last, so they already read
    // the new values.
    const bool changed = held_ != world_.Values;
    held_ = world_.Values;
    fetched_ = true;
    OnCompleted.Raise(true, changed, kHttpOk);
}

}  // namespace Nuvra::Platform::Services
