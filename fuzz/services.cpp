// services.json through the loader of the simulated outside world.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/OutsideWorld.h"

// A refused file needs only a proper error line; an accepted one must pass every range below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Nuvra::Fuzz::Check;
    const auto result =
        Nuvra::Platform::Services::LoadServicesWorldFromText(Nuvra::Fuzz::AsText(data, size), "services.json");
    if (!result) {
        Nuvra::Fuzz::CheckErrorLine(result.Error());
        return 0;
    }
    const auto& world = result.Value();
    const auto& ads = world.Ads;
    // Equal ends are allowed: 2 and 2 is a fixed latency. With the lower end not negative, the
    // upper one cannot be either.
    Check(ads.LatencyMin >= 0.0f && ads.LatencyMin <= ads.LatencyMax, "an ad latency range");
    // Written as conditions that must hold, so a NaN rate fails too.
    Check(ads.FillRate >= 0.0f && ads.FillRate <= 1.0f && ads.FailureRate >= 0.0f && ads.FailureRate <= 1.0f,
          "ad rates are shares");
    Check(ads.InterstitialLength > 0.0f && ads.RewardedLength > 0.0f, "ads that run for a while");
    Check(world.GameService.Latency >= 0.0f && !world.GameService.PlayerId.empty() &&
              !world.GameService.PlayerName.empty(),
          "a game service player");
    Check(world.Remote.Delay >= 0.0f, "a remote settings delay");
    // Only the key is restricted; an empty value is accepted.
    for (const auto& [key, value] : world.Remote.Values) Check(!key.empty(), "remote settings keys");
    return 0;
}
