// The bot on the real main scene: perfect by default, and with a person's
// reaction time and tap jitter it loses runs on its own, the same way for the
// same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/AutoPlayer.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::GameObject;

#ifdef ROLVEX_SANITIZED
constexpr int LongRun = 12000;  // sanitizer builds run far slower; release checks the long run
#else
constexpr int LongRun = 40000;
#endif

const BotSettings GoodHuman{250.0f, 60.0f};

struct BotRun {
    std::string summary;
    std::uint64_t crashes = 0;
    int shortestRun = 0;          // the lowest score a run ended with
    int endedRunsScore = 0;       // the scores of the ended runs, added up
    std::uint64_t frames = 0;
};

// A fresh engine, store and scene; plays until `crashes` runs ended or `maxFrames` passed.
BotRun Play(BotSettings bot, std::uint64_t seed, int hero, int maxFrames, std::uint64_t crashes) {
    BotRun run;
    auto assets = LoadGameAssets(ROLVEX_ASSETS);
    if (!assets) {
        ADD_FAILURE() << assets.Error();
        return run;
    }
    ConfigureSaveStore(assets.Value());
    Nuvra::Tests::TempFolder folder;
    Nuvra::Platform::HeadlessBackend backend(1.0 / 60.0, [] { return 0.0; });
    Nuvra::Platform::Engine engine(backend);
    EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder.Path()));
    Nuvra::Platform::Random::InitState(seed);
    const RecordedParts parts = LoadMainScene(assets.Value().Game, assets.Value().Scene, SceneOptions{hero});
    if (parts.Recorder == nullptr) {
        ADD_FAILURE() << "the main scene cannot be built";
        return run;
    }
    GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero, bot);
    int frame = 0;
    for (; frame < maxFrames && parts.Recorder->Crashes() < crashes; ++frame) {
        const std::uint64_t before = parts.Recorder->Crashes();
        engine.Step();
        if (parts.Recorder->Crashes() == before) continue;
        const int score = parts.Recorder->LastScore();
        run.shortestRun = before == 0 ? score : std::min(run.shortestRun, score);
        run.endedRunsScore += score;
    }
    run.frames = static_cast<std::uint64_t>(frame);
    run.crashes = parts.Recorder->Crashes();
    run.summary = parts.Recorder->Summary(run.frames);
    engine.Shutdown();
    Nuvra::Platform::Preferences::Close();
    return run;
}

class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest() { Nuvra::Platform::Log::SetEcho(false); }
    ~AutoPlayerTest() override { Nuvra::Platform::Log::SetEcho(true); }
};

TEST_F(AutoPlayerTest, PerfectByDefaultAndWithAReactionShorterThanTheView) {
    // The slowest and the fastest hero; 100 ms still leaves seconds of warning
    // from the top of the screen, so a bot that sees what is on screen survives.
    for (const int hero : {0, 4}) {
        for (const BotSettings& bot : {BotSettings{}, BotSettings{100.0f, 0.0f}}) {
            const BotRun run = Play(bot, 7, hero, LongRun, 1);
            EXPECT_EQ(run.crashes, 0u) << "hero " << hero << ", reaction " << bot.ReactionMs << " ms: " << run.summary;
        }
    }
}

TEST_F(AutoPlayerTest, AReactionAsLongAsTheViewCrashes) {
    // Pieces come in over the top of the screen some 3.3 s before they reach
    // the slowest hero; a bot that counted from the piece's fill at the far
    // end of the ring, out of sight, would still have seconds to spare.
    for (const float reaction : {3000.0f, 10000.0f}) {
        const BotRun run = Play(BotSettings{reaction, 0.0f}, 7, 0, LongRun, 1);
        EXPECT_EQ(run.crashes, 1u) << "reaction " << reaction << " ms: " << run.summary;
    }
}

TEST_F(AutoPlayerTest, AGoodHumanLosesRunsOnItsOwnAfterHundredsOfPieces) {
    // A point per piece passed: three runs of the saved hero end within
    // 60,000 frames (about 5,000 pieces), and on average after 100 or more.
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        const BotRun run = Play(GoodHuman, seed, -1, 60000, 3);
        ASSERT_EQ(run.crashes, 3u) << "seed " << seed << ": " << run.summary;
        EXPECT_GE(run.endedRunsScore / 3, 100) << "seed " << seed << ": " << run.summary;
        EXPECT_GT(run.shortestRun, 0) << "seed " << seed << ": no run ends at the start";
    }
}

TEST_F(AutoPlayerTest, TheSameSeedPlaysTheSameGame) {
    const BotRun first = Play(GoodHuman, 5, -1, 20000, 1000);
    const BotRun second = Play(GoodHuman, 5, -1, 20000, 1000);
    EXPECT_GT(first.crashes, 0u) << first.summary;
    EXPECT_EQ(first.summary, second.summary);
    const BotRun otherSeed = Play(GoodHuman, 6, -1, 20000, 1000);
    EXPECT_NE(first.summary, otherSeed.summary) << "the draws follow the seed";
}

}  // namespace
}  // namespace RolvexTest
