/*
 * Checks how Game::Instance() finds a Game component, keeps hold of it between calls and reports
 * that there is none. MakeGame puts a component on a new object, and the tests then go through the
 * static readers, which depend on the same lookup. A log handler counts the error that a failed
 * lookup writes.
 */
#include <gtest/gtest.h>

#include "definitions/Game.h"
#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using Nuvra::Games::Rolvex::Game;
using Nuvra::Games::Rolvex::GameDefinitions;

namespace {

class GameInstanceTest : public RolvexTest::HeadlessFixture {
protected:
    static Game* MakeGame(const char* name, const char* privacy) {
        GameDefinitions definitions;
        definitions.privacyPolicyURL = privacy;
        return GameObject::Create(name)->AddComponent<Game>(definitions);
    }
    int errors = 0;
    // Only this exact text at Error level counts, so other messages logged during a test leave the
    // total alone.
    Log::MessageEvent::Handler counter = Log::MessageEvent::Handler::FromCallable(
        [this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error && text == "No hay GameDef en la escena!") ++errors;
        });
};

TEST_F(GameInstanceTest, FindsOnceThenAnswersFromTheCache) {
    Game* first = MakeGame("first", "a");
    Game* second = MakeGame("second", "b");
    EXPECT_EQ(Game::Instance(), first);
    first->GetGameObject().SetActive(false);  // a new search would now find the second
    EXPECT_EQ(Game::Instance(), first);
    EXPECT_EQ(Game::PrivacyPolicyURL(), "a");
    // The second object is still active, so the new search can find it.
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Game::Instance(), second) << "a destroyed object sends the next call searching";
}

TEST_F(GameInstanceTest, MissingObjectLogsTheErrorOnEveryCall) {
    Log::MessageReceived().Subscribe(counter);
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_TRUE(Game::Ambients().empty()) << "readers get empty records, not a crash";
    Log::MessageReceived().Unsubscribe(counter);
    // Two direct calls and the one behind Ambients() make 2 + 1 = 3: a failed search is not
    // remembered, so each call searches and logs again.
    EXPECT_EQ(errors, 3);
}

TEST_F(GameInstanceTest, SurvivesSceneLoadsWhenPlaying) {
    // Play mode goes on before the object exists, so its creation and the lookup both run as they
    // do in play.
    Application::SetPlaying(true);
    Game* game = MakeGame("defs", "p");
    ASSERT_EQ(Game::Instance(), game);
    EXPECT_EQ(game->GetGameObject().GetScene()->Name(), "DontDestroyOnLoad");
    Application::SetPlaying(false);
}

}  // namespace
