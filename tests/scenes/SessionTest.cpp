// A player's session through the shipped screens, headless, against the
// simulated outside world: the splash, the menu, a run and its game over, a
// reward video, the settings, the rate-us prompt and the quit, every tap a
// pointer press and release through the event system. A restart finds what
// the session changed in the save.

#include <gtest/gtest.h>

#include "foundation/JsonSerialization.h"
#include "gameplay/MusicController.h"
#include "scenes/SessionFixture.h"

namespace RolvexTest {
namespace {

class SessionTest : public SessionFixture {};

TEST_F(SessionTest, APlayersSessionThroughTheScreensIsAllInTheSaveAfterARestart) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens()) << "the services start and the menu opens";
    Frames(3);  // the splash goes a frame after the services are ready
    const Nuvra::Platform::Scene* splash = Nuvra::Platform::SceneManager::GetSceneByName(SplashSceneName);
    EXPECT_TRUE(splash == nullptr || !splash->IsLoaded()) << "the splash has gone";
    EXPECT_FALSE(IsOpen(Canvas().PanelGame()));

    ASSERT_TRUE(PlayUntilTheRewardIsOffered());
    EXPECT_FALSE(IsOpen(Canvas().PanelGame())) << "the in-game screen closed at the crash";
    const int gemsBefore = SaveDataManager::Instance()->Gems();
    const int best = SaveDataManager::Instance()->HighestScore();
    WatchTheReward();
    EXPECT_EQ(SaveDataManager::Instance()->Gems(), gemsBefore + Game::Ads().GemsPerAd) << "a watched video pays";
    EXPECT_FALSE(ButtonOf(Canvas().PanelGameOver(), "RewardButton").GetGameObject().ActiveInHierarchy())
        << "one video per game over";

    Tap(ButtonOf(Canvas().PanelGameOver(), "MainMenuButton"));
    ASSERT_TRUE(IsOpen(Canvas().PanelMainMenu()));
    Tap(ButtonOf(Canvas().PanelMainMenu(), "SettingsButton"));
    ASSERT_TRUE(IsOpen(Canvas().PanelSettings()));
    EXPECT_TRUE(IsOpen(Canvas().PanelMainMenu())) << "the settings open over the menu";
    ASSERT_FALSE(SaveDataManager::Instance()->AudioMuted());
    Tap(ButtonOf(Canvas().PanelSettings(), "SoundButton"));
    EXPECT_TRUE(SaveDataManager::Instance()->AudioMuted());
    Tap(ButtonOf(Canvas().PanelSettings(), "BackButton"));
    Frames(30);
    EXPECT_FALSE(Canvas().PanelSettings()->GetGameObject().ActiveInHierarchy()) << "closed and hidden";

    // The shop asks after each hero bought; here the prompt is opened as it would.
    Canvas().PanelRateUs()->Open();
    Tap(ButtonOf(Canvas().PanelRateUs(), "NoButton"));
    Frames(30);
    EXPECT_FALSE(Canvas().PanelRateUs()->GetGameObject().ActiveInHierarchy());
    const int gems = SaveDataManager::Instance()->Gems();

    Relaunch(4);
    ASSERT_TRUE(MenuOpens());
    const SaveDataManager& save = *SaveDataManager::Instance();
    EXPECT_EQ(save.Gems(), gems);
    EXPECT_TRUE(save.AudioMuted());
    EXPECT_EQ(save.HighestScore(), best);
}

// The settings' two switches through the shipped screen: each is its own, and each is
// where the game keeps it after a restart (the music's beside the save record, not in it).
TEST_F(SessionTest, TheMusicAndEffectsSwitchesAreKeptApartAcrossARestart) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens());
    Tap(ButtonOf(Canvas().PanelMainMenu(), "SettingsButton"));
    ASSERT_TRUE(IsOpen(Canvas().PanelSettings()));
    Tap(ButtonOf(Canvas().PanelSettings(), "MusicButton"));
    EXPECT_TRUE(MusicController::Instance()->Muted());
    EXPECT_FALSE(SaveDataManager::Instance()->AudioMuted()) << "the effects stay on";
    Tap(ButtonOf(Canvas().PanelSettings(), "BackButton"));

    Relaunch(4);
    ASSERT_TRUE(MenuOpens());
    EXPECT_TRUE(MusicController::Instance()->Muted()) << "the preference outlives the session";
    EXPECT_FALSE(SaveDataManager::Instance()->AudioMuted());
    const auto stored = Nuvra::Utils::JsonSerialization::Inspect();
    ASSERT_TRUE(stored.Record.Clear.has_value()) << stored.Record.Problem;
    EXPECT_EQ(stored.Record.Clear->find("Music"), std::string::npos) << "not a field of the save record";
    Tap(ButtonOf(Canvas().PanelMainMenu(), "SettingsButton"));
    Tap(ButtonOf(Canvas().PanelSettings(), "SoundButton"));
    EXPECT_TRUE(SaveDataManager::Instance()->AudioMuted());
    EXPECT_TRUE(MusicController::Instance()->Muted()) << "the effects' switch leaves the music's alone";
}

TEST_F(SessionTest, AVideoClosedBeforeItsEndPaysNothingAndTheOfferStays) {
    Services::ServicesWorld world = assets_.Services;
    world.Ads.PlayersSkip = true;
    Launch(world, 3);
    ASSERT_TRUE(MenuOpens());
    ASSERT_TRUE(PlayUntilTheRewardIsOffered());
    const int gemsBefore = SaveDataManager::Instance()->Gems();
    WatchTheReward();
    EXPECT_EQ(SaveDataManager::Instance()->Gems(), gemsBefore);
    EXPECT_TRUE(ButtonOf(Canvas().PanelGameOver(), "RewardButton").GetGameObject().ActiveInHierarchy())
        << "it can be taken again";
}

// A bot's steering goes through the in-game screen's halves as a finger's taps do, and
// a half that something covers takes none.
TEST_F(SessionTest, ThePilotsSteeringTapsTheInGameScreensHalves) {
    Launch(assets_.Services, 6);
    ASSERT_TRUE(MenuOpens());
    Tap(ButtonOf(Canvas().PanelMainMenu(), "StartButton"));
    ASSERT_TRUE(IsOpen(Canvas().PanelGame()));
    // Steering only: no screen for it to move on.
    PilotTargets halves;
    halves.TapLeft = parts_.Pilot.TapLeft;
    halves.TapRight = parts_.Pilot.TapRight;
    auto* pilot = GameObject::Create("Pilot")->AddComponent<MenuPilot>(halves, MenuPilot::Style::Quick);
    const int lane = parts_.Hero->CurrentLane();
    pilot->TapLane(+1);
    Frames(2);  // the press lands in the next frame's pointer phase
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane + 1) << "a left tap moves one lane up";
    pilot->TapLane(-1);
    Frames(2);
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane);
    GameManager::OnAdsBlockOpen.Raise();  // the overlay covers the screen
    pilot->TapLane(+1);
    Frames(2);
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane) << "a covered half takes no tap";
}

// Once a screen has settled, its frames allocate nothing: the menu waiting for
// a tap, and the game-over screen over the stopped run.
TEST_F(SessionTest, FramesOnTheMenuAndTheGameOverScreenAllocateNothing) {
    Launch(assets_.Services, 5);
    ASSERT_TRUE(MenuOpens());
    // Behind: the opening, the banner's first load, the reload after the start-up interstitial
    // (answers of the network allocate as they arrive, as any event does).
    Frames(600);
    {
        AllocationCounter counter;
        Frames(600);
        EXPECT_EQ(counter.Count(), 0) << "on the main menu";
    }
    Tap(ButtonOf(Canvas().PanelMainMenu(), "StartButton"));
    ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelGameOver()); }, 60 * 60));
    Frames(600);
    {
        AllocationCounter counter;
        Frames(600);
        EXPECT_EQ(counter.Count(), 0) << "on the game-over screen";
    }
}

}  // namespace
}  // namespace RolvexTest
