// Hundreds of bot runs of the shipped main scene against the simulated outside
// world, its ad events on the network's own thread, and thousands through the
// game's screens as a player taps them: the game keeps finishing
// runs, pays no reward the network did not report earned, keeps its handler
// lists, its main-thread queue and its heap flat, and shuts down cleanly with
// ad events still in flight.

#include <gtest/gtest.h>

#if !defined(ROLVEX_SANITIZED) && defined(__GLIBC__)
#include <malloc.h>
#define ROLVEX_SOAK_HEAP 1
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "economy/AchievementsManager.h"
#include "tools/AutoPlayer.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/ScoreManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/MenuPilot.h"
#include "tools/SceneTools.h"
#include "screens/RewardOffer.h"
#include "services/ThirdPartyManager.h"
#include "support/StaticEventHandlers.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::GameObject;
namespace Services = Nuvra::Platform::Services;

#ifdef ROLVEX_SANITIZED
constexpr std::uint64_t RunsPerPass = 60;  // sanitizer builds run far slower; release checks the long soak
constexpr std::uint64_t RunsThroughTheScreens = 60;
#else
constexpr std::uint64_t RunsPerPass = 500;
// The player's whole path, menus and all, gets the longest soak: its screens
// open and close thousands of times, where a leaked handler or panel would show.
constexpr std::uint64_t RunsThroughTheScreens = 2000;
#endif
// Ten minutes of play without a run ending: the game is stuck. The bot's good
// runs last minutes (a best near 2000 points is about five), more so on the
// heroes the pilot buys.
constexpr int MaxFramesPerRun = 60 * 600;
// The dispatcher carries a handful of answers a frame; a queue that grows with
// play leaks.
constexpr std::size_t MaxPending = 64;
constexpr std::size_t HeapGrowthBound = 256 * 1024;

std::size_t HeapInUse() {
#ifdef ROLVEX_SOAK_HEAP
    return ::mallinfo2().uordblks;
#else
    return 0;
#endif
}

Services::ServicesWorld HostileWorld() {
    auto world = Services::LoadServicesWorld(ROLVEX_ASSETS "/../tools/worlds/hostile.json");
    EXPECT_TRUE(world) << world.Error();
    return world ? world.Value() : Services::ServicesWorld{};
}

// One soak session: the shipped scene, the bot, the reward offer taken every
// time and the simulated world, on one engine. `throughTheScreens`: the game's
// screens, with the bot steering and tapping through them as a player does.
class Session {
public:
    Session(const GameAssets& assets, Services::ServicesWorld world, std::uint64_t seed, bool throughTheScreens = false)
        : backend_(1.0 / 60.0), engine_(backend_) {
        backend_.SetRealTimeFollowsFrames(true);
        EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        Nuvra::Platform::Random::InitState(seed);
        Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Android);
        baselineHandlers_ = HandlersOfEveryStaticEvent();

        world.Ads.EventsOnMainThread = false;  // the network's own thread, as on a phone
        Services::SimulatedWorldOptions options;
        options.DataFolder = folder_.Path();
        options.Seed = seed ^ 0x9e3779b97f4a7c15ull;
        options.RealClock = [this] { return backend_.RealTime(); };
        Services::InstalledServices services = Services::MakeSimulatedWorld(world, options);
        network_ = std::dynamic_pointer_cast<Services::SimulatedAdNetwork>(services.Ads);
        EXPECT_NE(network_, nullptr) << "the simulated world has no ad network";
        Services::OutsideWorld::Install(std::move(services));

        const int fastestHero = static_cast<int>(assets.Game.charactersShopData.size()) - 1;
        SceneOptions scene{fastestHero};
        if (throughTheScreens) scene.Screens = &assets.Screens;
        const RecordedParts parts = LoadMainScene(assets.Game, assets.Scene, scene);
        recorder_ = parts.Recorder;
        if (recorder_ == nullptr) return;
        if (throughTheScreens) {
            pilot_ = GameObject::Create("MenuPilot")->AddComponent<MenuPilot>(parts.Pilot, MenuPilot::Style::Player);
        } else {
            offer_ = GameObject::Create("RewardOffer")->AddComponent<RewardOffer>(true);
        }
        AddBot(parts, BotSettings{250.0f, 60.0f}, pilot_);
    }
    ~Session() {
        Shutdown();
        Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Other);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Ready() const { return recorder_ != nullptr && network_ != nullptr; }

    /// Plays until one more run has ended and stops on the frame it ended in,
    /// while the requests made at its end are still unanswered. False when none
    /// ends in time.
    bool PlayOneRun() {
        const std::uint64_t ended = recorder_->Crashes();
        for (int i = 0; i < MaxFramesPerRun; ++i) {
            Step();
            if (recorder_->Crashes() != ended) return true;
        }
        return false;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Step();
    }

    /// The engine's shutdown, services first; what stays subscribed afterwards.
    std::size_t Shutdown() {
        if (!shutDown_) {
            shutDown_ = true;
            engine_.Shutdown();
            Nuvra::Platform::MainThreadDispatcher::Clear();
            Nuvra::Platform::Preferences::Close();
        }
        return HandlersOfEveryStaticEvent();
    }

    std::uint64_t RunsEnded() const { return recorder_->Crashes(); }
    std::uint64_t Frames() const { return frames_; }
    std::size_t MaxPendingSeen() const { return maxPending_; }
    std::size_t BaselineHandlers() const { return baselineHandlers_; }
    Services::AdCounts Counts() const { return network_->Counts(); }
    /// Reward videos the bot asked for, and rewards the game paid.
    std::uint64_t VideosAsked() const { return offer_ != nullptr ? offer_->VideosAsked() : pilot_->RewardTaps(); }
    std::uint64_t RewardsPaid() const { return offer_ != nullptr ? offer_->RewardsPaid() : recorder_->RewardsPaid(); }

private:
    void Step() {
        engine_.Step();
        ++frames_;
        maxPending_ = std::max(maxPending_, Nuvra::Platform::MainThreadDispatcher::Pending());
    }

    Nuvra::Tests::TempFolder folder_;
    Nuvra::Platform::HeadlessBackend backend_;
    Nuvra::Platform::Engine engine_;
    std::shared_ptr<Services::SimulatedAdNetwork> network_;
    RunRecorder* recorder_ = nullptr;
    RewardOffer* offer_ = nullptr;
    MenuPilot* pilot_ = nullptr;
    std::uint64_t frames_ = 0;
    std::size_t maxPending_ = 0;
    std::size_t baselineHandlers_ = 0;
    bool shutDown_ = false;
};

struct SoakPass {
    const char* name;
    Services::ServicesWorld (*world)(const GameAssets&);
    bool playersSkip;
    bool interstitialsShown;  // the world fills interstitials: some must be seen
    bool throughTheScreens = false;
    std::uint64_t runs = RunsPerPass;
};

void PrintTo(const SoakPass& pass, std::ostream* out) { *out << pass.name; }

Services::ServicesWorld Hostile(const GameAssets&) { return HostileWorld(); }
Services::ServicesWorld HostileWatched(const GameAssets&) {
    Services::ServicesWorld world = HostileWorld();
    world.Ads.PlayersSkip = false;
    return world;
}
Services::ServicesWorld Friendly(const GameAssets& assets) { return assets.Services; }

class ServicesSoakTest : public ::testing::TestWithParam<SoakPass> {
protected:
    static void SetUpTestSuite() {
        Nuvra::Platform::Log::SetEcho(false);
        auto loaded = LoadGameAssets(ROLVEX_ASSETS);
        ASSERT_TRUE(loaded) << loaded.Error();
        assets_ = std::make_unique<GameAssets>(std::move(loaded.Value()));
        ConfigureSaveStore(*assets_);
    }
    static void TearDownTestSuite() {
        assets_.reset();
        Nuvra::Platform::Log::SetEcho(true);
    }
    static inline std::unique_ptr<GameAssets> assets_;
};

TEST_P(ServicesSoakTest, RunsGoOnAndNothingGrows) {
    ASSERT_NE(assets_, nullptr);
    const SoakPass& pass = GetParam();
    Session session(*assets_, pass.world(*assets_), 7, pass.throughTheScreens);
    ASSERT_TRUE(session.Ready());

    const std::uint64_t runs = pass.runs;
    const std::uint64_t tenth = std::max<std::uint64_t>(runs / 10, 2);
    std::size_t handlersEarly = 0;
    std::size_t heapEarly = 0;
    std::size_t handlersEnd = 0;
    std::size_t heapEnd = 0;
    for (std::uint64_t run = 1; run <= runs; ++run) {
        ASSERT_TRUE(session.PlayOneRun()) << "no run ended within " << MaxFramesPerRun << " frames after run "
                                          << session.RunsEnded() << " (frame " << session.Frames() << ")";
        // Both samples on the frame a run ended, so they compare like with like.
        if (run == tenth) {
            handlersEarly = HandlersOfEveryStaticEvent();
            heapEarly = HeapInUse();
        }
    }
    handlersEnd = HandlersOfEveryStaticEvent();
    heapEnd = HeapInUse();

    const Services::AdCounts counts = session.Counts();
    std::printf(
        "[ soak     ] %s: %llu runs in %llu frames; videos asked %llu, "
        "shown %d, rewards earned %d, paid %llu; "
        "interstitials %d; load failures %d; dispatcher at most %zu\n",
        pass.name, static_cast<unsigned long long>(session.RunsEnded()),
        static_cast<unsigned long long>(session.Frames()), static_cast<unsigned long long>(session.VideosAsked()),
        counts.RewardedShown, counts.RewardsEarned, static_cast<unsigned long long>(session.RewardsPaid()),
        counts.InterstitialsShown, counts.LoadFailures, session.MaxPendingSeen());

    // Offers stand after about half the runs; one skipped or lost video must not
    // stop the rest.
    EXPECT_GE(session.VideosAsked(), runs / 4) << "the bot takes the offers";
    EXPECT_LE(session.RewardsPaid(), static_cast<std::uint64_t>(counts.RewardsEarned))
        << "a reward paid twice or unearned";
    if (pass.playersSkip) {
        EXPECT_EQ(session.RewardsPaid(), 0u) << "skipped videos pay nothing";
    } else {
        EXPECT_GT(session.RewardsPaid(), 0u) << "videos watched to the end pay";
        // Only the last video's reward may still be on its way.
        EXPECT_GE(session.RewardsPaid() + 1, static_cast<std::uint64_t>(counts.RewardsEarned)) << "an earned reward lost";
    }
    if (pass.interstitialsShown) {
        EXPECT_GT(counts.InterstitialsShown, 0);
    }
    EXPECT_GT(counts.LoadFailures + counts.RewardedShown, 0) << "the network answered";
    std::printf("[ soak     ] %s: handlers of the static events after %llu runs %zu, at the end %zu\n", pass.name,
                static_cast<unsigned long long>(tenth), handlersEarly, handlersEnd);
    EXPECT_EQ(handlersEnd, handlersEarly) << "handlers of the static events after " << tenth << " runs and at the end";
    EXPECT_LE(session.MaxPendingSeen(), MaxPending);
#ifdef ROLVEX_SOAK_HEAP
    std::printf(
        "[ soak     ] %s: heap in use after %llu runs %zu bytes, at the "
        "end %zu bytes\n",
        pass.name, static_cast<unsigned long long>(tenth), heapEarly, heapEnd);
    EXPECT_LE(heapEnd, heapEarly + HeapGrowthBound) << "the heap grows with play";
#else
    (void)heapEarly;
    (void)heapEnd;
#endif

    // The last run has just ended: its requests are in flight as the engine goes
    // down.
    EXPECT_EQ(session.Shutdown(), session.BaselineHandlers()) << "handlers left behind by the destroyed scene";
    const Services::AdCounts stopped = session.Counts();
    EXPECT_EQ(session.Shutdown(), session.BaselineHandlers());
    EXPECT_EQ(session.Counts().RewardsEarned, stopped.RewardsEarned) << "the stopped network still answers";
}

INSTANTIATE_TEST_SUITE_P(Worlds, ServicesSoakTest,
                         ::testing::Values(SoakPass{"HostilePlayersSkip", Hostile, true, false},
                                           SoakPass{"HostilePlayersWatch", HostileWatched, false, false},
                                           SoakPass{"Friendly", Friendly, false, true},
                                           SoakPass{"HostileThroughTheScreens", HostileWatched, false, false, true,
                                                    RunsThroughTheScreens}),
                         [](const ::testing::TestParamInfo<SoakPass>& param) { return param.param.name; });

// The engine going down at every moment of a run's end: the frame it ended in,
// while the reward video plays, while the game-over interstitial waits.
TEST_F(ServicesSoakTest, ShutdownWithAdEventsInFlightIsClean) {
    ASSERT_NE(assets_, nullptr);
    Services::ServicesWorld world = HostileWorld();
    world.Ads.LatencyMin = 0.05f;  // answers due within frames of the requests
    world.Ads.LatencyMax = 0.5f;
    for (const int framesAfterRunEnd : {0, 1, 3, 10, 40, 120, 300}) {
        Session session(*assets_, world, 100 + static_cast<std::uint64_t>(framesAfterRunEnd));
        ASSERT_TRUE(session.Ready());
        ASSERT_TRUE(session.PlayOneRun());
        ASSERT_TRUE(session.PlayOneRun());
        session.Frames(framesAfterRunEnd);
        EXPECT_EQ(session.Shutdown(), session.BaselineHandlers()) << framesAfterRunEnd << " frames after a run's end";
    }
}

}  // namespace
}  // namespace RolvexTest
