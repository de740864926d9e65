// A run that respects the player, through the shipped screens, headless: it
// pauses when the window loses its focus or the application goes to the
// background and stays paused until the player resumes; the pause button and
// the 3-2-1 before the drum turns again; the exit question holds the run and
// "no" lets it go on; the game-over screen's continue revives the run once
// after a video watched to its end, never after a skipped or missing one; play
// again in one tap; a new best with its flash and sound; and the pilot that
// takes the continue and resumes only with the focus back.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/AutoPlayer.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/RunPause.h"
#include "gameplay/RunRevive.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessMixer.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/NativeDialog.h"
#include "platform/ui/Text.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"
#include "scenes/SessionFixture.h"
#include "screens/PanelPause.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Input;
using Nuvra::Platform::KeyCode;

constexpr int Second = 60;  // frames of the fixed step

class RunPauseSessionTest : public SessionFixture {
protected:
    static int Score() { return ScoreManager::Instance()->CurrentScore(); }
    RunPause& Pause() const { return *parts_.Pause; }
    int CountdownFrames() const { return static_cast<int>(Pause().CountdownSeconds() * Second); }
    static NuvraPanel* PausePanel() { return Canvas().PanelPause(); }

    void Launched(Services::ServicesWorld world, std::uint64_t seed) {
        Launch(std::move(world), seed);
        ASSERT_TRUE(MenuOpens());
        ASSERT_NE(parts_.Pause, nullptr);
        ASSERT_NE(parts_.Revive, nullptr);
    }
    // A perfect bot steers through the in-game screen's halves, as a finger does, so the run
    // lasts; it only plays the runs the screens start.
    void SteerWithABot() {
        PilotTargets halves;
        halves.TapLeft = parts_.Pilot.TapLeft;
        halves.TapRight = parts_.Pilot.TapRight;
        auto* steering = GameObject::Create("Steering")->AddComponent<MenuPilot>(halves, MenuPilot::Style::Quick);
        AddBot(parts_, BotSettings{}, steering);
    }
    void StartARun() {
        Tap(ButtonOf(Canvas().PanelMainMenu(), "StartButton"));
        ASSERT_TRUE(IsOpen(Canvas().PanelGame()));
    }
    // Nobody steers: the hero meets an obstacle soon.
    void RunUntilTheCrash() {
        ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelGameOver()); }, 60 * Second));
        Frames(Second / 2);
    }
    static NuvraButton& GameOverButton(std::string_view name) { return ButtonOf(Canvas().PanelGameOver(), name); }
    static bool Shown(const NuvraButton& button) { return button.GetGameObject().ActiveInHierarchy(); }
    // The continue's video, on the screen, then played to its end or skipped as the world says.
    void TakeTheContinue() {
        const Services::AdCounts before = Network().Counts();
        Tap(GameOverButton("ContinueButton"));
        Frames(static_cast<int>(assets_.Services.Ads.RewardedLength * Second) + 2 * Second);
        EXPECT_GE(Network().Counts().RewardedShown + Network().Counts().LoadFailures,
                  before.RewardedShown + before.LoadFailures + 1)
            << "the tap asked for the video";
    }
    static Nuvra::Platform::Text& Countdown() {
        GameObject* object = FindChild(Canvas().PanelGame()->GetTransform(), "Countdown");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Nuvra::Platform::Text>();
    }
    // The numbers the 3-2-1 shows, one entry per change, over `frames` frames; the score must not move while one shows.
    std::vector<std::string> WatchTheCount(int frames) {
        std::vector<std::string> shown;
        const int score = Score();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const Nuvra::Platform::Text& number = Countdown();
            const std::string now = number.GetGameObject().ActiveInHierarchy() ? number.Content() : "";
            if (!now.empty()) {
                EXPECT_EQ(Score(), score) << "the drum stands still while " << now << " shows";
            }
            if (shown.empty() || shown.back() != now) shown.push_back(now);
        }
        return shown;
    }
    // Frames until the run has scored once more, at most `limit`.
    bool ScoreMoves(int limit) {
        const int score = Score();
        return FramesUntil([score] { return Score() > score; }, limit);
    }
    static std::size_t NewBestSounds() {
        const auto* mixer = dynamic_cast<const Nuvra::Platform::HeadlessMixer*>(&Nuvra::Platform::Audio::Mixer());
        if (mixer == nullptr) return 0;
        std::size_t count = 0;
        for (const Nuvra::Platform::PlayedSound& sound : mixer->Played()) {
            count += sound.clip.find("newbest") != std::string_view::npos ? 1 : 0;
        }
        return count;
    }
    // The hero's model on screen: its renderers drawn.
    bool HeroShown() const {
        std::vector<Nuvra::Platform::MeshRenderer*> renderers;
        FindChild(parts_.Hero->GetTransform(), "HeroSelection")->GetComponentsInChildren(renderers);
        for (const Nuvra::Platform::MeshRenderer* renderer : renderers) {
            if (renderer->IsVisible()) return true;
        }
        return false;
    }
    // A key pressed for a frame.
    void Press(KeyCode key) {
        Input::QueueKey(key, true);
        Frames(1);
        Input::QueueKey(key, false);
    }
};

// Leaving the game and coming back, each way the platform reports it.
struct Away {
    const char* what;
    std::function<void(Nuvra::Platform::Engine&)> leave;
    std::function<void(Nuvra::Platform::Engine&)> comeBack;
};

TEST_F(RunPauseSessionTest, ARunLeftWaitsPausedUntilThePlayerResumesItThenCountsThreeTwoOne) {
    const std::vector<Away> ways = {
        {"the focus lost", [](auto& e) { e.SendApplicationFocus(false); }, [](auto& e) { e.SendApplicationFocus(true); }},
        {"minimised or hidden", [](auto& e) { e.SendApplicationPause(true); },
         [](auto& e) { e.SendApplicationPause(false); }},
    };
    Launched(assets_.Services, 7);
    SteerWithABot();
    StartARun();
    for (const Away& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(ScoreMoves(10 * Second)) << "the run is under way";
        const std::uint64_t pauses = Pause().Pauses();
        way.leave(Engine());
        Frames(1);
        const int score = Score();
        const int laid = parts_.Drum->PathPiecesPlaced();
        const glm::vec3 hero = parts_.Hero->GetTransform().Position();
        Frames(5 * Second);
        EXPECT_EQ(Score(), score) << "the score does not move while away";
        EXPECT_EQ(parts_.Drum->PathPiecesPlaced(), laid);
        EXPECT_EQ(parts_.Hero->GetTransform().Position(), hero) << "nor does the hero, nor the bot's steering";
        EXPECT_TRUE(IsOpen(PausePanel()));
        EXPECT_EQ(Pause().Pauses(), pauses + 1);

        way.comeBack(Engine());
        Frames(3 * Second);
        EXPECT_EQ(Score(), score) << "back at the window, the run waits for the player";
        EXPECT_TRUE(Pause().IsPaused());

        Tap(ButtonOf(PausePanel(), "ResumeButton"));
        EXPECT_FALSE(Pause().IsPaused());
        const std::vector<std::string> count = WatchTheCount(CountdownFrames() + Second / 2);
        EXPECT_EQ(count, (std::vector<std::string>{"3", "2", "1", ""})) << "then the 3-2-1, and the drum turns";
        EXPECT_FALSE(Pause().IsHeld());
        EXPECT_TRUE(ScoreMoves(5 * Second));
        EXPECT_TRUE(IsOpen(Canvas().PanelGame())) << "the same run goes on";
    }
}

TEST_F(RunPauseSessionTest, ThePauseButtonHoldsTheRunAndItsFramesAllocateNothing) {
    Launched(assets_.Services, 8);
    SteerWithABot();
    StartARun();
    ASSERT_TRUE(ScoreMoves(10 * Second));
    NuvraButton& pauseButton = ButtonOf(Canvas().PanelGame(), "PauseButton");
    EXPECT_GE(pauseButton.GetComponent<Nuvra::Platform::RectTransform>()->ScreenRect().height, 48.0f)
        << "a finger's size at 540 wide";
    Tap(pauseButton);
    ASSERT_TRUE(IsOpen(PausePanel()));
    const int score = Score();
    const int lane = parts_.Hero->CurrentLane();
    Frames(Second);  // the screen settles
    {
        AllocationCounter counter;
        Frames(3 * Second);
        EXPECT_EQ(counter.Count(), 0) << "frames of a paused run";
    }
    EXPECT_EQ(Score(), score);
    // The pause screen lies over the lane halves; the keys steer nothing either.
    Press(KeyCode::LeftArrow);
    Frames(1);
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane) << "a held run takes no tap";

    Tap(ButtonOf(PausePanel(), "ResumeButton"));
    Frames(Second / 2);
    {
        AllocationCounter counter;
        Frames(Second);
        EXPECT_EQ(counter.Count(), 0) << "frames of the count";
    }
    EXPECT_EQ(Score(), score) << "the count still holds the run";
    Tap(ButtonOf(Canvas().PanelGame(), "TapLeft"));
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane) << "the halves steer nothing during the count";
    const float width = static_cast<float>(Nuvra::Platform::Screen::Width());
    const float middle = static_cast<float>(Nuvra::Platform::Screen::Height()) * 0.5f;
    Swipe({width * 0.8f, middle}, {width * 0.3f, middle});
    EXPECT_EQ(parts_.Hero->CurrentLane(), lane) << "nor does a swipe";
    EXPECT_TRUE(FramesUntil([this] { return !Pause().IsHeld(); }, CountdownFrames()));
    EXPECT_TRUE(ScoreMoves(5 * Second));
    {
        AllocationCounter counter;
        Frames(3 * Second);
        EXPECT_EQ(counter.Count(), 0) << "frames of the run going on";
    }
    EXPECT_EQ(Pause().Pauses(), 1u);
}

// The pause screen's sound switch, and MENU: the run ends there, its score counted as a
// crash counts it, and the main menu opens with no game-over screen between.
TEST_F(RunPauseSessionTest, ThePauseScreensSoundSwitchAndItsWayBackToTheMenu) {
    Launched(assets_.Services, 10);
    SteerWithABot();
    StartARun();
    ASSERT_TRUE(FramesUntil([] { return Score() >= 20; }, 60 * Second));
    Tap(ButtonOf(Canvas().PanelGame(), "PauseButton"));
    ASSERT_TRUE(IsOpen(PausePanel()));
    AudioController& audio = *AudioController::Instance();
    ASSERT_FALSE(SaveDataManager::Instance()->AudioMuted());
    // All sound, whichever switches the settings left on: music alone playing is silenced too.
    audio.ToggleAudio();
    ASSERT_TRUE(audio.EffectsMuted());
    ASSERT_FALSE(audio.MusicMuted());
    Tap(ButtonOf(PausePanel(), "SoundButton"));
    EXPECT_TRUE(audio.EffectsMuted() && audio.MusicMuted()) << "the pause screen's switch silences all";
    Tap(ButtonOf(PausePanel(), "SoundButton"));
    EXPECT_FALSE(audio.EffectsMuted() || audio.MusicMuted()) << "and brings all back";
    Tap(ButtonOf(PausePanel(), "SoundButton"));
    EXPECT_TRUE(SaveDataManager::Instance()->AudioMuted());
    EXPECT_TRUE(Pause().IsPaused()) << "the switch leaves the run paused";
    const int score = Score();

    Tap(ButtonOf(PausePanel(), "MenuButton"));
    Frames(Second);
    EXPECT_TRUE(IsOpen(Canvas().PanelMainMenu()));
    EXPECT_FALSE(IsOpen(Canvas().PanelGame()));
    EXPECT_FALSE(IsOpen(PausePanel()));
    EXPECT_FALSE(Canvas().PanelGameOver()->GetGameObject().ActiveInHierarchy()) << "straight to the menu";
    EXPECT_FALSE(parts_.Hero->Moving());
    EXPECT_FALSE(Pause().InRun());
    EXPECT_FLOAT_EQ(Nuvra::Platform::Time::TimeScale(), 1.0f) << "the menu's world moves again";
    EXPECT_EQ(SaveDataManager::Instance()->HighestScore(), score) << "the run's score stands as the best";
    EXPECT_FALSE(parts_.Revive->CanContinue()) << "a run left is not continued";
    StartARun();
    EXPECT_TRUE(ScoreMoves(10 * Second)) << "and the next run plays";
}

TEST_F(RunPauseSessionTest, TheRunSurvivesTheExitQuestionAndGoesOnAfterNo) {
    Launched(assets_.Services, 9);
    SteerWithABot();
    StartARun();
    ASSERT_TRUE(ScoreMoves(10 * Second));
    Press(KeyCode::Escape);
    Frames(2);
    const Services::NativeDialog* dialog = Services::OutsideWorld::Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsShowing()) << "the back key asks before quitting";
    const int score = Score();
    Frames(10 * Second);
    EXPECT_EQ(Score(), score) << "the run waits under the question";
    EXPECT_TRUE(IsOpen(Canvas().PanelGame()));
    EXPECT_FALSE(IsOpen(Canvas().PanelGameOver())) << "nothing ends under the dialog";
    EXPECT_FALSE(IsOpen(PausePanel())) << "the question is the only screen over the run";

    Press(KeyCode::Escape);  // "no"
    Frames(2);
    EXPECT_FALSE(dialog->IsShowing());
    const std::vector<std::string> count = WatchTheCount(CountdownFrames() + Second / 2);
    EXPECT_EQ(count, (std::vector<std::string>{"3", "2", "1", ""}));
    EXPECT_TRUE(ScoreMoves(5 * Second)) << "the same run goes on";
    EXPECT_FALSE(Application::QuitRequested());
    Frames(20 * Second);
    EXPECT_TRUE(IsOpen(Canvas().PanelGame())) << "and lasts";
    EXPECT_EQ(Pause().Pauses(), 1u);
}

TEST_F(RunPauseSessionTest, AWatchedVideoContinuesTheRunFromWhereItEndedOncePerRun) {
    Launched(assets_.Services, 3);
    StartARun();
    RunUntilTheCrash();
    ASSERT_TRUE(Shown(GameOverButton("ContinueButton"))) << "every run may go on once";
    const int score = Score();
    ASSERT_GT(score, 0);
    const int lane = parts_.Hero->CurrentLane();
    TakeTheContinue();

    EXPECT_TRUE(IsOpen(Canvas().PanelGame()));
    EXPECT_FALSE(IsOpen(Canvas().PanelGameOver()));
    EXPECT_EQ(parts_.Revive->Continues(), 1u);
    EXPECT_TRUE(parts_.Hero->Moving());
    EXPECT_GE(Score(), score) << "the score goes on from where the run ended";
    const glm::vec3 revived = parts_.Hero->GetTransform().Position();
    EXPECT_NEAR(revived.y, parts_.Hero->InitialPosition().y, 1e-4f) << "back on the drum, from wherever it fell";
    EXPECT_NEAR(revived.z, parts_.Hero->InitialPosition().z + static_cast<float>(lane), 1e-4f)
        << "in the lane it ended in";
    EXPECT_GT(parts_.Hero->GraceLeft(), 0.0f) << "the grace waits for the count";
    // The count, then the grace: the obstacle that ended the run is gone and the next ones pass through.
    EXPECT_TRUE(FramesUntil([this] { return !Pause().IsHeld(); }, CountdownFrames() + Second));
    const float grace = parts_.Revive->GraceSeconds();
    const int ended = Score();
    int hidden = 0;
    for (int i = 0; i < static_cast<int>(grace * Second) - 2; ++i) {
        Frames(1);
        hidden += HeroShown() ? 0 : 1;
    }
    EXPECT_TRUE(IsOpen(Canvas().PanelGame())) << "no crash in the grace";
    EXPECT_GT(Score(), ended);
    EXPECT_GT(hidden, 0) << "the hero blinks through its grace";
    EXPECT_LT(hidden, static_cast<int>(grace * Second) / 2);
    Frames(4);
    EXPECT_TRUE(HeroShown()) << "and shows for good once it is over";

    RunUntilTheCrash();
    EXPECT_FALSE(Shown(GameOverButton("ContinueButton"))) << "once per run";
    Tap(GameOverButton("MainMenuButton"));
    StartARun();
    RunUntilTheCrash();
    EXPECT_TRUE(Shown(GameOverButton("ContinueButton"))) << "the next run may go on again";
}

// A video that is not watched to its end, or that there is none of, continues nothing.
struct NoVideo {
    const char* what;
    void (*world)(Services::ServicesWorld&);
};

class NoVideoSessionTest : public RunPauseSessionTest, public ::testing::WithParamInterface<NoVideo> {};

TEST_P(NoVideoSessionTest, TheRunStaysOverAndTheOfferStays) {
    Services::ServicesWorld world = assets_.Services;
    GetParam().world(world);
    Launched(world, 5);
    StartARun();
    RunUntilTheCrash();
    const int score = Score();
    TakeTheContinue();
    EXPECT_TRUE(IsOpen(Canvas().PanelGameOver())) << "the run stays over";
    EXPECT_FALSE(IsOpen(Canvas().PanelGame()));
    EXPECT_EQ(parts_.Revive->Continues(), 0u);
    EXPECT_FALSE(parts_.Hero->Moving());
    EXPECT_EQ(Score(), score);
    EXPECT_TRUE(Shown(GameOverButton("ContinueButton"))) << "the offer stays";
}

INSTANTIATE_TEST_SUITE_P(
    Videos, NoVideoSessionTest,
    ::testing::Values(NoVideo{"ClosedBeforeItsEnd", [](Services::ServicesWorld& w) { w.Ads.PlayersSkip = true; }},
                      NoVideo{"NoneToShow", [](Services::ServicesWorld& w) { w.Ads.FillRate = 0.0f; }}),
    [](const ::testing::TestParamInfo<NoVideo>& param) { return std::string(param.param.what); });

TEST_F(RunPauseSessionTest, PlayAgainStartsANewRunInOneTapAndMenuStays) {
    Launched(assets_.Services, 4);
    StartARun();
    RunUntilTheCrash();
    EXPECT_TRUE(Shown(GameOverButton("MainMenuButton"))) << "the menu button stays beside it";
    Tap(GameOverButton("PlayAgainButton"));
    EXPECT_TRUE(IsOpen(Canvas().PanelGame()));
    EXPECT_FALSE(IsOpen(Canvas().PanelMainMenu()));
    EXPECT_TRUE(parts_.Hero->Moving()) << "a new run is under way";
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(static_cast<std::size_t>(parts_.Drum->PathPiecesPlaced()), parts_.Drum->PathPieces().size())
        << "the drum laid afresh from its first piece";
    EXPECT_TRUE(ScoreMoves(10 * Second));
}

TEST_F(RunPauseSessionTest, ABestBeatenFlashesWithItsSoundAndOtherRunsDoNot) {
    Launched(assets_.Services, 3);
    StartARun();
    RunUntilTheCrash();
    ASSERT_GT(Score(), 0);
    auto* gameOver = Canvas().PanelGameOver();
    GameObject* badge = FindChild(gameOver->GetTransform(), "NewBest");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(gameOver->ShowsNewBest()) << "the first run beats a best of 0";
    EXPECT_TRUE(badge->ActiveInHierarchy());
    EXPECT_EQ(NewBestSounds(), 1u);

    Tap(GameOverButton("PlayAgainButton"));
    SaveDataManager::Instance()->SetHighestScore(1000000);  // a best this run cannot reach
    RunUntilTheCrash();
    EXPECT_FALSE(gameOver->ShowsNewBest());
    EXPECT_FALSE(badge->ActiveInHierarchy());
    EXPECT_EQ(NewBestSounds(), 1u) << "no sound for an ordinary run";
}

// The player's pilot takes the continue when it is offered, and a run paused by a lost focus
// stays paused while the focus is away: it resumes only once the window has it back.
TEST_F(RunPauseSessionTest, ThePilotTakesTheContinueAndResumesOnlyWithTheFocusBack) {
    Launched(assets_.Services, 3);
    auto* recorder = GameObject::Create("RunRecorder")->AddComponent<RunRecorder>(*parts_.Drum);
    auto* pilot = GameObject::Create("Pilot")->AddComponent<MenuPilot>(parts_.Pilot, MenuPilot::Style::Player);
    ASSERT_TRUE(FramesUntil([this] { return parts_.Revive->Continues() == 1; }, 60 * Second))
        << "it played, crashed and took the continue";
    EXPECT_EQ(pilot->ContinueTaps(), 1u);
    EXPECT_TRUE(IsOpen(Canvas().PanelGame()));

    Engine().SendApplicationFocus(false);
    Frames(10 * Second);
    EXPECT_TRUE(IsOpen(PausePanel())) << "nobody at the window resumes";
    EXPECT_EQ(pilot->ResumeTaps(), 0u);
    Engine().SendApplicationFocus(true);
    EXPECT_TRUE(FramesUntil([] { return !IsOpen(PausePanel()); }, 3 * Second)) << "back, the player resumes";
    EXPECT_EQ(pilot->ResumeTaps(), 1u);
    EXPECT_TRUE(FramesUntil([this] { return !Pause().IsHeld(); }, CountdownFrames() + Second));

    const nlohmann::json summary = nlohmann::json::parse(recorder->Summary(0));
    EXPECT_EQ(summary["continues"], 1);
    EXPECT_EQ(summary["pauses"], 1);
    EXPECT_EQ(summary["pilotTaps"]["continue"], 1);
}

}  // namespace
}  // namespace RolvexTest
