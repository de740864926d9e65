/*
 * Plays the shipped main scene headless, from a fixed random seed, and checks its wiring, music,
 * piece placement, steering direction and saved progress. Load opens the preferences in a
 * temporary folder, loads the scene and keeps pointers to the drum, the hero and a recorder; the
 * tests then drive runs through the game's managers or a bot and advance time with Frames. The
 * save tests put a record into the same folder before Load, because the scene takes up the stored
 * progress as it starts, and read it back after a run or a quit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/Game.h"
#include "tools/AutoPlayer.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "platform/render/Camera.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessMixer.h"
#include "platform/core/Find.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "foundation/JsonSerialization.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::FindFirstObjectByType;
using Nuvra::Platform::GameObject;

// The shipped assets, the real main scene, a bot at the wheel.
class MainSceneTest : public HeadlessFixture {
protected:
    // A hero of 0 or more plays that hero whatever the save says; -1 leaves the choice to the
    // saved record. Save store, preferences and seed all come before LoadScene, since the scene's
    // objects use them from the start.
    void Load(int hero) {
        auto assets = LoadGameAssets(ROLVEX_ASSETS);
        ASSERT_TRUE(assets) << assets.Error();
        ConfigureSaveStore(assets.Value());
        ASSERT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        // Kept for the repair test, which expects an index that is too high to end up at heroes -
        // 1.
        heroes = static_cast<int>(assets.Value().Game.charactersShopData.size());
        Nuvra::Platform::Random::InitState(11);
        RegisterGameScenes(assets.Value().Game, assets.Value().Scene, SceneOptions{hero});
        Nuvra::Platform::SceneManager::LoadScene(MainSceneName);
        drum = FindFirstObjectByType<PathGenerator>();
        hero_ = FindFirstObjectByType<PlayerController>();
        ASSERT_NE(drum, nullptr);
        ASSERT_NE(hero_, nullptr);
        // Added before the first frame runs, so the pieces that fill the ring at the start are
        // counted too.
        recorder = GameObject::Create("RunRecorder")->AddComponent<RunRecorder>(*drum);
    }
    // Quitting saves, so the engine must go while the preferences are still open.
    ~MainSceneTest() override {
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
    }
    Nuvra::Tests::TempFolder folder_;
    PathGenerator* drum = nullptr;
    PlayerController* hero_ = nullptr;
    RunRecorder* recorder = nullptr;
    int heroes = 0;
};

TEST_F(MainSceneTest, BuildsTheManagersDrumAndHero) {
    Load(-1);
    Frames(1);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->PlayerController(), hero_);
    EXPECT_NE(SaveDataManager::Instance(), nullptr);
    EXPECT_EQ(recorder->Pieces(), static_cast<std::uint64_t>(drum->PathPieces().size())) << "the ring is filled";
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 0.0f) << "idle until a run starts";
}

// The shipped music, as the main scene wires it: which loop a player hears when.
TEST_F(MainSceneTest, TheMenuLoopPlaysOnTheMenuAndTheRunLoopInARun) {
    using Nuvra::Platform::Audio;
    Load(-1);
    Audio::Headless().Clear();
    auto heard = [] {
        std::vector<std::string> loops;
        for (const auto& sound : Audio::Headless().Played()) {
            // A loop turned down to zero may still be running, so only unstopped loops with some
            // volume count. Comparing the whole list then also fails on a second loop playing
            // along or on the same clip playing twice.
            if (sound.loop && !sound.stopped && sound.currentVolume > 0.0f) loops.emplace_back(sound.clip);
        }
        return loops;
    };
    // Two seconds' worth at 60 frames each, so a change of music has settled before the list is
    // taken.
    Frames(120);
    EXPECT_EQ(heard(), std::vector<std::string>{"music/menu.ogg"});
    GameManager::Instance()->StartGame();
    Frames(120);
    EXPECT_EQ(heard(), std::vector<std::string>{"music/run.ogg"}) << "the layer waits for the first level";
    GameManager::Instance()->EndGame();
    Frames(120);
    EXPECT_EQ(heard(), std::vector<std::string>{"music/menu.ogg"}) << "after the crash";
}

// The fastest hero with the bot, long enough for 20,000 laid pieces, with the
// placement written to a file and read back as the tools would.
TEST_F(MainSceneTest, PlacementDumpKeepsTheFreeLaneOpenOverALongRun) {
#ifdef ROLVEX_SANITIZED
    constexpr std::uint64_t Pieces = 3000;  // sanitizer builds run far slower; release checks the full run
#else
    constexpr std::uint64_t Pieces = 20000;
#endif
    Load(4);
    const auto dump = folder_.Path() / "placement.csv";
    // Opened before any frame runs, so the file can hold a row for each piece counted, as the row
    // check at the end needs.
    ASSERT_TRUE(recorder->DumpPlacementTo(dump.string()));
    GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*drum, *hero_);
    while (recorder->Pieces() < Pieces) Frames(60);
    GameObject::DestroyImmediate(&recorder->GetGameObject());  // flushes the file

    std::ifstream in(dump);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "progress,freeLane,lane0,lane1,lane2,sideLeft,sideRight");
    int rows = 0;
    // With -1 in both, a first row at progress 0 enters the lane change check below and compares
    // field[1], the free lane's number, which cannot match the letter. Other start values could
    // index outside the row.
    int previousFree = -1;
    int previousProgress = -1;
    while (std::getline(in, line)) {
        std::stringstream row(line);
        std::string field[7];
        for (auto& f : field) std::getline(row, f, ',');
        const int progress = std::stoi(field[0]);
        const int free = std::stoi(field[1]);
        // The lanes start at field 2, so a free lane of 1 reads field 3. Only the first letter is
        // compared, so whatever follows the O in a field does not matter.
        ASSERT_NE(field[2 + free][0], 'O') << "free lane blocked: " << line;
        // When the free lane moves from 0 to 2 between progress 7 and 8, row 8 must be open in
        // both lanes, so the hero can still be in the old one while it changes. Rows that do not
        // follow on directly are left out.
        if (progress == previousProgress + 1 && free != previousFree) {
            ASSERT_NE(field[2 + previousFree][0], 'O') << "old free lane blocked on the move: " << line;
        }
        if (progress < 2) {
            for (int lane = 0; lane < 3; ++lane) ASSERT_NE(field[2 + lane], "S") << line;
        }
        previousFree = free;
        previousProgress = progress;
        ++rows;
    }
    EXPECT_GE(rows, static_cast<int>(Pieces));
    EXPECT_LE(recorder->Crashes(), 1u) << "the bot stays alive for most of the run";
}

}  // namespace
}  // namespace RolvexTest

namespace RolvexTest {
namespace {

// A left tap (lane + 1) must move the hero to the left of the screen in the run view.
TEST_F(MainSceneTest, LeftTapMovesTheHeroToTheLeftOfTheScreen) {
    Load(0);
    Frames(1);
    GameManager::Instance()->StartGame();
    Frames(120);  // the camera settles on the run view
    // Projects the hero with the camera's current matrices for a 540 by 960 portrait window.
    // Dividing by w gives a position from -1 at the left edge to 1 at the right.
    auto screenX = [] {
        const auto* camera = Nuvra::Platform::Camera::Main();
        const glm::vec3 hero = FindFirstObjectByType<PlayerController>()->GetTransform().Position();
        const glm::vec4 clip = camera->ProjectionMatrix(540.0f / 960.0f) * camera->ViewMatrix() * glm::vec4(hero, 1.0f);
        return clip.x / clip.w;
    };
    const float before = screenX();
    InputManager::Instance()->TapLeftButton();
    Frames(12);  // the slide is done; the rig has not caught up yet
    // The screen is 2 units wide here, so the hero has to move left by more than a fortieth of the
    // width.
    EXPECT_LT(screenX(), before - 0.05f);
}

}  // namespace
}  // namespace RolvexTest

namespace RolvexTest {
namespace {

using Nuvra::Utils::JsonSerialization;

// Adds a stored record to the scene tests. Store has to run before Load, and both open the
// preferences in the same folder, which is how the scene comes to find the record.
class MainSceneSaveTest : public MainSceneTest {
protected:
    // The record a player's machine holds before the game starts.
    void Store(const SaveData& record) {
        auto assets = LoadGameAssets(ROLVEX_ASSETS);
        ASSERT_TRUE(assets) << assets.Error();
        ConfigureSaveStore(assets.Value());
        ASSERT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        ASSERT_TRUE(JsonSerialization::SaveJSON(record));
    }
    // The index of the visible model under the hero's HeroSelection child, or -1 when that child
    // is absent or none of its models is active. If several were active, the last would be
    // returned.
    static int ActiveModel() {
        const Nuvra::Platform::Transform& player = FindFirstObjectByType<PlayerController>()->GetTransform();
        const Nuvra::Platform::Transform* selection = nullptr;
        for (std::size_t i = 0; i < player.ChildCount(); ++i) {
            if (player.GetChild(i)->GetGameObject().Name() == "HeroSelection") selection = player.GetChild(i);
        }
        int active = -1;
        for (std::size_t i = 0; selection != nullptr && i < selection->ChildCount(); ++i) {
            if (selection->GetChild(i)->GetGameObject().ActiveSelf()) active = static_cast<int>(i);
        }
        return active;
    }
    // Set up with the fixture, so it already listens when Load makes the scene read and repair the
    // record.
    Nuvra::Tests::LogCapture log_;
};

// A record with 3 gems that owns only heroes 0 and 1; current may name a hero outside those on
// purpose.
SaveData Owning(int current) {
    SaveData record;
    record.Gems = 3;
    record.CurrentHero = current;
    record.BoughtHeroes = {true, true, false, false, false};
    return record;
}

// The hero chosen by option must not leak into the save: the model and speed are hero 3's, while
// the manager and both later saves keep hero 1.
TEST_F(MainSceneSaveTest, TheHeroOptionPlaysItsHeroAndLeavesTheSavedChoice) {
    Store(Owning(1));
    Load(3);  // not owned, chosen on the command line
    Frames(1);
    EXPECT_EQ(ActiveModel(), 3);
    GameManager::Instance()->StartGame();
    EXPECT_FLOAT_EQ(drum->MaxRotationSpeed(), Game::CharactersShopData()[3].Speed);
    EXPECT_EQ(SaveDataManager::Instance()->CurrentHero(), 1);
    SaveDataManager::Instance()->AddGems(2);
    GameManager::Instance()->EndGame();
    Frames(1);  // the end of the run is saved
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>().CurrentHero, 1);
    // Shut down by hand while the preferences are still open, so the record written on quitting
    // can be read back below.
    Engine().Shutdown();  // and so is the quit
    const SaveData stored = JsonSerialization::LoadJSON<SaveData>();
    EXPECT_EQ(stored.CurrentHero, 1);
    // The 3 gems stored at first plus the 2 added during the run.
    EXPECT_EQ(stored.Gems, 5);
}

TEST_F(MainSceneSaveTest, EveryFinishedRunIsStoredWithItsBestScore) {
    Load(-1);
    Frames(1);
    for (int run = 1; run <= 2; ++run) {
        GameManager::Instance()->StartGame();
        // Raising the event by hand scores pieces without waiting for the drum. The second run
        // gets 20 against 10, so it beats the first, and the best score must equal the current one
        // both times.
        for (int piece = 0; piece < 10 * run; ++piece) PathGenerator::OnPathRotatedToEnd.Raise();
        SaveDataManager::Instance()->AddGems(4);
        GameManager::Instance()->EndGame();
        Frames(1);
        const SaveData stored = JsonSerialization::LoadJSON<SaveData>();
        EXPECT_EQ(stored.Gems, 4 * run) << "run " << run;
        EXPECT_EQ(stored.HighestScore, ScoreManager::Instance()->CurrentScore()) << "run " << run;
        EXPECT_GT(stored.HighestScore, 0);
        // Comes after the checks, which still need the finished run's score, and readies the game
        // for the next StartGame.
        GameManager::Instance()->ResetGame();
    }
}

TEST_F(MainSceneSaveTest, AStoredHeroBeyondTheHeroesIsRepairedAndTheDrumTurns) {
    // One index past the end and one before the start: with five heroes, 999 becomes 4 and -1
    // becomes 0. The negative gems are raised to 0 in both cases.
    for (const int stored : {999, -1}) {
        SaveData record = Owning(stored);
        record.Gems = -20;
        // Every hero owned (more flags than heroes are trimmed), so the nearest hero is one it may play.
        record.BoughtHeroes.assign(16, true);
        Store(record);
        Load(-1);
        const int expected = stored < 0 ? 0 : heroes - 1;
        // The warning names the stored value, so the second round cannot pass on the message left
        // by the first.
        EXPECT_TRUE(log_.Has(Nuvra::Platform::LogType::Warning, "CurrentHero: " + std::to_string(stored)));
        EXPECT_EQ(SaveDataManager::Instance()->CurrentHero(), expected);
        EXPECT_EQ(SaveDataManager::Instance()->Gems(), 0);
        Frames(1);
        EXPECT_EQ(ActiveModel(), expected);
        GameManager::Instance()->StartGame();
        Frames(120);
        EXPECT_GT(drum->CurrentRotationSpeed(), 0.0f) << stored;
        // Reset first, because assigning alone would construct the new engine while the old one
        // still existed. The next round then stores its record and loads the scene afresh.
        engine_.reset();
        engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    }
}

}  // namespace
}  // namespace RolvexTest
