// Long bot runs of the real main scene at every hero allocate nothing after
// the first frame: not in play, not at a crash, not at a restart. The
// exceptions are the save written after each run, between runs, and the two
// moments the outside services come into being, once per launch: their start
// after the remote-settings wait, and the ad facade made by the first run's
// banner call.

#include <gtest/gtest.h>

#include <cstdint>

#include "tools/AutoPlayer.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"
#include "foundation/ads/Ads.h"
#include "services/ThirdPartyManager.h"
#include "support/AllocationCounter.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::GameObject;

#ifdef ROLVEX_SANITIZED
constexpr int PlayFrames = 1500;  // sanitizer builds run far slower; release checks the long run
constexpr int Cycles = 2;
#else
constexpr int PlayFrames = 6000;
constexpr int Cycles = 3;
#endif
constexpr int MaxFramesToCrash = 6000;

struct RunCounts {
    long allocations = 0;  // outside the frames that wrote the save
    long saveFrames = 0;
    long serviceStartFrames = 0;
    std::uint64_t saves = 0;
    std::uint64_t crashes = 0;
    std::uint64_t runs = 0;
    int frames = 0;
};

bool ServicesStarted() {
    const ThirdPartyManager* manager = ThirdPartyManager::Instance();
    return manager != nullptr && manager->ServicesStarted();
}

// One hero: the bot plays for a while, then lets go so the hero runs straight
// into an obstacle, then takes over again and restarts; repeated.
RunCounts PlayAtHero(const GameAssets& assets, int heroIndex, BotSettings settings = {}) {
    Nuvra::Tests::TempFolder folder;
    Nuvra::Platform::HeadlessBackend backend(1.0 / 60.0, [] { return 0.0; });
    Nuvra::Platform::Engine engine(backend);
    EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder.Path()));
    Nuvra::Platform::Random::InitState(3);
    // The game's own frames: a phone's objects with no outside service behind them.
    // What the ad network's requests cost is measured apart (the frame benchmark).
    Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Android);
    const RecordedParts parts = LoadMainScene(assets.Game, assets.Scene, SceneOptions{heroIndex});
    RunCounts counts;
    if (parts.Recorder == nullptr) {
        ADD_FAILURE() << "the main scene cannot be built";
        return counts;
    }
    auto* bot = GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero, settings);
    engine.Step();  // the first frame: every behaviour's first-frame call
    const SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) {
        ADD_FAILURE() << "no save manager";
        return counts;
    }
    const std::uint64_t savesBefore = save->SavesAttempted();

    {
        AllocationCounter counter;
        auto step = [&] {
            const long allocationsBefore = counter.Count();
            const std::uint64_t saves = save->SavesAttempted();
            const bool servicesBefore = ServicesStarted();
            const bool facadeBefore = Nuvra::ThirdParties::Ads::Ads::Instance() != nullptr;
            engine.Step();
            ++counts.frames;
            const long made = counter.Count() - allocationsBefore;
            if (save->SavesAttempted() != saves) {
                ++counts.saveFrames;
            } else if (ServicesStarted() != servicesBefore ||
                       (Nuvra::ThirdParties::Ads::Ads::Instance() != nullptr) != facadeBefore) {
                ++counts.serviceStartFrames;
            } else {
                counts.allocations += made;
            }
        };
        for (int cycle = 0; cycle < Cycles; ++cycle) {
            bot->SetEnabled(true);
            for (int i = 0; i < PlayFrames; ++i) step();
            bot->SetEnabled(false);
            const std::uint64_t crashes = parts.Recorder->Crashes();
            for (int i = 0; i < MaxFramesToCrash && parts.Recorder->Crashes() == crashes; ++i) step();
        }
        bot->SetEnabled(true);
        for (int i = 0; i < PlayFrames; ++i) step();  // restart and play on
    }
    counts.saves = save->SavesAttempted() - savesBefore;
    counts.crashes = parts.Recorder->Crashes();
    counts.runs = parts.Recorder->Runs();
    engine.Shutdown();
    Nuvra::Platform::Preferences::Close();
    Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Other);
    return counts;
}

TEST(RunAllocationTest, BotRunsAtEveryHeroAllocateNothingAfterTheFirstFrame) {
    Nuvra::Platform::Log::SetEcho(false);
    auto assets = LoadGameAssets(ROLVEX_ASSETS);
    ASSERT_TRUE(assets) << assets.Error();
    ConfigureSaveStore(assets.Value());
    const int heroes = static_cast<int>(assets.Value().Game.charactersShopData.size());
    ASSERT_GT(heroes, 0);
    for (int hero = 0; hero < heroes; ++hero) {
        const RunCounts counts = PlayAtHero(assets.Value(), hero);
        EXPECT_EQ(counts.allocations, 0) << "hero " << hero << ", " << counts.frames << " frames";
        EXPECT_GE(counts.crashes, static_cast<std::uint64_t>(Cycles)) << "hero " << hero << ": every let-go crashes";
        EXPECT_EQ(counts.saves, counts.crashes) << "hero " << hero << ": each finished run is saved, nothing else";
        EXPECT_EQ(counts.saveFrames, static_cast<long>(counts.saves)) << "hero " << hero;
        EXPECT_LE(counts.serviceStartFrames, 2) << "hero " << hero << ": the services start once";
        EXPECT_GT(counts.runs, static_cast<std::uint64_t>(Cycles)) << "hero " << hero << ": the bot restarts";
    }
    Nuvra::Platform::Log::SetEcho(true);
}

// The bot with a reaction time and jitter also watches the pieces come into
// view and draws its timing errors every frame: still nothing allocated.
TEST(RunAllocationTest, AHumanBotAllocatesNothingAfterTheFirstFrame) {
    Nuvra::Platform::Log::SetEcho(false);
    auto assets = LoadGameAssets(ROLVEX_ASSETS);
    ASSERT_TRUE(assets) << assets.Error();
    ConfigureSaveStore(assets.Value());
    const int heroes = static_cast<int>(assets.Value().Game.charactersShopData.size());
    for (const int hero : {0, heroes - 1}) {
        const RunCounts counts = PlayAtHero(assets.Value(), hero, BotSettings{250.0f, 60.0f});
        EXPECT_EQ(counts.allocations, 0) << "hero " << hero << ", " << counts.frames << " frames";
        EXPECT_GE(counts.crashes, static_cast<std::uint64_t>(Cycles)) << "hero " << hero;
        EXPECT_EQ(counts.saves, counts.crashes) << "hero " << hero;
        EXPECT_EQ(counts.saveFrames, static_cast<long>(counts.saves)) << "hero " << hero;
    }
    Nuvra::Platform::Log::SetEcho(true);
}

}  // namespace
}  // namespace RolvexTest
