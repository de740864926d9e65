#pragma once
// The stand-ins for every outside service, built from one world description:
// what a desktop or headless run of the game talks to.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform::Services {

struct SimulatedWorldOptions {
    /// Where the local game service keeps its store.
    std::filesystem::path DataFolder;
    /// Feeds the ad network's own random source.
    std::uint64_t Seed = 0;
    /// A window with a player at it: shown ads wait for the player to close them.
    bool PlayerAtScreen = false;
    /// Real time for the ad network's thread (seconds, any thread); the steady clock when empty.
    std::function<double()> RealClock;
    /// The ad network's events on the main thread by the frame's real time, whatever the world
    /// says: for a session whose real time is its frames' (headless, a fixed step), which the
    /// network's own thread, answering when the machine lets it, could not keep to.
    bool AdEventsOnMainThread = false;
};

/// Builds the services; install them with OutsideWorld::Install once the engine runs.
InstalledServices MakeSimulatedWorld(const ServicesWorld& world, const SimulatedWorldOptions& options);

}  // namespace Nuvra::Platform::Services
