// The main menu's buttons: a run, the settings over the menu, the game
// service's own screens; each with or without the button sound.

#include <gtest/gtest.h>

#include "screens/ScreensFixture.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;

// Taps each main menu button and checks which screen opens, whether the menu stays, and which
// sounds were played. The fixture reaches the menu first and then clears the recorded sounds, so
// the lists hold only what a test's own taps caused. Run starts are counted from the game
// manager's event, separately from the screen changes.
class PanelMainMenuTest : public ScreensFixture {
protected:
    PanelMainMenuTest() {
        ToMainMenu();
        ForgetSounds();
        hookups.Listen<&PanelMainMenuTest::OnStartGame>(GameManager::OnStartGame, this);
    }
    void OnStartGame() { ++runsStarted; }
    int runsStarted = 0;
};

TEST_F(PanelMainMenuTest, StartBeginsARunOpensTheGameAndClosesTheMenuWithoutTheButtonSound) {
    Tap(*parts.menu.StartGame);
    EXPECT_EQ(runsStarted, 1);
    EXPECT_EQ(game->CurrentState(), State::Open);
    EXPECT_EQ(menu->CurrentState(), State::Closed);
    EXPECT_EQ(Played(), std::vector<std::string>{"tap"}) << "the run's own sound only";
}

TEST_F(PanelMainMenuTest, SettingsOpenOverTheMenuWhoseButtonsStayAttached) {
    Tap(*parts.menu.Settings);
    EXPECT_EQ(settings->CurrentState(), State::Open);
    EXPECT_EQ(menu->CurrentState(), State::Open);
    EXPECT_EQ(Played(), std::vector<std::string>{"button"});

    Tap(*parts.settings.Back);
    EXPECT_EQ(settings->CurrentState(), State::Closed);
    // The list was not cleared after the settings press, so the single entry is that press's and
    // back added none.
    EXPECT_EQ(Played(), std::vector<std::string>{"button"}) << "back plays nothing";
    EXPECT_EQ(menu->CurrentState(), State::Open);
    Tap(*parts.menu.StartGame);
    EXPECT_EQ(runsStarted, 1);
}

TEST_F(PanelMainMenuTest, LeaderboardAndAchievementsSignInFirstThenOpenTheServicesScreens) {
    Tap(*parts.menu.Leaderboard);
    EXPECT_TRUE(world.social->screens.empty()) << "signed out: the press starts a sign-in";
    ASSERT_EQ(world.social->pendingSignIns.size(), 1u);
    world.social->AnswerSignIn(true);
    // The same button again, now signed in. The first press is not remembered: the screens list
    // holds one leaderboard entry, from this press.
    Tap(*parts.menu.Leaderboard);
    Tap(*parts.menu.Achievement);
    EXPECT_EQ(world.social->screens,
              (std::vector<std::string>{"leaderboard " + Game::GameServices().LeaderboardHash(), "achievements"}));
    // Three presses, three sounds: the one that only started the sign-in plays its sound as well.
    EXPECT_EQ(Played(), (std::vector<std::string>{"button", "button", "button"}));
}

TEST_F(PanelMainMenuTest, ReopeningTheMenuLeavesEachButtonWithOneHandler) {
    // The menu is already open, so these calls repeat the opening without a close in between. If
    // each attached the handlers again, one tap would play the sound several times.
    for (int i = 0; i < 3; ++i) menu->Open();
    Tap(*parts.menu.Settings);
    EXPECT_EQ(Played(), std::vector<std::string>{"button"});
}

}  // namespace
}  // namespace RolvexTest
