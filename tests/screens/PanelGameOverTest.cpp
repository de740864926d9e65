// The game-over screen: the run's result, the reward offer on the ad
// scheduler's draw and what a video's result does to it, the way back to the
// menu, and frames that cost nothing once it is open.

#include <gtest/gtest.h>

#include <thread>

#include "platform/math/Random.h"
#include "screens/ScreensFixture.h"
#include "support/AllocationCounter.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;

class PanelGameOverTest : public ScreensFixture {
protected:
    PanelGameOverTest() { ToMainMenu(); }

    /// Seeds the shared source so that the next reward-button draw offers the reward or not.
    static void NextDrawOffers(bool offer) {
        for (std::uint32_t seed = 1;; ++seed) {
            Nuvra::Platform::Random::InitState(seed);
            if ((Nuvra::Platform::Random::Range(0.0f, 1.0f) > 0.5f) == offer) {
                Nuvra::Platform::Random::InitState(seed);
                return;
            }
        }
    }

    /// A run of `points` ends; the reward is offered when `offer`.
    void GameOver(int points, bool offer) {
        NextDrawOffers(offer);
        PlayRunTo(points);
        ASSERT_EQ(gameOver->CurrentState(), State::Open);
        ASSERT_EQ(Shown(*parts.gameOver.Reward), offer);
        Frames(1);
    }

    /// The reward button pressed and the video that follows, watched to its end or not.
    void WatchRewardVideo(bool toTheEnd) {
        Tap(*parts.gameOver.Reward);
        auto video = LastRewarded();
        ASSERT_NE(video, nullptr);
        if (!video->IsLoaded()) video->AnswerLoad();
        Frames(1);
        ASSERT_EQ(video->Shows(), 1) << "the press shows the video";
        video->Open();
        if (toTheEnd) video->EarnReward();
        video->Close();
        Frames(1);
    }

    /// The reward button pressed and its video shown, not yet opened.
    std::shared_ptr<ScriptedAd> ShowRewardVideo() {
        Tap(*parts.gameOver.Reward);
        auto video = LastRewarded();
        if (video == nullptr) return nullptr;
        if (!video->IsLoaded()) video->AnswerLoad();
        Frames(1);
        return video->Shows() == 1 ? video : nullptr;
    }
    /// The main menu button as a finger presses it in the same frame as the video's close.
    void LeaveAtOnce() { parts.gameOver.GoToMainMenu->OnClick.Raise(); }
};

TEST_F(PanelGameOverTest, ShowsTheRunsScoreTheBestWithItAndTheBalance) {
    save->SetHighestScore(3);
    save->SetGems(1000000);
    GameOver(7, false);
    EXPECT_EQ(parts.gameOver.Score->Content(), "7");
    EXPECT_EQ(parts.gameOver.BestScore->Content(), "7") << "the run that just ended is already the best";
    EXPECT_EQ(parts.gameOver.Gems->Content(), "1000000");
    EXPECT_EQ(game->CurrentState(), State::Closed);
}

TEST_F(PanelGameOverTest, AVideoWatchedToTheEndPaysGemsPerAdAndTheOfferGoes) {
    save->SetGems(10);
    GameOver(2, true);
    const int perAd = Game::Ads().GemsPerAd;
    EXPECT_EQ(parts.gameOver.RewardGem->Content(), "WATCH VIDEO +" + std::to_string(perAd)) << "says what it does";
    EXPECT_EQ(world.ads->Last(AdKind::Rewarded)->Unit(), Game::Ads().Admob().RewardedBaseHash);

    WatchRewardVideo(true);
    EXPECT_EQ(save->Gems(), 10 + perAd);
    EXPECT_EQ(parts.gameOver.Gems->Content(), std::to_string(10 + perAd));
    EXPECT_FALSE(Shown(*parts.gameOver.Reward));
}

TEST_F(PanelGameOverTest, AVideoClosedEarlyOrThatNeverLoadsChangesNothingAndTheOfferStays) {
    save->SetGems(10);
    GameOver(2, true);
    WatchRewardVideo(false);
    EXPECT_EQ(save->Gems(), 10);
    EXPECT_EQ(parts.gameOver.Gems->Content(), "10");
    EXPECT_TRUE(Shown(*parts.gameOver.Reward));

    ThirdPartyManager::OnRewardedFinishedCallback.Raise(false);  // a video that failed to load
    EXPECT_EQ(save->Gems(), 10);
    EXPECT_TRUE(Shown(*parts.gameOver.Reward));

    WatchRewardVideo(true);  // pressed again
    EXPECT_EQ(save->Gems(), 10 + Game::Ads().GemsPerAd);
}

TEST_F(PanelGameOverTest, TheRewardIsHeldAtTheLargestBalanceInsteadOfWrappingRound) {
    save->SetGems(std::numeric_limits<std::int32_t>::max() - 1);
    GameOver(1, true);
    WatchRewardVideo(true);
    EXPECT_EQ(save->Gems(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(PanelGameOverTest, WithoutTheOfferOrOnceHiddenAVideoResultPaysNothingHere) {
    save->SetGems(10);
    GameOver(1, false);
    Tap(*parts.gameOver.Reward);  // hidden: the tap lands on nothing
    EXPECT_EQ(world.ads->Last(AdKind::Rewarded)->Shows(), 0);

    Tap(*parts.gameOver.GoToMainMenu);
    EXPECT_EQ(gameOver->CurrentState(), State::Closed);
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);  // the daily reward's video, say
    EXPECT_EQ(save->Gems(), 10) << "a result the screen did not ask for pays nothing";
}

// The network's word that a video was watched may come before its close or after it, and
// reach the game after the player has left the screen: each order pays the request once.
TEST_F(PanelGameOverTest, AWatchedVideoPaysOnceWhateverScreenIsOpenWhenItsAnswerComes) {
    struct Case {
        const char* name;
        bool answerAfterTheClose;
        bool leftBeforeTheAnswer;  // the main menu button in the frame the video closed
        bool offeredAgain;         // a new run has ended with an offer of its own by then
    };
    const Case cases[] = {
        {"answer first, the screen shown when it arrives", false, false, false},
        {"answer first, the screen left before it reaches the game", false, true, false},
        {"answer after the close, the screen left in between", true, true, false},
        {"answer after the next game over offered again", true, true, true},
    };
    const int perAd = Game::Ads().GemsPerAd;
    std::size_t results = heard.rewardedFinished.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save->SetGems(10);
        GameOver(2, true);
        auto video = ShowRewardVideo();
        ASSERT_NE(video, nullptr) << "the press shows the video";
        video->Open();
        if (!c.answerAfterTheClose) video->EarnReward();
        video->Close();
        if (c.leftBeforeTheAnswer) LeaveAtOnce();
        if (c.offeredAgain) GameOver(3, true);
        if (c.answerAfterTheClose) video->EarnReward();
        Frames(2);
        EXPECT_EQ(save->Gems(), 10 + perAd);
        EXPECT_EQ(heard.rewardedFinished.size(), ++results);
        if (c.offeredAgain) {
            EXPECT_TRUE(Shown(*parts.gameOver.Reward)) << "the new offer is its own";
        }
        video->EarnReward();  // a second report of the same video
        Frames(30);
        EXPECT_EQ(save->Gems(), 10 + perAd) << "paid once";
        if (gameOver->CurrentState() == State::Open) Tap(*parts.gameOver.GoToMainMenu);
        Frames(30);
        ASSERT_EQ(menu->CurrentState(), State::Open);
    }
}

// The same with the answer on a thread of its own, racing the player's tap: whoever
// wins, the video pays once.
TEST_F(PanelGameOverTest, AnAnswerFromTheNetworksThreadRacingThePlayersTapPaysOnce) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    const int perAd = Game::Ads().GemsPerAd;
    save->SetGems(0);
    constexpr int Videos = 8;
    for (int round = 1; round <= Videos; ++round) {
        SCOPED_TRACE(round);
        GameOver(1, true);
        auto video = ShowRewardVideo();
        ASSERT_NE(video, nullptr);
        video->Open();
        video->Close();
        std::thread network([video] { video->EarnReward(); });
        LeaveAtOnce();
        for (int frame = 0; frame < 120 && save->Gems() < round * perAd; ++frame) Frames(1);
        network.join();
        Frames(2);
        EXPECT_EQ(save->Gems(), round * perAd);
        ASSERT_EQ(menu->CurrentState(), State::Open);
    }
    EXPECT_EQ(heard.rewardedFinished, std::vector<bool>(Videos, true));
}

TEST_F(PanelGameOverTest, TheMainMenuButtonResetsTheRunOpensTheMenuWithTheButtonSound) {
    GameOver(4, true);
    ForgetSounds();
    Tap(*parts.gameOver.GoToMainMenu);
    EXPECT_EQ(score->CurrentScore(), 0) << "reset";
    EXPECT_EQ(menu->CurrentState(), State::Open);
    EXPECT_EQ(gameOver->CurrentState(), State::Closed);
    EXPECT_FALSE(Shown(*parts.gameOver.Reward)) << "hidden with its screen";
    EXPECT_EQ(Played(), std::vector<std::string>{"button"});

    // The next game over draws again.
    GameOver(1, false);
}

TEST_F(PanelGameOverTest, FramesWithTheMenuOrTheGameOverScreenOpenAllocateNothing) {
    Frames(2);
    {
        AllocationCounter counter;
        Frames(30);
        EXPECT_EQ(counter.Count(), 0) << "main menu";
    }
    GameOver(123456, true);
    Frames(2);
    {
        AllocationCounter counter;
        Frames(30);
        EXPECT_EQ(counter.Count(), 0) << "game over";
    }
}

}  // namespace
}  // namespace RolvexTest
