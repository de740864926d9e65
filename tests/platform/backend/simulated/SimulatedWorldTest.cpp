// The simulated world as a session builds it: where the ad network's events are
// delivered, which a session on its frames' clock needs on the main thread and
// on the frame their latency has passed, however late the network's thread would be.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdNetworkTestSupport.h"
#include "platform/StorageTestSupport.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/services/AdService.h"
#include "support/Platform.h"

using namespace Nuvra::Platform::Services;
using Lines = std::vector<std::string>;

namespace {

// Between the 12th frame (0.2 s) and the 13th.
constexpr float Latency = 0.21f;

class SimulatedWorldTest : public RolvexTest::AdNetworkFixture {
protected:
    ~SimulatedWorldTest() override { OutsideWorld::Stop(); }

    // A load asked before the first frame, with the world and the session as given.
    std::shared_ptr<InterstitialAd> StartLoad(bool worldOnMainThread, bool sessionAsksMainThread) {
        ServicesWorld world;
        world.Ads.LatencyMin = Latency;
        world.Ads.LatencyMax = Latency;
        world.Ads.EventsOnMainThread = worldOnMainThread;
        SimulatedWorldOptions options;
        options.DataFolder = folder_.Path();
        options.AdEventsOnMainThread = sessionAsksMainThread;
        // The network's thread reads the clock the test moves.
        options.RealClock = [clock = threadClock_] { return clock->load(); };
        OutsideWorld::Install(MakeSimulatedWorld(world, options));
        OutsideWorld::Ads()->Initialize({});
        auto ad = OutsideWorld::Ads()->CreateInterstitial("unit", log_.For("ad"));
        ad->Load();
        return ad;
    }

    void Frame() {
        realClock_ += Step;
        threadClock_->store(realClock_);
        Frames(1);
    }

    Nuvra::Tests::TempFolder folder_;
    std::shared_ptr<std::atomic<double>> threadClock_ = std::make_shared<std::atomic<double>>(0.0);
};

TEST_F(SimulatedWorldTest, ASessionOnItsFramesClockGetsTheAdEventsOnTheMainThreadOnTheDueFrame) {
    struct Case {
        const char* name;
        bool worldOnMainThread;
        bool sessionAsksMainThread;
    };
    const Case cases[] = {
        {"a session on its frames' clock, in a world of the network's own thread", false, true},
        {"a world on the main thread", true, false},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        const auto ad = StartLoad(c.worldOnMainThread, c.sessionAsksMainThread);
        const double start = realClock_;
        while (realClock_ + Step < start + Latency) Frame();
        EXPECT_TRUE(log_.Lines().empty()) << "before the latency has passed";
        Frame();
        EXPECT_EQ(log_.Lines(), Lines{"ad:loaded"}) << "on the frame the latency has passed";
        EXPECT_TRUE(ad->IsLoaded());
        for (const std::thread::id thread : log_.Threads()) EXPECT_EQ(thread, std::this_thread::get_id());
        OutsideWorld::Stop();
    }
}

TEST_F(SimulatedWorldTest, OtherwiseTheAdEventsComeOnTheNetworksOwnThread) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    const auto ad = StartLoad(false, false);
    // Waits on the network's thread; the bound only ends a broken test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (log_.Lines().empty() && std::chrono::steady_clock::now() < giveUp) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(log_.Lines(), Lines{"ad:loaded"});
    EXPECT_NE(log_.Threads().front(), std::this_thread::get_id());
}

}  // namespace
