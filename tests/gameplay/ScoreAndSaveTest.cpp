/*
 * Checks how passed path pieces become points, sounds and a stored best score, and when the save
 * record is written. Score tests raise the path event by hand in place of a moving path, then read
 * the score manager, the save manager and the list of played clips. Save tests send application
 * events to the engine and look for the record in the preferences. The last one builds a second
 * engine to prove that the record outlives the first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gameplay/GameplayFixture.h"
#include "platform/app/Application.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Application;
using Nuvra::Platform::Preferences;

class ScoreTest : public GameplayFixture {
protected:
    ScoreTest() {
        MakeHero();
        ScoreManager::OnScoreChange.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([this] { ++scoreChanges; }));
        ScoreManager::OnHighScoreChange.Subscribe(
            Nuvra::Platform::Delegate<void()>::FromCallable([this] { ++highScoreChanges; }));
        Frames(1);
    }
    // Goes through the event, so it also tests whether the score manager is listening at that
    // moment, which a direct handler call would not.
    static void PassPieces(int count) {
        for (int i = 0; i < count; ++i) PathGenerator::OnPathRotatedToEnd.Raise();
    }
    // Counts from the start of the test, so later expectations include earlier sounds.
    static int Count(const std::string& clip) {
        const auto played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    int scoreChanges = 0;
    int highScoreChanges = 0;
};

TEST_F(ScoreTest, PassedPiecesScoreOnlyDuringARun) {
    PassPieces(3);
    EXPECT_EQ(score->CurrentScore(), 0) << "before the start";
    manager->StartGame();
    PassPieces(1);
    EXPECT_EQ(score->CurrentScore(), 1);
    EXPECT_EQ(scoreChanges, 1);
    manager->EndGame();
    PassPieces(2);
    // The score is cleared by the reset and not by the end of the run.
    EXPECT_EQ(score->CurrentScore(), 1) << "after the end, and readable for the game-over screen";
    manager->ResetGame();
    EXPECT_EQ(score->CurrentScore(), 0);
    EXPECT_EQ(scoreChanges, 1) << "a reset raises no score change";
}

TEST_F(ScoreTest, LevelUpSoundsAtEveryFiveHundredNeverAtZero) {
    manager->StartGame();
    // A piece is worth one point here, so 499 pieces stop just short of the first level and the
    // next one reaches 500.
    PassPieces(499);
    EXPECT_EQ(Count("levelup"), 0);
    PassPieces(1);
    EXPECT_EQ(Count("levelup"), 1);
    PassPieces(500);
    EXPECT_EQ(Count("levelup"), 2);
    EXPECT_EQ(Count("tap"), 1) << "the run's start taps";
}

TEST_F(ScoreTest, TheScoreHoldsAtTheLargestValueWithoutMoreLevelUps) {
    // Points per piece large enough that the second piece passes the 32-bit limit.
    constexpr int Large = 1 << 30;
    auto* big = GameObject::Create("BigScore")->AddComponent<ScoreManager>(ScoreSettings{Large, 1});
    // The handler is called directly, so the points come without a run and reach this manager
    // alone.
    big->OnPathRotatedToEndHandler();
    EXPECT_EQ(big->CurrentScore(), Large);
    // Read after the first piece, to leave out whatever that piece played.
    const int levelUps = Count("levelup");
    // 2^30 + 2^30 is 2147483648, one more than an int holds, so the first pass caps the score. The
    // other two find it already at the limit and must stay silent.
    for (int i = 0; i < 3; ++i) big->OnPathRotatedToEndHandler();
    EXPECT_EQ(big->CurrentScore(), std::numeric_limits<int>::max());
    EXPECT_EQ(Count("levelup"), levelUps + 1) << "only the piece that reached the limit scored a level";
    big->UpdateHighScore(big->CurrentScore());
    EXPECT_EQ(save->HighestScore(), std::numeric_limits<int>::max());
}

TEST_F(ScoreTest, BestScoreRisesOnlyWhenBeaten) {
    save->SetHighestScore(10);
    struct Case {
        int runScore;
        int best;
        int raised;
    };
    // Equalling the best score of 10 does not count as beating it. The case with 11 comes last
    // because it raises the record the others are measured against.
    for (const Case& c : {Case{10, 10, 0}, Case{4, 10, 0}, Case{11, 11, 1}}) {
        highScoreChanges = 0;
        manager->ResetGame();
        manager->StartGame();
        PassPieces(c.runScore);
        manager->EndGame();
        EXPECT_EQ(save->HighestScore(), c.best) << c.runScore;
        EXPECT_EQ(highScoreChanges, c.raised) << c.runScore;
    }
    score->UpdateHighScore(50);  // also outside a run
    EXPECT_EQ(save->HighestScore(), 50);
    // One for each of the three runs ended above; updating the high score directly plays none.
    EXPECT_EQ(Count("gameover"), 3);
}

TEST_F(ScoreTest, TheEffectsSwitchSilencesEveryEffectAndIsStored) {
    auto* audio = AudioController::Instance();
    audio->ToggleAudio();
    EXPECT_TRUE(audio->EffectsMuted());
    EXPECT_TRUE(save->AudioMuted());
    EXPECT_FALSE(Nuvra::Platform::AudioListener::Pause()) << "the effects alone, not the whole output";
    audio->PlayGemSound();
    audio->PlayButtonSound();
    // A loop is treated differently from a one-shot: it starts although muted, so that it can
    // become audible later.
    SoundManager::Instance()->PlayLooped(Sounds::Instance()->Tap);
    Frames(5);
    EXPECT_EQ(Played(), std::vector<std::string>{"tap"}) << "the one-shots asked for while muted are not kept";
    const auto& loop = Nuvra::Platform::Audio::Headless().Played()[0];
    EXPECT_EQ(loop.currentVolume, 0.0f) << "a looped effect plays unheard";
    audio->ToggleAudio();
    EXPECT_FALSE(audio->EffectsMuted());
    EXPECT_FALSE(save->AudioMuted());
    // The same loop is read again: unmuting restores its volume without starting it anew.
    EXPECT_GT(loop.currentVolume, 0.0f) << "and is heard once the effects are on";
    audio->PlayGemSound();
    EXPECT_EQ(Played(), (std::vector<std::string>{"tap", "gem"})) << "only the gem asked for after unmuting";
}

TEST_F(ScoreTest, EveryGemChangePlaysAnOverlappingGemSound) {
    save->SetGems(save->Gems() + 1);
    Frames(1);
    save->SetGems(save->Gems() + 1);
    // Shares a frame with the call before it, so two gem sounds in one frame must both play.
    save->SetGems(save->Gems());  // unchanged value still counts as a change
    EXPECT_EQ(Count("gem"), 3);
}

class SaveMomentsTest : public GameplayFixture {
protected:
    // The whole record sits under one key, the application identifier, so the presence of that key
    // tells whether a write took place.
    static bool Stored() { return Preferences::HasKey(Application::Identifier()); }
    // Clears the trace of the previous case; otherwise a case that writes nothing would still find
    // the older record.
    static void Forget() {
        Preferences::DeleteKey(Application::Identifier());
        Preferences::Save();
    }
};

// The end of a run is wired in the main scene (see tests/scenes); this manager has only its own moments.
TEST_F(SaveMomentsTest, WrittenOnPauseFocusLossAndQuit) {
    Frames(1);
    EXPECT_FALSE(Stored()) << "start-up writes nothing";
    struct Case {
        const char* what;
        void (*send)(Nuvra::Platform::Engine&);
        bool writes;
    };
    // Quit stands last because it shuts down the engine that the other cases need.
    const Case cases[] = {
        {"pause", [](Nuvra::Platform::Engine& e) { e.SendApplicationPause(true); }, true},
        {"resume", [](Nuvra::Platform::Engine& e) { e.SendApplicationPause(false); }, false},
        {"focus loss", [](Nuvra::Platform::Engine& e) { e.SendApplicationFocus(false); }, true},
        {"focus gain", [](Nuvra::Platform::Engine& e) { e.SendApplicationFocus(true); }, false},
        {"quit", [](Nuvra::Platform::Engine& e) { e.Shutdown(); }, true},
    };
    for (const Case& c : cases) {
        Forget();
        // Changes the record in every case, so the cases without a write also show that a new
        // value alone is not stored.
        save->SetGems(7);
        c.send(Engine());
        EXPECT_EQ(Stored(), c.writes) << c.what;
    }
}

TEST_F(SaveMomentsTest, TheRecordSurvivesARestart) {
    save->SetGems(12);
    save->SetHighestScore(345);
    Engine().Shutdown();
    // The old engine is destroyed first; assigning directly would build the new one while the old
    // still exists.
    engine_.reset();
    engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    // A new manager starts without the old one's values, so what it returns must come from
    // storage.
    auto* again = GameObject::Create("SaveDataManager")->AddComponent<SaveDataManager>();
    EXPECT_EQ(again->Gems(), 12);
    EXPECT_EQ(again->HighestScore(), 345);
}

}  // namespace
}  // namespace RolvexTest
