#pragma once
// An ad network that runs on this machine and behaves like a real one, so the
// game's ad code runs on a desktop and in tests: answers come after a latency
// drawn from the world, some fail ("Network error", "No fill"), events arrive
// on the network's own thread, and a shown interstitial or rewarded video is
// drawn over the game as a full-screen ad with a picture, the time left and a
// close button. A loaded banner shows itself as a strip at its edge.
//
//   auto ads = std::make_shared<SimulatedAdNetwork>(world.Ads, seed, playerAtScreen);
//   OutsideWorld::Install({.Ads = ads});
//   ads->Initialize({});   // main thread, with the engine running
//
// Threads: one worker thread with a timed queue, started by Initialize, raises
// every listener call; with AdWorld::EventsOnMainThread there is no thread and
// due events are delivered on the main thread during the frame, by the real
// time of the frame (Time::RealtimeSinceStartup), so tests with the headless
// backend's injectable clock are exact. Requests may come from any thread.
// Whatever is drawn is made and destroyed on the main thread by a per-frame
// behaviour that Initialize creates; Show() from the worker is handed to it.
//
// Lifetimes: no listener of an ad is called after its Destroy() returned (or its
// last handle went), nor after Stop() returned. Listeners run without any lock
// of the network held, so they may call back into it (load again, destroy, show).
// Destroy() and dropping a last handle wait for a call of that ad's listeners
// under way on another thread: never do either holding a lock a listener takes.
//
// Who closes a shown ad: with `playerAtScreen` (a window, the desktop backend)
// the player does, unless AdWorld::AutoClose says otherwise; without it (the
// headless backend: tests, bots) an ad closes itself after its length, and a
// rewarded video counts as watched to the end unless AdWorld::PlayersSkip.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/AdService.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform::Services {

namespace Detail {
class AdNetworkCore;
}
class FullScreenAdView;

/// What the network has done since it was made, for the game's summary and tests.
struct AdCounts {
    int InterstitialsShown = 0;
    int RewardedShown = 0;
    int RewardsEarned = 0;
    int LoadFailures = 0;
};

class SimulatedAdNetwork final : public AdService, public Stoppable {
public:
    /// Seconds of real time; the worker's queue goes by it.
    using Clock = std::function<double()>;

    /// `seed` feeds the network's own random source (latencies, fills, failures).
    /// `playerAtScreen`: the game runs in a window with a player at it (desktop),
    /// not headless. `realClock` defaults to the steady clock; it is not used
    /// when events are delivered on the main thread.
    SimulatedAdNetwork(const AdWorld& world, std::uint64_t seed, bool playerAtScreen, Clock realClock = {});
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    /// Main thread, with an engine running: starts the worker (unless events go to
    /// the main thread) and the per-frame behaviour; `onInitialized` follows after
    /// the shortest latency. Requests made before it are answered once it ran.
    void Initialize(std::function<void()> onInitialized) override;
    /// About 50 pixels of height per 320 of width, within 50..90.
    AdSize AnchoredAdaptiveBannerSize(int screenWidth) const override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnit, AdSize size, AdEdge edge,
                                                 AdListener listener) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnit, AdListener listener) override;
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnit, AdListener listener) override;

    /// Joins the worker and drops every pending event; takes shown ads off the
    /// screen at the next frame. Idempotent; requests afterwards are ignored.
    void Stop() override;

    AdCounts Counts() const;

    /// Main thread: the full-screen ad on screen now, or null.
    const FullScreenAdView* ShownAd() const;
    /// Main thread: banner strips on screen now.
    std::size_t BannersOnScreen() const;

private:
    class Pump;
    std::shared_ptr<Detail::AdNetworkCore> core_;
    WeakRef<Pump> pump_;  // main thread only
};

}  // namespace Nuvra::Platform::Services
