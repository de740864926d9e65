// The simulated ad network with events on the main thread: answers by the
// world's latency and rates, what showing an ad looks like and reports, who
// closes it, and that destroyed or busy ads stay quiet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdNetworkTestSupport.h"
#include "platform/backend/simulated/AdViews.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Services;
using Lines = std::vector<std::string>;

namespace {

// Runs a SimulatedAdNetwork on a hand-driven clock and checks what its ads report and draw. The
// usual path is to Start it with a world, create an ad whose listener writes to `log_`, load it,
// advance past the latency, show it and compare the logged lines. This world answers after exactly
// 0.2 s, so advancing 0.25 s settles a load, and its lengths of 3 s and 5 s fix when interstitials
// and rewarded ads run out. A shown ad appears in the following frame; whether it closes itself
// depends on Start's player-at-screen argument and on AutoClose.
AdWorld MainThreadWorld() {
    AdWorld world;
    world.LatencyMin = 0.2f;
    world.LatencyMax = 0.2f;
    world.InterstitialLength = 3.0f;
    world.RewardedLength = 5.0f;
    world.EventsOnMainThread = true;
    return world;
}

class SimulatedAdNetworkTest : public RolvexTest::AdNetworkFixture {
protected:
    // Takes pixels with y up and turns them over for the pointer queue, which counts from the top.
    // Press and release go into the same frame, so a tap costs a single Step of ad time.
    void Tap(glm::vec2 screen) {
        const float windowY = static_cast<float>(Screen::Height()) - screen.y;
        EventSystem::QueuePointer({PointerKind::Press, screen.x, windowY});
        EventSystem::QueuePointer({PointerKind::Release, screen.x, windowY});
        realClock_ += Step;
        Frames(1);
    }
    // Needs an ad on screen, since ShownAd is null otherwise; the tests assert that first wherever
    // it is in doubt.
    void TapClose() { Tap(network_->ShownAd()->CloseButtonRect().Center()); }

    // Works for both ad kinds, as they share Load, IsLoaded and Show. It returns before the ad is
    // drawn. A failed assertion leaves only this helper, not the test that called it.
    template <typename Ad>
    void LoadAndShow(Ad& ad) {
        ad.Load();
        Advance(0.25);
        ASSERT_TRUE(ad.IsLoaded());
        // Drops the "loaded" line, and whatever other ads logged meanwhile, so that the log starts
        // with the showing.
        log_.Clear();
        ad.Show();
    }
};

// Outcome and latency of each of many requests, in request order.
struct Answer {
    // Stays empty until the request is answered; a failure stores its message here.
    std::string outcome;
    double latency = 0.0;
};

// Sends all the requests at one moment, then runs frames until the slowest must have been
// answered. `clock` is a reference, so each callback reads the time at which it is called.
std::vector<Answer> Answers(SimulatedAdNetwork& network, int requests, const double& clock,
                            const std::function<void()>& frame) {
    // Sized in full beforehand: the listeners keep references to the elements, which a growing
    // vector would move.
    std::vector<Answer> answers(static_cast<std::size_t>(requests));
    // Holds the ads until the end, because an ad that is released while loading never reports.
    std::vector<std::shared_ptr<InterstitialAd>> ads;
    const double start = clock;
    for (int i = 0; i < requests; ++i) {
        AdListener l;
        Answer& answer = answers[static_cast<std::size_t>(i)];
        l.OnLoaded = [&answer, &clock, start] { answer = {"loaded", clock - start}; };
        l.OnFailedToLoad = [&answer, &clock, start](const std::string& m) { answer = {m, clock - start}; };
        ads.push_back(network.CreateInterstitial("unit", l));
        ads.back()->Load();
    }
    // With the caller's 5 ms frames this covers 1 s, twice the longest latency of 0.5 s.
    for (int i = 0; i < 200; ++i) frame();
    return answers;
}

TEST_F(SimulatedAdNetworkTest, AnswersFollowTheWorldsLatencyAndRatesAndRepeatWithTheSeed) {
    struct Case {
        float failure;
        float fill;
    };
    // Failure is decided first and fill only among the rest. For {0.25, 0.6} that means 2000 *
    // 0.25 = 500 errors and 2000 * 0.75 * 0.4 = 600 without fill, each allowed to be off by 80.
    // The last two cases are the extremes: nothing filled, and everything failing.
    const Case cases[] = {{0.0f, 1.0f}, {0.25f, 0.6f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    constexpr int Requests = 2000;
    for (const Case& c : cases) {
        AdWorld world = MainThreadWorld();
        world.LatencyMin = 0.1f;
        world.LatencyMax = 0.5f;
        world.FailureRate = c.failure;
        world.FillRate = c.fill;
        const auto frame = [this] {
            realClock_ += 0.005;
            Frames(1);
        };
        SimulatedAdNetwork& network = Start(world, false, 42);
        const std::vector<Answer> first = Answers(network, Requests, realClock_, frame);
        // Taken as a copy before the network is stopped and started again below.
        const AdCounts counts = network.Counts();

        std::map<std::string, int> outcomes;
        double shortest = 1e9;
        double longest = 0.0;
        for (const Answer& a : first) {
            ++outcomes[a.outcome];
            shortest = std::min(shortest, a.latency);
            longest = std::max(longest, a.latency);
        }
        const std::string label = "failure " + std::to_string(c.failure) + " fill " + std::to_string(c.fill);
        // An answer that never came would have left its outcome empty and be counted under that
        // key.
        EXPECT_EQ(outcomes.count(""), 0u) << label << ": every request is answered";
        const double expectedErrors = Requests * c.failure;
        const double expectedNoFill = Requests * (1.0 - c.failure) * (1.0 - c.fill);
        EXPECT_NEAR(outcomes["Network error"], expectedErrors, Requests * 0.04) << label;
        EXPECT_NEAR(outcomes["No fill"], expectedNoFill, Requests * 0.04) << label;
        EXPECT_EQ(counts.LoadFailures, outcomes["Network error"] + outcomes["No fill"]) << label;
        // Delivered on the first frame at or after the due time: at most one frame late.
        EXPECT_GE(shortest, 0.1 - 1e-9) << label;
        // The upper bound is the longest latency plus one 5 ms frame, with a little room for
        // rounding.
        EXPECT_LE(longest, 0.5 + 0.005 + 1e-9) << label;
        // Evenly spread latencies put about 5 % of the requests, or 100, in the lowest 0.02 s of
        // the 0.4 s range, and as many in the highest.
        EXPECT_LT(shortest, 0.12) << label << ": latencies spread over the range";
        EXPECT_GT(longest, 0.48) << label;

        // The same seed answers the same way; another seed does not.
        network.Stop();
        // Start is called anew for each run, so from here on the network is reached through
        // network_ and not through the earlier reference.
        const std::vector<Answer> again = Answers(Start(world, false, 42), Requests, realClock_, frame);
        network_->Stop();
        const std::vector<Answer> other = Answers(Start(world, false, 43), Requests, realClock_, frame);
        // Latencies compare to within the frame they were delivered in.
        int same = 0;
        int otherDiffers = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            // The clock has moved on between the runs, and rounding can push a delivery into the
            // neighbouring frame: 0.006 allows for one frame of 0.005.
            same += first[i].outcome == again[i].outcome && std::abs(first[i].latency - again[i].latency) < 0.006;
            // More than two frames apart, which rounding cannot explain. Two seeds can still agree
            // on some requests by chance, so only a majority has to differ.
            otherDiffers += std::abs(first[i].latency - other[i].latency) > 0.01;
        }
        EXPECT_EQ(same, Requests) << label;
        EXPECT_GT(otherDiffers, Requests / 2) << label;
        network_->Stop();
    }
}

TEST_F(SimulatedAdNetworkTest, ShownAdsReportInOrderAndCloseThemselvesWithNobodyAtTheScreen) {
    struct Case {
        const char* name;
        bool rewarded;
        bool playerAtScreen;
        bool autoClose;
        bool skip;
        // Full length for an ad that runs to its end, 3 s or 5 s; a skipped rewarded ad goes at
        // 2.5 s, half of its length, and so earns nothing.
        double closesAfter;  // seconds after Show
        Lines events;
        AdCounts counts;
    };
    // An ad closes by itself either because nobody is at the screen or because AutoClose is set.
    // Interstitials report an impression; rewarded ads report a reward, and only when not skipped.
    const Case cases[] = {
        {"headless interstitial",
         false,
         false,
         false,
         false,
         3.0,
         {"ad:opening", "ad:impression", "ad:closed"},
         {1, 0, 0, 0}},
        {"auto-closing interstitial in a window",
         false,
         true,
         true,
         false,
         3.0,
         {"ad:opening", "ad:impression", "ad:closed"},
         {1, 0, 0, 0}},
        {"headless rewarded", true, false, false, false, 5.0, {"ad:opening", "ad:reward", "ad:closed"}, {0, 1, 1, 0}},
        {"headless rewarded, players skip", true, false, false, true, 2.5, {"ad:opening", "ad:closed"}, {0, 1, 0, 0}},
        {"auto-closing rewarded in a window, players skip",
         true,
         true,
         true,
         true,
         2.5,
         {"ad:opening", "ad:closed"},
         {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        AdWorld world = MainThreadWorld();
        world.AutoClose = c.autoClose;
        world.PlayersSkip = c.skip;
        SimulatedAdNetwork& network = Start(world, c.playerAtScreen);
        log_.Clear();
        // Only one of the two is filled in each case; both live to the end of it so that the ad
        // can be shown again below.
        std::shared_ptr<InterstitialAd> interstitial;
        std::shared_ptr<RewardedAd> rewarded;
        if (c.rewarded) {
            rewarded = network.CreateRewarded("unit", log_.For("ad"));
            LoadAndShow(*rewarded);
        } else {
            interstitial = network.CreateInterstitial("unit", log_.For("ad"));
            LoadAndShow(*interstitial);
        }
        EXPECT_EQ(network.ShownAd(), nullptr) << c.name << ": drawn from the next frame";
        Advance(Step);
        ASSERT_NE(network.ShownAd(), nullptr) << c.name;
        EXPECT_EQ(network.ShownAd()->GetSettings().rewarded, c.rewarded) << c.name;
        EXPECT_FALSE(c.rewarded ? rewarded->IsLoaded() : interstitial->IsLoaded()) << c.name << ": consumed";

        // Together with the Step above this stops one Step short of the closing time. The three
        // Steps that follow end two Steps past it, so the close is pinned to that narrow span.
        Advance(c.closesAfter - 2 * Step);
        EXPECT_NE(network.ShownAd(), nullptr) << c.name << ": still running";
        const Lines before = log_.Lines();
        EXPECT_EQ(std::count(before.begin(), before.end(), "ad:closed"), 0) << c.name;
        Advance(3 * Step);
        EXPECT_EQ(network.ShownAd(), nullptr) << c.name;
        EXPECT_EQ(log_.Lines(), c.events) << c.name;
        const AdCounts counts = network.Counts();
        EXPECT_EQ(counts.InterstitialsShown, c.counts.InterstitialsShown) << c.name;
        EXPECT_EQ(counts.RewardedShown, c.counts.RewardedShown) << c.name;
        EXPECT_EQ(counts.RewardsEarned, c.counts.RewardsEarned) << c.name;

        // Closed and consumed: showing again does nothing until a new load.
        if (c.rewarded) {
            rewarded->Show();
        } else {
            interstitial->Show();
        }
        Advance(0.5);
        EXPECT_EQ(network.ShownAd(), nullptr) << c.name;
        EXPECT_EQ(log_.Lines(), c.events) << c.name;
        // Ends this case's network before the next one starts with other settings.
        network.Stop();
    }
}

TEST_F(SimulatedAdNetworkTest, InAWindowThePlayerClosesAndOnlyAVideoWatchedToTheEndPays) {
    SimulatedAdNetwork& network = Start(MainThreadWorld(), true);
    auto rewarded = network.CreateRewarded("unit", log_.For("video"));

    // Left early: closed, no reward.
    LoadAndShow(*rewarded);
    // About 2.5 s of the 5 s are left, and the text rounds up to 3.
    Advance(2.5);
    ASSERT_NE(network.ShownAd(), nullptr);
    EXPECT_EQ(network.ShownAd()->TimeLeftText().Content(), "Reward in 3 s");
    TapClose();
    EXPECT_EQ(network.ShownAd(), nullptr);
    EXPECT_EQ(log_.Lines(), (Lines{"video:opening", "video:closed"}));

    // Watched to the end: the reward comes at the end, the close when the player leaves.
    LoadAndShow(*rewarded);
    Advance(5.0 + 2 * Step);
    EXPECT_EQ(log_.Lines(), (Lines{"video:opening", "video:reward"}));
    ASSERT_NE(network.ShownAd(), nullptr) << "it waits for the player";
    EXPECT_EQ(network.ShownAd()->TimeLeftText().Content(), "Reward earned");
    // Waiting long after the end must add neither a second reward nor a close.
    Advance(10.0);
    TapClose();
    EXPECT_EQ(log_.Lines(), (Lines{"video:opening", "video:reward", "video:closed"}));
    EXPECT_EQ(network.Counts().RewardsEarned, 1);
    // The counts run over both showings, unlike the log, which LoadAndShow clears: two videos
    // shown, one paid.
    EXPECT_EQ(network.Counts().RewardedShown, 2);

    // An interstitial's close works after a short while, and never ends it by itself.
    auto interstitial = network.CreateInterstitial("unit", log_.For("inter"));
    LoadAndShow(*interstitial);
    Advance(Step);
    TapClose();
    EXPECT_NE(network.ShownAd(), nullptr) << "the close button does not work yet";
    // More than three times the interstitial's length of 3 s. It stays up, since a player is at
    // the screen and the world does not ask for closing by itself.
    Advance(10.0);
    ASSERT_NE(network.ShownAd(), nullptr);
    TapClose();
    EXPECT_EQ(network.ShownAd(), nullptr);
    // The early tap left no trace in the log, and the close is reported once.
    EXPECT_EQ(log_.Lines(), (Lines{"inter:opening", "inter:impression", "inter:closed"}));
}

TEST_F(SimulatedAdNetworkTest, TheOverlayCoversTheGameAndCountsDown) {
    // A button of the game under the ad must not get the tap.
    auto* gameCanvas = GameObject::Create("game")->AddComponent<Canvas>();
    auto* gameButton = GameObject::Create("play", &gameCanvas->GetTransform());
    // Far larger than the 540x960 window, so a tap anywhere would reach this button if the ad let
    // it through.
    gameButton->AddComponent<RectTransform>()->SetSizeDelta({2000.0f, 4000.0f});
    gameButton->AddComponent<Image>();
    int gameClicks = 0;
    gameButton->AddComponent<Button>()->OnClick.Subscribe(
        Delegate<void()>::FromCallable([&gameClicks] { ++gameClicks; }));

    SimulatedAdNetwork& network = Start(MainThreadWorld(), true);
    auto interstitial = network.CreateInterstitial("unit", log_.For("ad"));
    LoadAndShow(*interstitial);
    Advance(Step);
    const FullScreenAdView* view = network.ShownAd();
    ASSERT_NE(view, nullptr);

    const UiRect close = view->CloseButtonRect();
    EXPECT_GT(close.width, 20.0f);
    EXPECT_TRUE(UiRect({0, 0, 540, 960}).Contains(close.Min()) && UiRect({0, 0, 540, 960}).Contains(close.Max()))
        << "on screen";
    Graphic* hit = EventSystem::Raycast(close.Center());
    ASSERT_NE(hit, nullptr);
    // The topmost graphic at that point must be the close button's own, not some part of the ad
    // laid over it.
    EXPECT_EQ(&hit->GetGameObject(), &view->CloseButton().GetGameObject());
    Graphic* elsewhere = EventSystem::Raycast({270.0f, 100.0f});
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_NE(&elsewhere->GetGameObject(), gameButton) << "the ad lies over the game";
    Tap({270.0f, 100.0f});
    EXPECT_EQ(gameClicks, 0);

    // The time left counts down by the second.
    Advance(0.5);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(view->TimeLeftText().Content());
        Advance(1.0);
    }
    EXPECT_EQ(shown, (Lines{"Ad ends in 3 s", "Ad ends in 2 s", "Ad ends in 1 s", "Ad ends in 0 s"}));
}

TEST_F(SimulatedAdNetworkTest, DestroyedOrReleasedAdsNeverReportAndBusyAdsIgnoreRequests) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    auto destroyed = network.CreateInterstitial("unit", log_.For("destroyed"));
    auto released = network.CreateRewarded("unit", log_.For("released"));
    auto twice = network.CreateInterstitial("unit", log_.For("twice"));
    auto onScreen = network.CreateRewarded("unit", log_.For("on screen"));
    destroyed->Load();
    released->Load();
    twice->Load();
    // Half of the 0.2 s latency, so the three requests are still in flight when two of the ads go
    // away.
    Advance(0.1);
    twice->Load();  // still loading: one request only
    destroyed->Destroy();
    // Dropping the last reference must silence an ad just as Destroy does.
    released.reset();
    // Long enough for a second request made at 0.1 s to be answered too, had it been accepted.
    Advance(0.5);
    EXPECT_EQ(log_.Lines(), (Lines{"twice:loaded"}));
    destroyed->Load();
    Advance(0.5);
    EXPECT_EQ(log_.Lines(), (Lines{"twice:loaded"})) << "a destroyed ad loads no more";

    // Not loaded: nothing to show.
    onScreen->Show();
    Advance(0.1);
    EXPECT_EQ(network.ShownAd(), nullptr);

    // On screen: a load is ignored; destroying it takes it off without a close.
    LoadAndShow(*onScreen);
    Advance(Step);
    ASSERT_NE(network.ShownAd(), nullptr);
    onScreen->Load();
    // A load accepted here would be answered after 0.2 s and leave a "loaded" line in the log.
    Advance(0.5);
    onScreen->Destroy();
    Advance(Step);
    EXPECT_EQ(network.ShownAd(), nullptr);
    // Runs past the video's 5 s, so a reward or close still pending from the destroyed ad would
    // appear.
    Advance(10.0);
    EXPECT_EQ(log_.Lines(), (Lines{"on screen:opening"}));
}

TEST_F(SimulatedAdNetworkTest, ABannerShowsAtItsEdgeOnceLoadedUntilHiddenOrDestroyed) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    const AdSize size = network.AnchoredAdaptiveBannerSize(540);
    auto bottom = network.CreateBannerView("bottom", size, AdEdge::Bottom, log_.For("bottom"));
    auto top = network.CreateBannerView("top", {320, 50}, AdEdge::Top, log_.For("top"));
    EXPECT_EQ(bottom->Size().Height, size.Height);
    Advance(1.0);
    EXPECT_EQ(network.BannersOnScreen(), 0u) << "nothing before a load";

    bottom->Load();
    top->Load();
    // No Show is called: a banner comes on screen when its load is answered.
    Advance(0.25);
    EXPECT_EQ(log_.Lines(), (Lines{"bottom:loaded", "top:loaded"}));
    EXPECT_EQ(network.BannersOnScreen(), 2u);
    std::vector<UiRect> strips;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        // Other canvases can be active too, so the strips are picked by object name and view
        // component.
        if (canvas->GetGameObject().Name() != "Ad banner") continue;
        if (auto* view = canvas->GetGameObject().GetComponent<BannerStripView>()) strips.push_back(view->StripRect());
    }
    ASSERT_EQ(strips.size(), 2u);
    // The order of the canvases is not relied on. With y up, the lowest strip is the bottom
    // banner.
    std::sort(strips.begin(), strips.end(), [](const UiRect& a, const UiRect& b) { return a.y < b.y; });
    EXPECT_EQ(strips[0], (UiRect{0.0f, 0.0f, 540.0f, static_cast<float>(size.Height)}));
    // Centred at the top edge: x = (540 - 320) / 2 = 110 and y = 960 - 50 = 910.
    EXPECT_EQ(strips[1], (UiRect{110.0f, 910.0f, 320.0f, 50.0f}));

    bottom->Hide();
    Advance(Step);
    EXPECT_EQ(network.BannersOnScreen(), 1u);
    bottom->Load();
    Advance(0.25);
    EXPECT_EQ(network.BannersOnScreen(), 2u) << "a later load shows it again";
    // Both ways of ending a banner are tried, an explicit Destroy and the release of the last
    // reference.
    top->Destroy();
    bottom.reset();
    Advance(Step);
    EXPECT_EQ(network.BannersOnScreen(), 0u);
}

TEST_F(SimulatedAdNetworkTest, AnchoredAdaptiveHeightGrowsWithTheWidthWithinBounds) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    const struct {
        int width;
        int height;
    } cases[] = {{0, 0}, {200, 50}, {320, 50}, {540, 84}, {1080, 90}};
    for (const auto& c : cases) {
        EXPECT_EQ(network.AnchoredAdaptiveBannerSize(c.width).Height, c.height) << c.width;
        EXPECT_EQ(network.AnchoredAdaptiveBannerSize(c.width).Width, c.width) << c.width;
    }
}

TEST_F(SimulatedAdNetworkTest, StopEndsPendingAnswersAndTakesAdsOffTheScreen) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    auto pending = network.CreateInterstitial("unit", log_.For("pending"));
    auto shown = network.CreateInterstitial("unit", log_.For("shown"));
    auto banner = network.CreateBannerView("unit", {320, 50}, AdEdge::Bottom, log_.For("banner"));
    banner->Load();
    // Its 0.25 s also cover the banner's answer, whose log line is cleared along with the ad's
    // own.
    LoadAndShow(*shown);
    Advance(Step);
    // Asked just before Stop, so its answer is still due when the network ends.
    pending->Load();
    ASSERT_NE(network.ShownAd(), nullptr);
    network.Stop();
    Advance(10.0);
    // A load requested after Stop must go unanswered as well.
    pending->Load();
    Advance(1.0);
    EXPECT_EQ(network.ShownAd(), nullptr);
    EXPECT_EQ(network.BannersOnScreen(), 0u);
    // The ad on screen was taken off without a "closed" line, and neither load of the pending ad
    // reported anything.
    EXPECT_EQ(log_.Lines(), (Lines{"shown:opening", "shown:impression"}));
}

TEST_F(SimulatedAdNetworkTest, SteadyFramesAllocateNothing) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    auto banner = network.CreateBannerView("unit", {320, 50}, AdEdge::Bottom, log_.For("banner"));
    auto interstitial = network.CreateInterstitial("unit", log_.For("ad"));
    banner->Load();
    interstitial->Load();
    // Lets both loads finish, so that no answer, and no log line written for one, falls into the
    // counted stretch.
    Advance(1.0);
    ASSERT_TRUE(interstitial->IsLoaded());
    ASSERT_EQ(network.BannersOnScreen(), 1u);

    RolvexTest::AllocationCounter counter;
    // A banner is on screen and a loaded interstitial is waiting: this measures the frames between
    // events.
    Advance(2.0);
    EXPECT_EQ(counter.Count(), 0);
}

// The full-screen view and the banner strip are made once: an ad that comes on
// screen again costs nothing in the frame it appears, and still looks new.
TEST_F(SimulatedAdNetworkTest, AnAdOnScreenAgainReusesItsViewAndAllocatesNothingWhenItAppears) {
    SimulatedAdNetwork& network = Start(MainThreadWorld());
    // Listeners that record nothing: what is counted is the network's own work.
    auto banner = network.CreateBannerView("unit", {320, 50}, AdEdge::Bottom, AdListener{});
    auto interstitial = network.CreateInterstitial("unit", AdListener{});
    banner->Load();
    LoadAndShow(*interstitial);
    // The first showing creates the view and runs past its 3 s; the next one has to find that view
    // ready.
    Advance(4.0);  // closes itself: nobody at the screen
    ASSERT_EQ(network.ShownAd(), nullptr);
    banner->Hide();
    Advance(0.1);
    ASSERT_EQ(network.BannersOnScreen(), 0u);

    interstitial->Load();
    // The interstitial's second load is finished before counting starts, so what remains is its
    // appearance.
    Advance(0.25);
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    banner->Load();  // the requests themselves may allocate, as an SDK's do
    {
        RolvexTest::AllocationCounter counter;
        Advance(0.3);  // the ad appears, the banner's answer lands and it shows
        EXPECT_EQ(counter.Count(), 0);
    }
    ASSERT_NE(network.ShownAd(), nullptr);
    EXPECT_EQ(network.BannersOnScreen(), 1u);
    // About 2.7 s are left, rounded up to 3; a view that kept its old countdown would still show
    // the end of the first ad.
    EXPECT_EQ(network.ShownAd()->TimeLeftText().Content(), "Ad ends in 3 s") << "counts down from its start again";
}

}  // namespace
