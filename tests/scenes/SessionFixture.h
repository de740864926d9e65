#pragma once
// The game as a player launches it, headless, against the simulated outside
// world: the splash, then the main scene behind it, with the screens; taps are
// a finger's, pointer presses and releases through the event system, on what
// a finger at the button's centre would touch. A relaunch is a new engine over
// the same store.

#include <gtest/gtest.h>

#include <string_view>

#include "definitions/Game.h"
#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/NuvraPanel.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Pointer.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "progress/SaveDataManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "screens/GameCanvas.h"
#include "tools/MenuPilot.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::Application;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::Transform;
using Nuvra::UI::NuvraButton;
using Nuvra::UI::NuvraPanel;
namespace Services = Nuvra::Platform::Services;

inline GameObject* FindChild(Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root.GetGameObject();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        if (GameObject* found = FindChild(*root.GetChild(i), name)) return found;
    }
    return nullptr;
}

inline bool IsOpen(const NuvraPanel* panel) {
    return panel != nullptr && panel->GetGameObject().ActiveInHierarchy() &&
           panel->CurrentState() == NuvraPanel::State::Open;
}

class SessionFixture : public HeadlessFixture {
protected:
    SessionFixture() {
        backend_.SetRealTimeFollowsFrames(true);
        Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Android);
        auto assets = LoadGameAssets(ROLVEX_ASSETS);
        EXPECT_TRUE(assets) << assets.Error();
        assets_ = std::move(assets.Value());
        ConfigureSaveStore(assets_);
        EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        Application::SetPersistentDataPath(folder_.Path());
        // No store or browser here: opening a page fails with a log line.
        Application::SetUrlOpener("/nonexistent/url-opener");
    }
    ~SessionFixture() override {
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        Application::SetUrlOpener("xdg-open");
        Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Other);
    }

    // The game as it launches: the splash, which loads the main scene behind it.
    void Launch(Services::ServicesWorld world, std::uint64_t seed) {
        Nuvra::Platform::Random::InitState(seed);
        world.Ads.EventsOnMainThread = true;
        Services::SimulatedWorldOptions options;
        options.DataFolder = folder_.Path();
        options.Seed = seed;
        Services::OutsideWorld::Install(Services::MakeSimulatedWorld(world, options));
        SceneOptions scene;
        scene.Screens = &assets_.Screens;
        scene.OnBuilt = [this](const MainSceneParts& parts) { parts_ = parts; };
        RegisterGameScenes(assets_.Game, assets_.Scene, std::move(scene));
        Application::SetPlaying(true);
        Nuvra::Platform::SceneManager::LoadScene(SplashSceneName);
    }
    // A fresh process: a new engine over the same store.
    void Relaunch(std::uint64_t seed) {
        Engine().Shutdown();
        engine_.reset();
        engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
        Launch(assets_.Services, seed);
    }

    static const Services::SimulatedAdNetwork& Network() {
        return dynamic_cast<const Services::SimulatedAdNetwork&>(*Services::OutsideWorld::Ads());
    }
    static GameCanvas& Canvas() { return *GameCanvas::Instance(); }
    static NuvraButton& ButtonOf(const NuvraPanel* panel, std::string_view name) {
        GameObject* object = FindChild(panel->GetTransform(), name);
        EXPECT_NE(object, nullptr) << name;
        auto* button = object != nullptr ? object->GetComponent<NuvraButton>() : nullptr;
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    static glm::vec2 Centre(const NuvraButton& button) {
        return button.GetComponent<Nuvra::Platform::RectTransform>()->ScreenRect().Center();
    }
    // What a finger on the button's centre would touch is the button (not the splash, an ad or the ads block).
    static bool Reachable(const NuvraButton& button) {
        const Nuvra::Platform::Graphic* hit = Nuvra::Platform::EventSystem::Raycast(Centre(button));
        return hit != nullptr && hit->GetTransform().IsChildOf(button.GetTransform());
    }
    // A finger's tap on the button's centre once it can be reached: press, a frame, release, a frame.
    void Tap(const NuvraButton& button) {
        EXPECT_TRUE(FramesUntil([&button] { return Reachable(button); }, 20 * 60)) << button.GetGameObject().Name();
        const glm::vec2 centre = Centre(button);
        const float y = static_cast<float>(Nuvra::Platform::Screen::Height()) - centre.y;
        Nuvra::Platform::EventSystem::QueuePointer({Nuvra::Platform::PointerKind::Press, centre.x, y, 1}, 1);
        Frames(1);
        Nuvra::Platform::EventSystem::QueuePointer({Nuvra::Platform::PointerKind::Release, centre.x, y, 1}, 1);
        Frames(1);
    }
    // A finger's press at `from`, a move a frame towards `to`, and the release at `to`
    // (screen pixels, y up): a swipe when far enough, a tap that wobbled when not.
    void Swipe(glm::vec2 from, glm::vec2 to, int moves = 3) {
        const auto queue = [](Nuvra::Platform::PointerKind kind, glm::vec2 at) {
            const float y = static_cast<float>(Nuvra::Platform::Screen::Height()) - at.y;
            Nuvra::Platform::EventSystem::QueuePointer({kind, at.x, y, 1}, 1);
        };
        queue(Nuvra::Platform::PointerKind::Press, from);
        Frames(1);
        for (int i = 1; i <= moves; ++i) {
            queue(Nuvra::Platform::PointerKind::Move, from + (to - from) * (static_cast<float>(i) / moves));
            Frames(1);
        }
        queue(Nuvra::Platform::PointerKind::Release, to);
        Frames(1);
    }
    // A fresh process that reads the preferences back from the file: nothing left in memory.
    void RelaunchFromDisk(std::uint64_t seed) {
        Engine().Shutdown();
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
        Launch(assets_.Services, seed);
    }
    // Frames until `done`, at most `limit`; false when it never came.
    template <typename Condition>
    bool FramesUntil(Condition done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool MenuOpens() {
        return FramesUntil([] { return GameCanvas::Find() != nullptr && IsOpen(Canvas().PanelMainMenu()); },
                           20 * 60);
    }
    // Starts runs from the menu until a game over offers the reward video.
    bool PlayUntilTheRewardIsOffered() {
        for (int run = 0; run < 12; ++run) {
            Tap(ButtonOf(Canvas().PanelMainMenu(), "StartButton"));
            if (!IsOpen(Canvas().PanelGame())) return false;
            // Nobody steers: the hero meets an obstacle soon.
            if (!FramesUntil([] { return IsOpen(Canvas().PanelGameOver()); }, 60 * 60)) return false;
            Frames(30);
            if (ButtonOf(Canvas().PanelGameOver(), "RewardButton").GetGameObject().ActiveInHierarchy()) return true;
            // Past the ads block of an interstitial run end, back to the menu.
            Tap(ButtonOf(Canvas().PanelGameOver(), "MainMenuButton"));
        }
        return false;
    }
    // The video plays to its end by itself headless (or is skipped, as the world says).
    void WatchTheReward() {
        const Services::AdCounts before = Network().Counts();
        Tap(ButtonOf(Canvas().PanelGameOver(), "RewardButton"));
        EXPECT_EQ(Network().Counts().RewardedShown, before.RewardedShown + 1) << "the video is on screen";
        Frames(static_cast<int>(assets_.Services.Ads.RewardedLength * 60.0f) + 120);
    }

    Nuvra::Tests::TempFolder folder_;
    GameAssets assets_;
    MainSceneParts parts_;
};

}  // namespace RolvexTest
