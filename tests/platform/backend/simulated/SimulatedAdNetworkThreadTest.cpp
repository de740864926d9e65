// The simulated ad network with its own thread: events arrive there, listeners
// may call back in, and neither Destroy() nor Stop() lets a call through after
// it returned. Run under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AdNetworkTestSupport.h"
#include "support/Platform.h"

using namespace Nuvra::Platform::Services;
using Lines = std::vector<std::string>;

namespace {

AdWorld ThreadWorld(float latency) {
    AdWorld world;
    world.LatencyMin = latency;
    world.LatencyMax = latency;
    world.EventsOnMainThread = false;
    return world;
}

class SimulatedAdNetworkThreadTest : public RolvexTest::AdNetworkFixture {
protected:
    void SetUp() override {
        ROLVEX_SKIP_WITHOUT_THREADS();
        RolvexTest::AdNetworkFixture::SetUp();
    }

    // Waits on the network's thread, running frames meanwhile; the bound only ends a broken test.
    bool WaitFor(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            realClock_ += Step;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A clock the test sets; the worker reads it from its own thread.
    std::shared_ptr<std::atomic<double>> manual_ = std::make_shared<std::atomic<double>>(0.0);
    SimulatedAdNetwork::Clock ManualClock() const {
        return [clock = manual_] { return clock->load(); };
    }
};

TEST_F(SimulatedAdNetworkThreadTest, EventsArriveOnTheNetworksThreadInOrder) {
    std::atomic<bool> initialized{false};
    network_ = std::make_shared<SimulatedAdNetwork>(ThreadWorld(0.5f), 3, false, ManualClock());
    auto rewarded = network_->CreateRewarded("unit", log_.For("video"));
    rewarded->Load();  // before Initialize: answered once the thread runs
    network_->Initialize([&initialized] { initialized = true; });

    // Nothing before its latency has passed on the network's clock.
    for (int i = 0; i < 20; ++i) Frames(1);
    EXPECT_TRUE(log_.Lines().empty());
    manual_->store(0.5);
    ASSERT_TRUE(WaitFor([&] { return rewarded->IsLoaded() && initialized.load(); }));

    rewarded->Show();
    manual_->store(1.0);
    ASSERT_TRUE(WaitFor([&] { return log_.Lines().size() == 4; }));
    EXPECT_EQ(log_.Lines(), (Lines{"video:loaded", "video:opening", "video:reward", "video:closed"}));
    for (const std::thread::id thread : log_.Threads()) EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(network_->Counts().RewardsEarned, 1);
}

TEST_F(SimulatedAdNetworkThreadTest, ListenersMayLoadReplaceAndShowFromTheNetworksThread) {
    // As the game's ad code does: a failed interstitial is replaced by a fresh one
    // at once, from inside its own failure handler; the one that loads is shown
    // from the ad thread too.
    AdWorld world = ThreadWorld(0.0f);
    world.FillRate = 0.5f;
    SimulatedAdNetwork& network = Start(world, false, 11, ManualClock());
    std::atomic<int> failures{0};
    std::atomic<int> closes{0};
    std::shared_ptr<InterstitialAd> current;
    std::mutex currentMutex;
    std::function<void()> fetch;
    fetch = [&] {
        AdListener l;
        l.OnFailedToLoad = [&](const std::string&) {
            ++failures;
            fetch();
        };
        l.OnLoaded = [&] {
            std::lock_guard lock(currentMutex);
            current->Show();
        };
        l.OnClosed = [&] {
            ++closes;
            if (closes.load() < 5) fetch();
        };
        auto next = network.CreateInterstitial("unit", l);
        std::shared_ptr<InterstitialAd> old;
        {
            std::lock_guard lock(currentMutex);
            old = std::exchange(current, next);
            next->Load();
        }
        old.reset();  // may be the ad whose listener is running
    };
    fetch();
    ASSERT_TRUE(WaitFor([&] { return closes.load() == 5; }));
    EXPECT_GT(failures.load(), 0);
    EXPECT_EQ(network.Counts().LoadFailures, failures.load());
    EXPECT_EQ(network.Counts().InterstitialsShown, 5);
    network.Stop();
    std::shared_ptr<InterstitialAd> last;
    {
        std::lock_guard lock(currentMutex);
        last = std::move(current);
    }
}

TEST_F(SimulatedAdNetworkThreadTest, NothingIsCalledAfterDestroyOrStopReturned) {
    // Every ad asks again from inside each answer, so the thread is always
    // delivering when the main thread destroys an ad or stops the network.
    struct Cycling {
        std::shared_ptr<InterstitialAd> handle;
        std::atomic<bool> gone{false};
        std::atomic<int> calls{0};
        std::atomic<int> late{0};
    };
    AdWorld world = ThreadWorld(0.0f);
    world.FailureRate = 1.0f;
    SimulatedAdNetwork& network = Start(world, false, 5, ManualClock());
    std::atomic<bool> stopped{false};
    std::atomic<int> afterStop{0};
    constexpr int Count = 16;
    std::vector<std::unique_ptr<Cycling>> ads;
    for (int i = 0; i < Count; ++i) {
        ads.push_back(std::make_unique<Cycling>());
        Cycling* ad = ads.back().get();
        auto self = std::make_shared<std::weak_ptr<InterstitialAd>>();
        AdListener l;
        l.OnFailedToLoad = [ad, self, &stopped, &afterStop](const std::string&) {
            ++ad->calls;
            // Checked at the end of the call as well: Destroy() and Stop() must wait for
            // a call under way, not only keep new ones from starting.
            for (int check = 0; check < 2; ++check) {
                if (ad->gone.load()) ++ad->late;
                if (stopped.load()) ++afterStop;
                std::this_thread::yield();  // widen the window for the main thread
            }
            if (const auto again = self->lock()) again->Load();
        };
        ad->handle = network.CreateInterstitial("unit", l);
        *self = ad->handle;
        ad->handle->Load();
    }

    // Half of them are destroyed while they cycle.
    for (int i = 0; i < Count; i += 2) {
        Cycling& ad = *ads[static_cast<std::size_t>(i)];
        ASSERT_TRUE(WaitFor([&] { return ad.calls.load() > 20; }));
        ad.handle->Destroy();
        ad.gone = true;
    }
    // The network stops while the other half cycle.
    ASSERT_TRUE(WaitFor([&] { return ads.back()->calls.load() > 200; }));
    network.Stop();
    stopped = true;
    int atStop = 0;
    for (const auto& ad : ads) atStop += ad->calls.load();
    manual_->store(1000.0);
    for (const auto& ad : ads) {
        if (ad->handle) ad->handle->Load();  // ignored: the network has stopped
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    int after = 0;
    for (const auto& ad : ads) {
        after += ad->calls.load();
        EXPECT_EQ(ad->late.load(), 0);
    }
    EXPECT_EQ(after, atStop);
    EXPECT_EQ(afterStop.load(), 0);
}

TEST_F(SimulatedAdNetworkThreadTest, DestroyDropAndStopWaitForACallUnderWay) {
    enum class End { Destroy, DropLastHandle, Stop };
    for (const End end : {End::Destroy, End::DropLastHandle, End::Stop}) {
        SimulatedAdNetwork& network = Start(ThreadWorld(0.0f), false, 2, ManualClock());
        std::atomic<bool> inside{false};
        std::atomic<bool> ending{false};
        std::atomic<bool> ended{false};
        std::atomic<bool> endedDuringCall{false};
        AdListener l;
        l.OnLoaded = [&] {
            inside = true;
            while (!ending.load()) std::this_thread::yield();
            // The main thread is in the call that ends the ad now; it must not return before this does.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            endedDuringCall = ended.load();
        };
        auto ad = network.CreateInterstitial("unit", l);
        ad->Load();
        ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
        ending = true;
        if (end == End::Destroy) ad->Destroy();
        if (end == End::DropLastHandle) ad.reset();
        if (end == End::Stop) network.Stop();
        ended = true;
        network.Stop();
        EXPECT_FALSE(endedDuringCall.load()) << static_cast<int>(end);
    }
}

TEST_F(SimulatedAdNetworkThreadTest, StopWithAnswersPendingReturnsAndDropsThem) {
    SimulatedAdNetwork& network = Start(ThreadWorld(100.0f), false, 1, ManualClock());
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (int i = 0; i < 10; ++i) {
        ads.push_back(network.CreateRewarded("unit", log_.For("ad")));
        ads.back()->Load();
    }
    network.Stop();
    manual_->store(1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    for (auto& ad : ads) ad->Load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(log_.Lines().empty());
    for (auto& ad : ads) EXPECT_FALSE(ad->IsLoaded());
    network.Stop();  // again: nothing happens
}

}  // namespace
