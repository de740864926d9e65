// The in-game screen: score and gems kept current while it is shown, the lane
// buttons that steer on press, and the hand-over to the game-over screen.

#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;

// Starts a run from the menu and checks the in-game screen's texts, lane buttons and closing.
// Score and gem texts are expected to change inside the event or save call itself, so they are
// read without running a frame. When the run ends the screen closes, stops listening and gives way
// to the game-over screen.
class PanelGameTest : public ScreensFixture {
protected:
    PanelGameTest() {
        ToMainMenu();
        Tap(*parts.menu.StartGame);
    }
};

TEST_F(PanelGameTest, TheStartButtonOpensItWithTheRunsScoreAndTheBalance) {
    EXPECT_EQ(game->CurrentState(), State::Open);
    EXPECT_EQ(menu->CurrentState(), State::Closed);
    EXPECT_FALSE(Shown(*menu));
    EXPECT_EQ(parts.game.CurrentScore->Content(), "0");
    EXPECT_EQ(parts.game.CurrentGems->Content(), std::to_string(save->Gems()));
}

TEST_F(PanelGameTest, AGemPickedUpAndAPiecePassedShowInTheSameFrame) {
    save->SetGems(1234567);
    save->AddGems(1);  // what the hero's pickup does
    EXPECT_EQ(parts.game.CurrentGems->Content(), "1234568") << "no grouping, and no frame needed";
    PathGenerator::OnPathRotatedToEnd.Raise();
    EXPECT_EQ(parts.game.CurrentScore->Content(), std::to_string(score->CurrentScore()));
    // Without this the comparison above could pass on the initial "0", with no score ever added.
    EXPECT_NE(score->CurrentScore(), 0);
}

TEST_F(PanelGameTest, ALaneButtonSteersOnceAtThePressAndNotAtTheRelease) {
    struct Case {
        const char* name;
        NuvraButton* button;
        int left;
        int right;
    };
    const Case cases[] = {{"left", parts.game.TapScreenLeft, 1, 0}, {"right", parts.game.TapScreenRight, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the counts belong to this button alone.
        lanes = {};
        Press(*c.button);
        EXPECT_EQ(lanes.left, c.left);
        EXPECT_EQ(lanes.right, c.right);
        // Holding the button must not repeat the step, so the counts checked after the release are
        // still those of the press.
        Frames(5);  // held
        Release(*c.button);
        EXPECT_EQ(lanes.left, c.left) << "the release and its click steer nothing";
        EXPECT_EQ(lanes.right, c.right);
    }
}

TEST_F(PanelGameTest, TheRunsEndOpensTheGameOverScreenAndItsHandlersGoWithIt) {
    // Taken while the game screen is listening. At the end the count is the same because one
    // handler left and the game-over screen's came in, not because nothing changed.
    const std::size_t gemsHandlers = SaveDataManager::OnGemsChange.Count();
    GameManager::Instance()->EndGame();
    EXPECT_EQ(game->CurrentState(), State::Closed);
    EXPECT_EQ(gameOver->CurrentState(), State::Open);
    Frames(1);

    lanes = {};
    Press(*parts.game.TapScreenLeft);  // the lane buttons are hidden with their screen
    Release(*parts.game.TapScreenLeft);
    EXPECT_EQ(lanes.left, 0);
    // Read after the screen closed; the balance then grows by 5 and the hidden text must keep its
    // old value.
    const std::string gems = parts.game.CurrentGems->Content();
    save->AddGems(5);
    EXPECT_EQ(parts.game.CurrentGems->Content(), gems) << "a hidden screen no longer listens";
    EXPECT_EQ(SaveDataManager::OnGemsChange.Count(), gemsHandlers) << "the game-over screen's handler took its place";
}

}  // namespace
}  // namespace RolvexTest
