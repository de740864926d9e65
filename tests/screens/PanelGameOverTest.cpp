// The game-over screen: the run's result, the reward offer on the ad
// scheduler's draw and what a video's result does to it, the way back to the
// menu, and frames that cost nothing once it is open.

#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "screens/ScreensFixture.h"
#include "support/AllocationCounter.h"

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
    EXPECT_EQ(parts.gameOver.RewardGem->Content(), "+" + std::to_string(perAd));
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
    EXPECT_EQ(save->Gems(), 10) << "the screen listens only while it is shown";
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
