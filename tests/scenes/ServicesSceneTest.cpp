// The shipped main scene against the simulated outside world, end to end: the
// start-up waits and their give-up, and a long bot session's ads, leaderboard
// and achievements. The world answers on the main thread here, so every
// figure repeats exactly; the threaded network runs in the soak.

#include <gtest/gtest.h>

#include "definitions/Game.h"
#include "tools/AutoPlayer.h"
#include "gameplay/GameManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/backend/simulated/LocalGameStore.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"
#include "screens/RewardOffer.h"
#include "services/ThirdPartyManager.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::Application;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::RuntimePlatform;
namespace Services = Nuvra::Platform::Services;

class ServicesSceneTest : public HeadlessFixture {
protected:
    ServicesSceneTest() {
        backend_.SetRealTimeFollowsFrames(true);
        Application::EmulatePlatform(RuntimePlatform::Android);
        auto assets = LoadGameAssets(ROLVEX_ASSETS);
        EXPECT_TRUE(assets) << assets.Error();
        assets_ = std::move(assets.Value());
        ConfigureSaveStore(assets_);
        EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        Application::SetPersistentDataPath(folder_.Path());
        Nuvra::Platform::Random::InitState(5);
    }
    ~ServicesSceneTest() override {
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        Application::EmulatePlatform(RuntimePlatform::Other);
    }

    void Load(Services::ServicesWorld world) {
        world.Ads.EventsOnMainThread = true;
        Services::SimulatedWorldOptions options;
        options.DataFolder = folder_.Path();
        options.Seed = 11;
        Services::OutsideWorld::Install(Services::MakeSimulatedWorld(world, options));
        parts_ = LoadMainScene(assets_.Game, assets_.Scene);
        ASSERT_NE(parts_.Recorder, nullptr);
    }
    static ThirdPartyManager& Manager() { return *ThirdPartyManager::Instance(); }
    static double Now() { return Nuvra::Platform::Time::RealtimeSinceStartup(); }
    void RunUntil(double seconds) {
        while (Now() < seconds) Frames(1);
    }

    Nuvra::Tests::TempFolder folder_;
    GameAssets assets_;
    RecordedParts parts_;
};

class SilentWorldTest : public ServicesSceneTest, public ::testing::WithParamInterface<float> {};

// Remote settings that never come and a sign-in that never answers: the services
// start after 3 s and the launch goes on 10 s later, by real time, whatever the
// game's time scale.
TEST_P(SilentWorldTest, StartsAfterTheWaitAndTheLaunchGivesUpOnTheSignIn) {
    Services::ServicesWorld world = assets_.Services;
    world.Remote.Arrives = false;
    world.GameService.SignIn = Services::GameServiceWorld::Authentication::NeverAnswers;
    Load(world);
    ASSERT_NE(ThirdPartyManager::Instance(), nullptr);
    int loaded = 0;
    ThirdPartyManager::OnThirdPartiesLoaded.Subscribe(
        Nuvra::Platform::Delegate<void()>::FromCallable([&loaded] { ++loaded; }));
    Nuvra::Platform::Time::SetTimeScale(GetParam());
    const double start = Now();
    RunUntil(start + 2.95);
    EXPECT_FALSE(Manager().ServicesStarted());
    RunUntil(start + 3.1);
    EXPECT_TRUE(Manager().ServicesStarted());
    RunUntil(start + 12.9);
    EXPECT_FALSE(Manager().ThirdPartiesLoaded());
    RunUntil(start + 13.3);
    EXPECT_TRUE(Manager().ThirdPartiesLoaded());
    RunUntil(start + 30.0);
    EXPECT_EQ(loaded, 1);
    Nuvra::Platform::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SilentWorldTest, ::testing::Values(1.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return param.param == 0.0f ? std::string("Paused") : std::string("Running");
                         });

// A good human bot's session in the friendly world: the interstitial hand-off at
// every third run end, the reward video paid only when watched, every new best
// on the local leaderboard and the score achievements it passed.
TEST_F(ServicesSceneTest, ABotSessionShowsInterstitialsPushesTheBestAndUnlocksWhatItPassed) {
    Load(assets_.Services);
    int blocks = 0;
    GameManager::OnAdsBlockOpen.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([&blocks] { ++blocks; }));
    GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts_.Drum, *parts_.Hero, BotSettings{250, 60});
    auto* offer = GameObject::Create("RewardOffer")->AddComponent<RewardOffer>(true);
#ifdef ROLVEX_SANITIZED
    Frames(50000);  // sanitizer builds run far slower; release plays the long session
#else
    Frames(120000);
#endif
    GameObject::Destroy(&Nuvra::Platform::FindFirstObjectByType<AutoPlayer>()->GetGameObject());
    Frames(600);  // the last reports land

    const auto* network = dynamic_cast<const Services::SimulatedAdNetwork*>(Services::OutsideWorld::Ads());
    ASSERT_NE(network, nullptr);
    const Services::AdCounts counts = network->Counts();
    const std::uint64_t runEnds = parts_.Recorder->Crashes();
    ASSERT_GE(runEnds, 6u) << "a good human loses runs";
    EXPECT_EQ(blocks, static_cast<int>(runEnds / 3)) << "every third run end, an interstitial always loaded";
    EXPECT_GE(counts.InterstitialsShown, blocks);
    EXPECT_GT(offer->VideosAsked(), 0u);
    EXPECT_EQ(offer->RewardsPaid(), static_cast<std::uint64_t>(counts.RewardsEarned));
    EXPECT_LE(counts.RewardsEarned, counts.RewardedShown);

    const int best = SaveDataManager::Instance()->HighestScore();
    Services::LocalGameStore store(folder_.Path(), Services::LocalGameStore::Mode::ReadOnly);
    ASSERT_TRUE(store.Usable()) << store.Error();
    const auto scores = store.Scores(Game::GameServices().LeaderboardHash());
    ASSERT_TRUE(scores && scores->size() == 1u);
    EXPECT_EQ(scores->front().Value, best);
    int passed = 0;
    for (const int threshold : {200, 500, 1000, 2000}) passed += best > threshold ? 1 : 0;
    const auto achievements = store.Achievements(assets_.Services.GameService.PlayerId);
    ASSERT_TRUE(achievements);
    int unlocked = 0;
    for (const auto& achievement : *achievements) unlocked += achievement.Unlocked.empty() ? 0 : 1;
    EXPECT_EQ(unlocked, passed) << "best " << best;
}

}  // namespace
}  // namespace RolvexTest
