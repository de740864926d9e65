// The splash scene's loader: the main scene comes in additively and becomes
// active; the splash goes one frame after the services are ready, keeping
// only what was marked to survive scene loads.

#include <gtest/gtest.h>

#include "platform/core/Find.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "screens/SceneLoader.h"
#include "services/ServicesFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Scene;
using Nuvra::Platform::SceneManager;

struct MainMarker : Nuvra::Platform::Behaviour {};
struct SplashPicture : Nuvra::Platform::Behaviour {};
struct Survivor : Nuvra::Platform::Behaviour {};

class SceneLoaderTest : public ServicesFixture {
protected:
    SceneLoaderTest() {
        // The function runs when the scene is loaded, not here, so the marker can be found only
        // once the loader has brought the main scene in.
        SceneManager::RegisterScene(SceneLoader::MainScene, [](Scene&) { GameObject::Create("MainMarker")->AddComponent<MainMarker>(); });
        SceneManager::RegisterScene(SceneLoader::SplashScene, [](Scene&) {
            GameObject::Create("Loader")->AddComponent<SceneLoader>();
            GameObject::Create("SplashPicture")->AddComponent<SplashPicture>();
            GameObject* survivor = GameObject::Create("Survivor");
            survivor->AddComponent<Survivor>();
            GameObject::DontDestroyOnLoad(survivor);
        });
    }

    // Additive: the services object of the fixture stays.
    void LoadSplash() {
        SceneManager::LoadScene(SceneLoader::SplashScene, Nuvra::Platform::LoadSceneMode::Additive);
    }
    // A scene that cannot be found and one that is no longer loaded both count as gone.
    static bool SplashLoaded() {
        const Scene* splash = SceneManager::GetSceneByName(SceneLoader::SplashScene);
        return splash != nullptr && splash->IsLoaded();
    }
    // Frames until the main scene is the active one.
    int FramesToMainScene() {
        // Counts from 1, so a positive result means success; after ten frames without it the
        // result is -1, which the callers' greater-than-zero checks reject.
        for (int frame = 1; frame <= 10; ++frame) {
            Frames(1);
            const Scene* active = SceneManager::GetActiveScene();
            if (active != nullptr && active->Name() == SceneLoader::MainScene) return frame;
        }
        return -1;
    }
    int FramesToSplashGone() {
        for (int frame = 1; frame <= 10; ++frame) {
            Frames(1);
            if (!SplashLoaded()) return frame;
        }
        return -1;
    }
};

TEST_F(SceneLoaderTest, ServicesReadyFirstTheSplashGoesWithoutWaitingForTheEvent) {
    // The services report before the loader exists, so it cannot have heard the event and has to
    // see that they are already ready.
    OpenTheLaunchGate();
    LoadSplash();
    // Checked before any frame is run, so loading the splash alone must set the rate.
    EXPECT_EQ(Nuvra::Platform::Time::TargetFrameRate(), 60);
    ASSERT_GT(FramesToMainScene(), 0);
    EXPECT_TRUE(SplashLoaded()) << "both scenes are loaded for a frame";
    EXPECT_NE(Nuvra::Platform::FindFirstObjectByType<MainMarker>(), nullptr);
    const int frames = FramesToSplashGone();
    EXPECT_GT(frames, 0);
    // An upper bound rather than an exact count: what matters is that the splash goes promptly.
    EXPECT_LE(frames, 3);
    EXPECT_EQ(Nuvra::Platform::FindFirstObjectByType<SplashPicture>(), nullptr);
    EXPECT_EQ(Nuvra::Platform::FindFirstObjectByType<SceneLoader>(), nullptr) << "the loader goes with its scene";
    EXPECT_NE(Nuvra::Platform::FindFirstObjectByType<Survivor>(), nullptr) << "marked to survive loads";
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
}

TEST_F(SceneLoaderTest, ServicesNotReadyTheSplashStaysUntilTheyReport) {
    LoadSplash();
    ASSERT_GT(FramesToMainScene(), 0);
    // The main scene is active by now, so only the missing services can be holding the splash for
    // these two seconds.
    Seconds(2.0);
    EXPECT_TRUE(SplashLoaded()) << "still waiting for the services";
    OpenTheLaunchGate();
    const int frames = FramesToSplashGone();
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 3);
    // Unloading the splash must leave the main scene's objects in place.
    EXPECT_NE(Nuvra::Platform::FindFirstObjectByType<MainMarker>(), nullptr);
}

}  // namespace
}  // namespace RolvexTest
