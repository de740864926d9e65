// Ad pacing through the whole chain: scheduler, facade, phone ad object and a
// scripted network whose reports the test times.

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "services/ServicesFixture.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::MainThreadDispatcher;

class ThirdPartyAdsTest : public ServicesFixture {
protected:
    std::string Rewarded() const { return Admob().RewardedBaseHash; }
    int RewardedRequests() const { return world.ads->Requests(AdKind::Rewarded); }
};

TEST_F(ThirdPartyAdsTest, ZoneListsHoldTheRemoteIdsUpToTheFirstMissingKeyOrTheBuiltInIdAlone) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> remote;
        std::vector<std::string> interstitials;  // "built-in" stands for the definitions' id
        std::vector<std::string> banners;
    };
    const std::vector<Case> cases = {
        {"none", {}, {"built-in"}, {"built-in"}},
        {"keys 0 and 1", {{"interstitial-0", "A"}, {"interstitial-1", "B"}}, {"A", "B"}, {"built-in"}},
        {"key 0 missing", {{"interstitial-1", "B"}, {"banner-1", "Y"}}, {"built-in"}, {"built-in"}},
        {"at most three",
         {{"interstitial-0", "A"}, {"interstitial-1", "B"}, {"interstitial-2", "C"}, {"interstitial-3", "D"}},
         {"A", "B", "C"},
         {"built-in"}},
        {"a gap ends the list", {{"banner-0", "X"}, {"banner-2", "Z"}}, {"built-in"}, {"X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.remote->values = c.remote;
        auto expand = [&](std::vector<std::string> ids, const std::string& builtIn) {
            for (auto& id : ids) {
                if (id == "built-in") id = builtIn;
            }
            return ids;
        };
        ads->Init();
        EXPECT_EQ(ads->InterstitialHashes(), expand(c.interstitials, Admob().InterstitialBaseHash));
        EXPECT_EQ(ads->BannerHashes(), expand(c.banners, Admob().BannerBaseHash));
        EXPECT_EQ(LastInterstitial()->Unit(), ads->InterstitialHashes()[0]);
        EXPECT_EQ(LastBanner()->Unit(), ads->BannerHashes()[0]);
    }
}

TEST_F(ThirdPartyAdsTest, AFailingInterstitialZoneMovesToTheNextAndTheLastOneEndsTheStartUp) {
    world.remote->values = {{"interstitial-0", "A"}, {"interstitial-1", "B"}};
    SettingsArrive();
    EXPECT_EQ(world.ads->Units(AdKind::Interstitial), std::vector<std::string>{"A"});
    LastInterstitial()->FailLoad();
    EXPECT_EQ(world.ads->Units(AdKind::Interstitial), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(ads->IsInitializated());
    LastInterstitial()->FailLoad();
    // Past the end: nothing more is asked for, and the ad side counts as started.
    EXPECT_EQ(world.ads->Units(AdKind::Interstitial).size(), 2u);
    EXPECT_TRUE(ads->IsInitializated());
    // The index went back to the first zone for the next trigger.
    GameManager::OnStartGame.Raise();
    EXPECT_EQ(LastInterstitial()->Unit(), "A");
}

TEST_F(ThirdPartyAdsTest, ABannerErrorAlsoMovesTheInterstitialZoneAndAnyCloseResetsBoth) {
    world.remote->values = {{"interstitial-0", "A"}, {"interstitial-1", "B"}, {"banner-0", "X"}, {"banner-1", "Y"}};
    SettingsArrive();
    GameManager::OnEndGame.Raise();  // shows the banner: it loads
    LastBanner()->FailLoad();
    EXPECT_EQ(LastBanner()->Unit(), "Y");
    GameManager::OnStartGame.Raise();
    EXPECT_EQ(LastInterstitial()->Unit(), "B");
    EXPECT_EQ(LastBanner()->Unit(), "Y");

    // A close of any kind puts both back to their first zone.
    LastRewarded()->AnswerLoad();
    ads->ShowRewarded(Rewarded(), nullptr);
    LastRewarded()->Close();
    GameManager::OnStartGame.Raise();
    EXPECT_EQ(LastInterstitial()->Unit(), "A");
    EXPECT_EQ(LastBanner()->Unit(), "X");
}

class StartupInterstitialTest : public ThirdPartyAdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupInterstitialTest, TheFirstInterstitialOutsideARunIsShownOnceAndItsCloseEndsTheAdStartUp) {
    if (GetParam()) ROLVEX_SKIP_WITHOUT_THREADS();
    world.ads->SetThreaded(GetParam());
    SettingsArrive();
    world.social->AnswerSignIn(true);
    LastRewarded()->AnswerLoad();
    // A rewarded load before the first interstitial does not end the start-up.
    EXPECT_FALSE(ads->IsInitializated());
    EXPECT_TRUE(ads->RewardedState(Rewarded()).IsLoaded);

    auto startup = LastInterstitial();
    startup->AnswerLoad();
    EXPECT_EQ(startup->Shows(), 1);
    EXPECT_FALSE(ads->IsInitializated());
    startup->Close();
    EXPECT_TRUE(ads->IsInitializated());
    // The close asked for the next one; it is not shown when it loads.
    auto next = LastInterstitial();
    ASSERT_NE(next, startup);
    next->AnswerLoad();
    EXPECT_EQ(next->Shows(), 0);

    // The ad side's word reaches the launch gate through the main thread's dispatch.
    EXPECT_EQ(heard.thirdPartiesLoaded, 0);
    Frames(1);
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_EQ(heard.interstitialClosed, 1);
}

INSTANTIATE_TEST_SUITE_P(MainThreadAndNetworkThread, StartupInterstitialTest, ::testing::Bool(), RolvexTest::ThreadName);

TEST_F(ThirdPartyAdsTest, AnotherAdLoadingWhileTheStartUpInterstitialIsOnScreenEndsTheStartUp) {
    SettingsArrive();
    LastInterstitial()->AnswerLoad();
    ASSERT_EQ(LastInterstitial()->Shows(), 1);
    LastRewarded()->AnswerLoad();
    EXPECT_TRUE(ads->IsInitializated());
}

TEST_F(ThirdPartyAdsTest, WhenEveryZoneFailsAtLaunchTheFirstLaterInterstitialOutsideARunIsShownOnce) {
    SettingsArrive();
    LastInterstitial()->FailLoad();
    ASSERT_TRUE(ads->IsInitializated());
    // Loaded during a run: kept, not shown.
    GameManager::OnStartGame.Raise();
    LastInterstitial()->AnswerLoad();
    EXPECT_EQ(LastInterstitial()->Shows(), 0);
    GameManager::OnEndGame.Raise();
    GameManager::OnStartGame.Raise();
    GameManager::OnEndGame.Raise();
    EXPECT_EQ(LastInterstitial()->Shows(), 0);
    // None has been shown yet, and this one loads outside a run: it is the start-up one.
    auto shown = LastInterstitial();
    shown->AnswerLoad();
    EXPECT_EQ(shown->Shows(), 1);
    shown->Close();
    LastInterstitial()->AnswerLoad();
    EXPECT_EQ(LastInterstitial()->Shows(), 0);
}

TEST_F(ThirdPartyAdsTest, ShowingARewardedVideoTwiceBeforeItLoadsShowsItOnceAndPaysOnce) {
    SettingsArrive();
    int rewards = 0;
    ads->ShowRewarded(Rewarded(), [&] { ++rewards; });
    ads->ShowRewarded(Rewarded(), [&] { ++rewards; });
    EXPECT_EQ(RewardedRequests(), 1);
    auto video = LastRewarded();
    video->AnswerLoad();
    EXPECT_EQ(video->Shows(), 0);
    Frames(1);
    EXPECT_EQ(video->Shows(), 1);
    Frames(3);
    EXPECT_EQ(video->Shows(), 1);

    video->Open();
    video->EarnReward();
    EXPECT_TRUE(heard.rewardedFinished.empty()) << "reached the game off the main thread's dispatch";
    Frames(1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{true});
    EXPECT_EQ(rewards, 1);
    video->Close();
    Frames(1);
    // Asked for again after the close, and nothing paid twice.
    EXPECT_EQ(RewardedRequests(), 2);
    Frames(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{true});
}

TEST_F(ThirdPartyAdsTest, ARewardWithoutAVideoTheGameShowedIsNotPaid) {
    SettingsArrive();
    int rewards = 0;
    auto video = LastRewarded();
    video->AnswerLoad();
    ads->ShowRewarded(Rewarded(), [&] { ++rewards; });
    video->EarnReward();
    video->EarnReward();  // a second report for the same showing
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{true});

    // The next video was never shown by the game.
    video->Close();
    Frames(1);
    LastRewarded()->AnswerLoad();
    LastRewarded()->EarnReward();
    Frames(2);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{true});
}

class RewardedAnswerTest : public ThirdPartyAdsTest, public ::testing::WithParamInterface<bool> {};

// A network may report the reward before the video's close or after it; either way the
// request that showed the video is paid once, on the main thread's dispatch.
TEST_P(RewardedAnswerTest, AWatchedVideoPaysTheRequestThatShowedItOnceInEitherOrderOfRewardAndClose) {
    if (GetParam()) ROLVEX_SKIP_WITHOUT_THREADS();
    world.ads->SetThreaded(GetParam());
    SettingsArrive();
    for (const bool rewardFirst : {true, false}) {
        SCOPED_TRACE(rewardFirst ? "reward, then close" : "close, then reward");
        const std::size_t heardBefore = heard.rewardedFinished.size();
        int paid = 0;
        int askedWhilePlaying = 0;
        auto video = LastRewarded();
        video->AnswerLoad();
        ads->ShowRewarded(Rewarded(), [&] { ++paid; });
        ASSERT_EQ(video->Shows(), 1);
        ads->ShowRewarded(Rewarded(), [&] { ++askedWhilePlaying; });
        video->Open();
        if (rewardFirst) video->EarnReward();
        video->Close();
        if (!rewardFirst) {
            Frames(2);  // the zone is asked for again meanwhile
            ASSERT_NE(LastRewarded(), video);
            video->EarnReward();
        }
        EXPECT_EQ(paid, 0) << "paid off the main thread's dispatch";
        Frames(1);
        EXPECT_EQ(paid, 1);
        video->EarnReward();  // a second report of the same showing
        Frames(2);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(askedWhilePlaying, 0) << "a request while the video plays is not the one that showed it";
        EXPECT_EQ(heard.rewardedFinished.size(), heardBefore + 1);
        EXPECT_TRUE(heard.rewardedFinished.back());
    }
}

INSTANTIATE_TEST_SUITE_P(MainThreadAndNetworkThread, RewardedAnswerTest, ::testing::Bool(), RolvexTest::ThreadName);

TEST_F(ThirdPartyAdsTest, ASkippedOrFailedRequestPaysNothingNotEvenThroughTheNextVideo) {
    SettingsArrive();
    int skipped = 0;
    int failed = 0;
    int watched = 0;
    LastRewarded()->AnswerLoad();
    ads->ShowRewarded(Rewarded(), [&] { ++skipped; });
    LastRewarded()->Open();
    LastRewarded()->Close();
    Frames(2);
    ads->ShowRewarded(Rewarded(), [&] { ++failed; });  // waits for the load asked for after the close
    LastRewarded()->FailLoad();
    Frames(1);
    ads->ShowRewarded(Rewarded(), [&] { ++watched; });
    LastRewarded()->AnswerLoad();
    Frames(1);
    ASSERT_EQ(LastRewarded()->Shows(), 1);
    LastRewarded()->WatchToTheEnd();
    Frames(2);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(heard.rewardedFinished, (std::vector<bool>{false, true}));
}

TEST_F(ThirdPartyAdsTest, AFailingRewardedZoneAnswersFalseAndIsAskedForAgainEveryThirtySeconds) {
    SettingsArrive();
    ads->ShowRewarded(Rewarded(), nullptr);
    LastRewarded()->FailLoad();
    EXPECT_FALSE(ads->RewardedState(Rewarded()).ShowOnFetched);
    Frames(1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{false});
    for (int retry = 1; retry <= 3; ++retry) {
        SCOPED_TRACE(retry);
        Seconds(29.5);
        EXPECT_EQ(RewardedRequests(), retry);
        Seconds(0.6);
        EXPECT_EQ(RewardedRequests(), retry + 1);
        LastRewarded()->FailLoad();
        Frames(1);
        EXPECT_EQ(heard.rewardedFinished.size(), static_cast<std::size_t>(retry + 1));
    }
    // The failed show was dropped: a later load is not shown by itself.
    Seconds(30.1);
    LastRewarded()->AnswerLoad();
    Frames(2);
    EXPECT_EQ(LastRewarded()->Shows(), 0);
}

TEST_F(ThirdPartyAdsTest, ARunStartDiscardsALoadedInterstitialAndAsksForAFreshOneAndAFreshBanner) {
    OpenTheLaunchGate();
    auto loaded = LastInterstitial();
    loaded->AnswerLoad();
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    auto banner = LastBanner();
    GameManager::OnStartGame.Raise();
    EXPECT_TRUE(loaded->Destroyed());
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_EQ(LastInterstitial()->Loads(), 1);
    EXPECT_EQ(banner->Hides(), 1);
    EXPECT_TRUE(banner->Destroyed());
    EXPECT_EQ(LastBanner()->Loads(), 0) << "a fresh banner loads only when shown at the run's end";
    GameManager::OnEndGame.Raise();
    EXPECT_EQ(LastBanner()->Loads(), 1);
}

TEST_F(ThirdPartyAdsTest, ADestroyedSchedulerIsNeverCalledByTheNetworksThreadAgain) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    SettingsArrive();
    auto video = LastRewarded();
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    // Failed loads of the rewarded zone, one after the other from the network's own thread.
    std::thread network([&] {
        while (!stop) {
            video->FailLoad();
            ++reports;
        }
    });
    while (reports < 50) std::this_thread::yield();
    Frames(2);
    GameObject::DestroyImmediate(servicesObject);
    // Whatever was queued before the destroy runs now; nothing may be queued after it.
    MainThreadDispatcher::Drain();
    const std::size_t heardAtDestroy = heard.rewardedFinished.size();
    const int reportsAtDestroy = reports;
    Frames(3);  // the scheduler's memory goes at the end of these frames
    while (reports < reportsAtDestroy + 50) std::this_thread::yield();
    stop = true;
    network.join();
    Frames(1);
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
    EXPECT_EQ(heard.rewardedFinished.size(), heardAtDestroy);
    EXPECT_GT(heardAtDestroy, 0u);
    EXPECT_EQ(ThirdPartyAds::Instance(), nullptr);
}

TEST_F(ThirdPartyAdsTest, TheRewardButtonIsOfferedInAboutHalfOfTheCalls) {
    int offered = 0;
    for (int i = 0; i < 1000; ++i) offered += ads->ShouldShowRewardButton() ? 1 : 0;
    EXPECT_GT(offered, 420);
    EXPECT_LT(offered, 580);
}

// Desktop and development runs: the editor's ad object, no network at all.
class EditorAdsRunTest : public ServicesFixture {
protected:
    EditorAdsRunTest() : ServicesFixture(RuntimePlatform::Other) {}
};

TEST_F(EditorAdsRunTest, TheLaunchGoesOnAndAWatchedVideoPaysOnceNotOncePerFrame) {
    SettingsArrive();
    Frames(1);
    EXPECT_TRUE(ads->IsInitializated());
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_EQ(heard.interstitialClosed, 1);
    Frames(120);
    EXPECT_TRUE(heard.rewardedFinished.empty());

    int rewards = 0;
    ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, [&] { ++rewards; });
    Frames(120);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>{true});
}

}  // namespace
}  // namespace RolvexTest
