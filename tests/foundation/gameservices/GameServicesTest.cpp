// The game-services facade and its platform objects over a scripted social platform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/gameservices/GameServices.h"
#include "platform/app/Application.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedServices.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Application;
using Nuvra::Platform::RuntimePlatform;
using Nuvra::ThirdParties::GameServices::GameServices;
using Nuvra::ThirdParties::GameServices::GameServicesDelegate;

// Exercises the static game-services facade under three emulated platforms and checks both of its
// sides: what reaches the scripted social service, and what comes back to the delegate. The
// fixture picks the platform and installs the scripted world before a test body runs, so both are
// in place when InitGameServices is called. Requests then wait in the script until a test answers
// them with AnswerSignIn or AnswerScores. The delegate turns every callback into a string, so one
// list shows which callbacks ran and in what order.
class RecordingDelegate : public GameServicesDelegate {
public:
    void OnGameServicesAuthenticated(bool success) override {
        calls.push_back(success ? "signed in" : "not signed in");
    }
    void OnScoreLoaded(const std::string& score) override { calls.push_back("score " + score); }
    std::vector<std::string> calls;
};

class GameServicesTest : public HeadlessFixture {
protected:
    // TEST_F builds the fixture without arguments, so tests written directly on it run as Android;
    // the derived fixtures pass another platform. The members are constructed before this body, so
    // world exists when Install is called.
    explicit GameServicesTest(RuntimePlatform platform = RuntimePlatform::Android) {
        Application::EmulatePlatform(platform);
        world.Install();
    }
    // The emulated platform is static state, so it is put back to keep it from reaching the next
    // test in the same process.
    ~GameServicesTest() override { Application::EmulatePlatform(RuntimePlatform::Other); }

    ScriptedSocialPlatform& Social() { return *world.social; }
    // The user name decides whether a row counts as the local player's, and the formatted text is
    // what the delegate gets to hear, not the number.
    static Services::LeaderboardScore Row(std::string user, std::int64_t value, std::string formatted) {
        return {std::move(user), value, std::move(formatted), 1};
    }

    ScriptedWorld world;
    RecordingDelegate delegate;
};

TEST_F(GameServicesTest, WithoutInitNothingReachesTheServiceAndNobodyIsSignedIn) {
    // The script claims a signed-in player on purpose: IsAuthenticated must still be false below,
    // because there is no instance to ask.
    Social().authenticated = true;
    EXPECT_EQ(GameServices::Instance(), nullptr);
    GameServices::Authenticate();
    GameServices::SignOut();
    GameServices::ShowAchievementsUI();
    GameServices::ShowAllLeaderboardsUI();
    GameServices::ShowLeaderboardUI("board");
    GameServices::UnlockAchievement("a");
    GameServices::ReportScore("board", 5);
    GameServices::GetScore("board");
    EXPECT_FALSE(GameServices::IsAuthenticated());
    EXPECT_TRUE(Social().pendingSignIns.empty());
    EXPECT_EQ(Social().signOuts, 0);
    EXPECT_TRUE(Social().screens.empty());
    EXPECT_TRUE(Social().progress.empty());
    EXPECT_TRUE(Social().scores.empty());
    EXPECT_TRUE(Social().pendingQueries.empty());
}

TEST_F(GameServicesTest, AndroidActivatesSignsOutAndAsksForThePlayersOwnRow) {
    GameServices::InitGameServices(&delegate);
    // A repeated init must not activate the service again, hence one activation after two calls.
    GameServices::InitGameServices(&delegate);
    EXPECT_EQ(Social().activations, 1);
    GameServices::SignOut();
    EXPECT_EQ(Social().signOuts, 1);

    GameServices::Authenticate();
    // Authenticate only leaves a pending sign-in; the delegate hears the result when the script
    // answers it.
    EXPECT_TRUE(delegate.calls.empty()) << "answered inside the call";
    Social().AnswerSignIn(true);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"signed in"});
    EXPECT_TRUE(GameServices::IsAuthenticated());

    // On Android the board's id travels to the service, which the iOS test below contrasts with
    // the general screen.
    GameServices::ShowLeaderboardUI("board");
    GameServices::ShowAllLeaderboardsUI();
    GameServices::ShowAchievementsUI();
    EXPECT_EQ(Social().screens, (std::vector<std::string>{"leaderboard board", "leaderboards", "achievements"}));

    GameServices::UnlockAchievement("a");
    ASSERT_EQ(Social().progress.size(), 1u);
    EXPECT_EQ(Social().progress[0].first, "a");
    // An unlock goes out as progress of 100.0 on that achievement.
    EXPECT_DOUBLE_EQ(Social().progress[0].second, 100.0);
    // The largest signed 32-bit value, to show that a score at the limit arrives unchanged.
    GameServices::ReportScore("board", 2147483647);
    EXPECT_EQ(Social().scores, (std::vector<ScriptedSocialPlatform::ScoreReport>{{"board", 2147483647}}));

    GameServices::GetScore("board");
    ASSERT_EQ(Social().pendingQueries.size(), 1u);
    // This refers into the pending list, so it is read before AnswerScores deals with the query.
    const Services::ScoreQuery& query = Social().pendingQueries[0].query;
    EXPECT_EQ(Social().pendingQueries[0].leaderboard, "board");
    // One row centred on the player is the player's own row, so the answer needs no search.
    EXPECT_EQ(query.From, Services::ScoreQuery::Start::PlayerCentered);
    EXPECT_EQ(query.RowCount, 1);
    EXPECT_EQ(query.Players, Services::ScoreQuery::Collection::Public);
    EXPECT_EQ(query.TimeSpan, Services::ScoreQuery::Span::AllTime);
    Social().AnswerScores(true, {Row("local-player", 12345, "12,345")});
    EXPECT_EQ(delegate.calls.back(), "score 12,345");
}

TEST_F(GameServicesTest, AFailedOrEmptyScoreQueryReachesNobody) {
    GameServices::InitGameServices(&delegate);
    GameServices::Authenticate();
    Social().AnswerSignIn(true);
    // Two ways of having no score: the first query fails, the second succeeds with no rows.
    // Neither may produce a score callback, so the list keeps just the sign-in.
    GameServices::GetScore("board");
    Social().AnswerScores(false, {});
    GameServices::GetScore("board");
    Social().AnswerScores(true, {});
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"signed in"});
}

class IOSGameServicesTest : public GameServicesTest {
protected:
    IOSGameServicesTest() : GameServicesTest(RuntimePlatform::IPhonePlayer) {}
};

TEST_F(IOSGameServicesTest, SignOutIsLeftToTheSystemAndEveryLeaderboardScreenIsTheGeneralOne) {
    GameServices::InitGameServices(&delegate);
    // Activation belongs to the Android path, so init leaves the count at 0 here.
    EXPECT_EQ(Social().activations, 0);
    GameServices::SignOut();
    EXPECT_EQ(Social().signOuts, 0);
    GameServices::ShowLeaderboardUI("board");
    EXPECT_EQ(Social().screens, std::vector<std::string>{"leaderboards"});
}

TEST_F(IOSGameServicesTest, TheDefaultQueryIsSearchedForTheLocalPlayersRows) {
    GameServices::InitGameServices(&delegate);
    GameServices::Authenticate();
    Social().AnswerSignIn(true);
    GameServices::GetScore("board");
    ASSERT_EQ(Social().pendingQueries.size(), 1u);
    const Services::ScoreQuery& query = Social().pendingQueries[0].query;
    EXPECT_EQ(query.From, Services::ScoreQuery::Start::Top);
    // Compared with a default-constructed query instead of a number, so the test holds if that
    // default changes.
    EXPECT_EQ(query.RowCount, Services::ScoreQuery{}.RowCount);
    // The player's row sits in the middle: taking the first row would report 900 and taking the
    // last would report 5, so only a match on the user gives 120.
    Social().AnswerScores(true, {Row("someone", 900, "900"), Row("local-player", 120, "120"), Row("other", 5, "5")});
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"signed in", "score 120"}));
}

TEST_F(GameServicesTest, AForgottenDelegateHearsNoAnswerOfItsRequests) {
    GameServices::InitGameServices(&delegate);
    GameServices::Authenticate();
    GameServices::GetScore("board");
    // Both requests are still unanswered at this point, so the answers that follow would reach the
    // delegate if either one had kept hold of it.
    GameServices::ForgetDelegate(&delegate);
    Social().AnswerSignIn(true);
    Social().AnswerScores(true, {Row("local-player", 1, "1")});
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(GameServicesTest, WithoutAServiceASignInFailsInALaterFrame) {
    // Replaces the fixture's scripted world with an empty one, and does so before init so that the
    // facade finds no service.
    Services::OutsideWorld::Install({});
    GameServices::InitGameServices(&delegate);
    GameServices::Authenticate();
    // Even an immediate failure is held back until a frame runs, so a caller never gets its answer
    // inside Authenticate on this path.
    EXPECT_TRUE(delegate.calls.empty());
    Frames(1);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"not signed in"});
    EXPECT_FALSE(GameServices::IsAuthenticated());
}

class EditorGameServicesTest : public GameServicesTest {
protected:
    EditorGameServicesTest() : GameServicesTest(RuntimePlatform::Other) {}
};

TEST_F(EditorGameServicesTest, ASignInSucceedsBeforeItReturnsAndNothingReachesTheService) {
    GameServices::InitGameServices(&delegate);
    GameServices::Authenticate();
    // No frame and no scripted answer comes before this check: the callback runs inside
    // Authenticate, so a delegate must be ready for it before making the call.
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"signed in"});
    EXPECT_TRUE(GameServices::IsAuthenticated());
    GameServices::ReportScore("board", 3);
    GameServices::ShowLeaderboardUI("board");
    EXPECT_TRUE(Social().scores.empty());
    EXPECT_TRUE(Social().screens.empty());
}

}  // namespace
}  // namespace RolvexTest
