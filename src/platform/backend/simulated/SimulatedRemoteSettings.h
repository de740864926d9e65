#pragma once
// Remote settings as the world describes them: the one fetch of the launch
// completes `Delay` seconds of real time after the service is made, on the
// main thread, with OnCompleted(true, changed, 200); it never completes when
// the world says the settings do not arrive.
//
// Nothing is cached between launches, as on a fresh install: until the fetch
// completes the service holds no values and GetString answers the fallback.
// `changed` is whether the fetch brought anything (there was nothing before).

#include <map>
#include <string>

#include "platform/backend/simulated/DeferredCalls.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/RemoteSettings.h"

namespace Nuvra::Platform::Services {

class SimulatedRemoteSettings final : public RemoteSettings, public Stoppable {
public:
    /// Starts the fetch; make it with the engine running (see DeferredCalls).
    explicit SimulatedRemoteSettings(RemoteSettingsWorld world, DeferredCalls::Clock clock = {});

    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    /// Whether the fetch has completed.
    bool Fetched() const { return fetched_; }
    /// The fetch, if still under way, never completes.
    void Stop() override;

private:
    void Complete();

    RemoteSettingsWorld world_;
    std::map<std::string, std::string> held_;
    bool fetched_ = false;
    DeferredCalls later_;
};

}  // namespace Nuvra::Platform::Services
