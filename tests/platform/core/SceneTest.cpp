/*
 * Loads and unloads two small scenes by name and checks when the work happens and what is left
 * afterwards. LoadScene takes effect at once, while the async calls return an operation that
 * completes only as frames run. The fixture registers a builder for each scene, and the tests
 * recognise the results by root names, by the active scene or by the Marker that only Splash
 * holds.
 */
#include <gtest/gtest.h>

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

struct Marker : Behaviour {};

class SceneTest : public RolvexTest::HeadlessFixture {
protected:
    SceneTest() {
        SceneManager::RegisterScene("Splash", [](Scene&) { GameObject::Create("logo")->AddComponent<Marker>(); });
        SceneManager::RegisterScene("Main", [](Scene&) {
            GameObject::Create("manager");
            GameObject::Create("drum");
        });
    }
    static std::vector<std::string> Roots(const char* scene) {
        std::vector<std::string> names;
        // The scene must be loaded: GetSceneByName returns null for one that isn't, and the result
        // is used unchecked.
        for (GameObject* root : SceneManager::GetSceneByName(scene)->RootObjects()) names.push_back(root->Name());
        return names;
    }
};

TEST_F(SceneTest, AdditiveLoadCompletesInALaterFrame) {
    SceneManager::LoadScene("Splash");
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Roots("Main"), (std::vector<std::string>{"manager", "drum"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Splash") << "an additive load keeps the active scene";
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Main")));
    // New objects without a parent go to the active scene, so this proves that the switch took
    // effect.
    EXPECT_EQ(GameObject::Create("late")->GetScene()->Name(), "Main");
}

// A load is carried out after the frame that asked for it is shown, and not at all after the
// last frame of a run: nothing would show it.
TEST_F(SceneTest, ALoadAskedForInARunsLastFrameIsNotBuilt) {
    SceneManager::LoadScene("Splash");
    AsyncOperationPtr op = SceneManager::LoadSceneAsync("Main", LoadSceneMode::Additive);
    EXPECT_EQ(Engine().Run(1), 1u);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
    // The request outlives the run that couldn't carry it out: the same operation is completed by
    // the next call.
    EXPECT_EQ(Engine().Run(2), 2u);
    EXPECT_TRUE(op->IsDone()) << "a run that goes on builds it after its first frame";
    EXPECT_EQ(Roots("Main"), (std::vector<std::string>{"manager", "drum"}));
}

TEST_F(SceneTest, UnloadDestroysOnlyThatScenesObjects) {
    SceneManager::LoadScene("Splash");
    SceneManager::LoadScene("Main", LoadSceneMode::Additive);
    // Splash is still the active scene here, as Main was added beside it. Its removal must
    // therefore hand the active role to Main, which is checked below.
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync("Splash");
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetSceneByName("Splash"), nullptr);
    EXPECT_EQ(FindFirstObjectByType<Marker>(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Main");
    // Splash is registered but no longer loaded, so there is nothing to unload and no operation is
    // returned.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Splash"), nullptr);
}

TEST_F(SceneTest, SurvivorsOutliveASingleLoad) {
    SceneManager::LoadScene("Main");
    GameObject* manager = SceneManager::GetActiveScene()->RootObjects().at(0);
    GameObject::Create("child", &manager->GetTransform());
    // Marking the root is enough to keep its child too. The load below names no mode and so
    // replaces Main, whose other root isn't protected.
    GameObject::DontDestroyOnLoad(manager);
    SceneManager::LoadSceneAsync("Splash");
    Frames(1);
    EXPECT_TRUE(manager->IsAlive());
    EXPECT_EQ(manager->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_NE(FindFirstObjectByType<Marker>(), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
}

}  // namespace
