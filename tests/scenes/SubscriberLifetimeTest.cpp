#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/Audio.h"
#include "tools/AutoPlayer.h"
#include "gameplay/CameraController.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreManager.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/Find.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/SceneTools.h"
#include "screens/GameHud.h"
#include "screens/PanelAdsBlock.h"
#include "economy/AchievementsManager.h"
#include "services/ThirdPartyManager.h"
#include "support/HeadlessFixture.h"
#include "support/StaticEventHandlers.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::FindFirstObjectByType;
using Nuvra::Platform::GameObject;

// The static events, and the hero's own while it lives (the game manager listens to its crash).
std::size_t HandlersOfEveryEvent() {
    std::size_t count = HandlersOfEveryStaticEvent();
    if (PlayerController* hero = FindFirstObjectByType<PlayerController>()) {
        count += hero->OnCrashing.Count() + hero->OnChangeLane.Count();
    }
    return count;
}

// Every event a destroyed subscriber might still be listening to, raised the
// way the game raises them, and the run requests that reach the rest.
void RaiseEverything() {
    GameManager::OnStartGame.Raise();
    InputManager::OnInputLeft.Raise();
    InputManager::OnInputRight.Raise();
    PathGenerator::OnPathRotatedToEnd.Raise();
    ScoreManager::OnScoreChange.Raise();
    ScoreManager::OnHighScoreChange.Raise();
    SaveDataManager::OnGemsChange.Raise();
    GameManager::OnEndGame.Raise();
    GameManager::OnGameOverShowInterstitial.Raise();
    GameManager::OnContinueGame.Raise();
    GameManager::OnResetGame.Raise();
    GameManager::OnAdsBlockOpen.Raise();
    GameManager::OnAdsBlockClose.Raise();
    ThirdPartyManager::OnInterstitialClosedCallback.Raise();
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(false);
    ThirdPartyManager::OnHighScoreLoadedCallback.Raise(2500);
    ThirdPartyManager::OnThirdPartiesLoaded.Raise();
    if (GameManager* manager = GameManager::Instance()) {
        manager->StartGame();
        manager->EndGame();
        manager->ResetGame();
    }
}

template <typename T>
GameObject* ObjectOf() {
    // Hidden screens count too: they listen while hidden.
    T* found = FindFirstObjectByType<T>(true);
    return found ? &found->GetGameObject() : nullptr;
}

struct Victim {
    std::string name;
    std::function<GameObject*()> find;
};
void PrintTo(const Victim& victim, std::ostream* out) { *out << victim.name; }

// The shipped main scene with every kind of subscriber the game has, in a run,
// with the outside world live: ad events keep arriving on the network's thread.
class EverySubscriberTest : public HeadlessFixture {
protected:
    void SetUp() override {
        auto assets = LoadGameAssets(ROLVEX_ASSETS);
        ASSERT_TRUE(assets) << assets.Error();
        ConfigureSaveStore(assets.Value());
        ASSERT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        backend_.SetRealTimeFollowsFrames(true);
        Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Android);
        Nuvra::Platform::Services::ServicesWorld world = assets.Value().Services;
        world.Ads.FailureRate = 0.5f;  // errors, retries and loads all the while
        world.Ads.LatencyMin = 0.01f;
        world.Ads.LatencyMax = 0.3f;
        // Where there are no threads (the browser), the network answers on the main one.
        world.Ads.EventsOnMainThread = !RolvexTest::HasThreads;
        Nuvra::Platform::Services::SimulatedWorldOptions options;
        options.DataFolder = folder_.Path();
        options.RealClock = [this] { return backend_.RealTime(); };
        Nuvra::Platform::Services::OutsideWorld::Install(Nuvra::Platform::Services::MakeSimulatedWorld(world, options));
        const RecordedParts parts = LoadMainScene(assets.Value().Game, assets.Value().Scene);
        ASSERT_NE(parts.Recorder, nullptr);
        GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero);
        GameObject::Create("AutoStarter")->AddComponent<AutoStarter>();
        GameHud::Create();
        Frames(240);  // first frames subscribe; the bot starts a run
    }
    ~EverySubscriberTest() override {
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Other);
    }
    Nuvra::Tests::TempFolder folder_;
};

class SubscriberLifetimeTest : public EverySubscriberTest, public ::testing::WithParamInterface<Victim> {};

TEST_P(SubscriberLifetimeTest, ADestroyedSubscriberTakesItsHandlersAlong) {
    GameObject* victim = GetParam().find();
    ASSERT_NE(victim, nullptr);
    GameManager::Instance()->StartGame();  // armed for a crash, whatever the bot is doing
    const std::size_t before = HandlersOfEveryEvent();

    // At once, not at the end of the frame: events raised in between must not reach it.
    GameObject::DestroyImmediate(victim);
    EXPECT_LT(HandlersOfEveryEvent(), before) << "its handlers left with it";
    RaiseEverything();
    Frames(2);
    RaiseEverything();
    Frames(300);  // the rest of the game plays on
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SubscriberLifetimeTest,
    ::testing::Values(Victim{"Drum", ObjectOf<PathGenerator>}, Victim{"Hero", ObjectOf<PlayerController>},
                      Victim{"GameManager", ObjectOf<GameManager>}, Victim{"Score", ObjectOf<ScoreManager>},
                      Victim{"Camera", ObjectOf<CameraController>}, Victim{"Audio", ObjectOf<AudioController>},
                      Victim{"Hud", ObjectOf<GameHud>}, Victim{"Recorder", ObjectOf<RunRecorder>},
                      Victim{"Bot", ObjectOf<AutoPlayer>}, Victim{"AutoStarter", ObjectOf<AutoStarter>},
                      Victim{"SaveManager", ObjectOf<SaveDataManager>},
                      Victim{"ThirdParties", ObjectOf<ThirdPartyManager>},
                      Victim{"Achievements", ObjectOf<AchievementsManager>},
                      Victim{"AdsBlock", ObjectOf<PanelAdsBlock>}),
    [](const ::testing::TestParamInfo<Victim>& param) { return param.param.name; });

TEST_F(EverySubscriberTest, DestroyingEveryObjectLeavesOnlyTheNoOpHandlers) {
    ASSERT_GT(HandlersOfEveryStaticEvent(), StaticEventCount);

    std::vector<GameObject*> roots;
    Engine().ForEachObject([&](GameObject& object) {
        if (object.GetTransform().Parent() == nullptr) roots.push_back(&object);
    });
    for (GameObject* root : roots) GameObject::DestroyImmediate(root);
    EXPECT_EQ(HandlersOfEveryStaticEvent(), StaticEventCount) << "one no-op per event, nothing else";
    RaiseEverything();
    Frames(2);
}

}  // namespace
}  // namespace RolvexTest
