/*
 * Checks what the game manager does about an advert once a run has ended: ask whether one is due,
 * block the screen, request it after three seconds and free the screen when it closes. The fixture
 * plays the advert side through due and closed and counts the manager's events. The last test uses
 * the same world for high scores loaded from elsewhere.
 */
#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"
#include "platform/events/Delegate.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Delegate;

// The hub's side of a game-over interstitial, with the due question and the
// closed event standing where the service glue plugs in.
class InterstitialHandOffTest : public GameplayFixture {
protected:
    InterstitialHandOffTest() {
        MakeHero();
        // The lambda reads due when it is asked, so a test can set the flag after construction.
        manager->SetInterstitialHandOff([this] { return due; }, closed);
        GameManager::OnAdsBlockOpen.Subscribe(Delegate<void()>::FromCallable([this] { ++blockOpened; }));
        GameManager::OnAdsBlockClose.Subscribe(Delegate<void()>::FromCallable([this] { ++blockClosed; }));
        GameManager::OnGameOverShowInterstitial.Subscribe(Delegate<void()>::FromCallable([this] { ++shown; }));
        Frames(1);
    }
    void EndRun() {
        manager->StartGame();
        manager->EndGame();
    }
    Nuvra::Platform::Event<> closed;
    bool due = false;
    int blockOpened = 0;
    int blockClosed = 0;
    int shown = 0;
};

TEST_F(InterstitialHandOffTest, NotDueEndsTheRunWithNothingMore) {
    EndRun();
    Frames(600);
    EXPECT_EQ(blockOpened, 0);
    EXPECT_EQ(shown, 0);
}

TEST_F(InterstitialHandOffTest, DueBlocksTheScreenAndAsksThreeSecondsLaterThenFreesItOnClose) {
    due = true;
    EndRun();
    EXPECT_EQ(blockOpened, 1);
    Frames(179);  // 2.98 s
    EXPECT_EQ(shown, 0);
    // 181 frames are 3.02 s, one frame beyond the limit to allow for rounding.
    Frames(2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(blockClosed, 0);
    closed.Raise();
    EXPECT_EQ(blockClosed, 1);
    closed.Raise();  // another interstitial's close (the start-up one) frees nothing more
    EXPECT_EQ(blockClosed, 1);
}

TEST_F(InterstitialHandOffTest, ManyDueRunsKeepOneClosedHandler) {
    // Counted after the hand-off was set up, so its own handler is included.
    const std::size_t handlers = closed.Count();
    due = true;
    // No frame passes between these runs, so five waits are pending together; one close must still
    // free the screen only once.
    for (int i = 0; i < 5; ++i) EndRun();
    EXPECT_EQ(closed.Count(), handlers);
    Frames(200);
    EXPECT_EQ(shown, 5);
    closed.Raise();
    EXPECT_EQ(blockClosed, 1);
}

TEST_F(InterstitialHandOffTest, ALoadedLeaderboardScoreRaisesTheBestFromTheFirstFrame) {
    Nuvra::Platform::Event<int> loaded;
    auto* other = GameObject::Create("Score2")->AddComponent<ScoreManager>();
    other->HearLoadedHighScores(loaded);
    Frames(1);
    save->SetHighestScore(80);
    loaded.Raise(120);
    EXPECT_EQ(save->HighestScore(), 120);
    loaded.Raise(100);
    EXPECT_EQ(save->HighestScore(), 120);
    GameObject::Destroy(&other->GetGameObject());
    // Gives the destruction a frame to take effect before the next raise.
    Frames(1);
    loaded.Raise(500);  // a destroyed manager hears nothing
    EXPECT_EQ(save->HighestScore(), 120);
}

}  // namespace
}  // namespace RolvexTest
