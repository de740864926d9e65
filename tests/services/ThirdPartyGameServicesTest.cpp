// The game-service glue through the facade and the Android object, over a
// scripted social platform: the launch's sign-in, scores both ways,
// achievements, the menu's buttons and formatted scores.

#include <optional>

#include "services/ServicesFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::LogType;
using ScoreReport = ScriptedSocialPlatform::ScoreReport;

// The glue is driven two ways here: SettingsArrive() runs the launch as the game does, while
// Init() and OnScoreLoaded() are called directly where a test repeats one step. Sign-ins and score
// queries stay pending in the scripted platform until a test answers them, so the state between
// request and answer can be checked.
class ThirdPartyGameServicesTest : public ServicesFixture {
protected:
    const std::string& Board() const { return Game::GameServices().LeaderboardHash(); }
    const std::vector<std::string>& Achievements() const { return Game::GameServices().AchievementsHashes(); }
    // The row carries the scripted player's own id. The number and its formatted text are passed
    // separately, so a caller has to keep them in agreement.
    Services::LeaderboardScore PlayerRow(std::int64_t value, std::string formatted) const {
        return {world.social->playerId, value, std::move(formatted), 1};
    }
};

// The sign-in is left unanswered on purpose: the glue must not count as started while it is
// pending.
TEST_F(ThirdPartyGameServicesTest, TheLaunchActivatesTheServiceSignsOutAndAsksForASignIn) {
    world.social->authenticated = true;  // signed in from an earlier launch
    SettingsArrive();
    EXPECT_EQ(world.social->activations, 1);
    EXPECT_EQ(world.social->signOuts, 1);
    EXPECT_FALSE(world.social->authenticated);
    EXPECT_EQ(world.social->pendingSignIns.size(), 1u);
    EXPECT_FALSE(gameServices->IsInitializated());
}

// Saved 80 against 120 on the board: 80 is reported at sign-in, then 120 is saved and reported.
// Saved 120 against 80: 120 is reported once and the lower answer changes nothing.
TEST_F(ThirdPartyGameServicesTest, TheHigherOfTheSavedAndTheLeaderboardScoreWinsBothWays) {
    struct Case {
        int saved;
        int onBoard;
        std::vector<int> reported;
        int savedAfter;
    };
    for (const Case& c : {Case{80, 120, {80, 120}, 120}, Case{120, 80, {120}, 120}}) {
        SCOPED_TRACE(c.saved);
        save->SetHighestScore(c.saved);
        // Both cases share one scripted platform, so the first one's reports would otherwise show
        // up in the second.
        world.social->scores.clear();
        gameServices->Init();
        world.social->AnswerSignIn(true);
        // The saved best is reported at once; the board's score comes later.
        EXPECT_EQ(world.social->scores, (std::vector<ScoreReport>{{Board(), c.saved}}));
        ASSERT_EQ(world.social->pendingQueries.size(), 1u);
        EXPECT_EQ(world.social->pendingQueries[0].leaderboard, Board());
        world.social->AnswerScores(true, {PlayerRow(c.onBoard, std::to_string(c.onBoard))});
        std::vector<ScoreReport> expected;
        for (int reported : c.reported) expected.push_back({Board(), reported});
        EXPECT_EQ(world.social->scores, expected);
        EXPECT_EQ(save->HighestScore(), c.savedAfter);
        EXPECT_TRUE(gameServices->IsInitializated());
    }
}

TEST_F(ThirdPartyGameServicesTest, AFailedSignInEndsTheStartUpAndTheLeaderboardButtonSignsInInstead) {
    SettingsArrive();
    world.social->AnswerSignIn(false);
    EXPECT_TRUE(gameServices->IsInitializated());
    EXPECT_TRUE(world.social->pendingQueries.empty());
    EXPECT_TRUE(world.social->scores.empty());

    gameServices->ShowLeaderboardUI();
    gameServices->ShowAchievementsUI();
    EXPECT_TRUE(world.social->screens.empty());
    // The launch's own sign-in was already answered, so these two come from the two buttons, one
    // each. Both need an answer below.
    EXPECT_EQ(world.social->pendingSignIns.size(), 2u);
    world.social->AnswerSignIn(true);
    world.social->AnswerSignIn(true);
    gameServices->ShowLeaderboardUI();
    gameServices->ShowAchievementsUI();
    EXPECT_EQ(world.social->screens, (std::vector<std::string>{"leaderboard " + Board(), "achievements"}));
}

// No sign-in is answered here, so the unlocks are expected to reach the platform without one.
TEST_F(ThirdPartyGameServicesTest, AchievementsUnlockByIndexAndABadIndexIsLoggedNotReported) {
    Nuvra::Tests::LogCapture log;
    SettingsArrive();
    // Entries 2 and 4 are read below; the all-characters achievement is expected at index 4.
    ASSERT_GE(Achievements().size(), 5u);
    gameServices->UnlockScoreAchievemnt(2);
    gameServices->UnlockAllCharactersAchievement();
    gameServices->UnlockScoreAchievemnt(7);
    gameServices->UnlockScoreAchievemnt(-1);
    ASSERT_EQ(world.social->progress.size(), 2u);
    EXPECT_EQ(world.social->progress[0].first, Achievements()[2]);
    EXPECT_EQ(world.social->progress[1].first, Achievements()[4]);
    EXPECT_DOUBLE_EQ(world.social->progress[1].second, 100.0);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

// A separator counts only between digits, so a leading, trailing or doubled one is refused, and a
// dot groups digits rather than marking decimals. Outer spaces are dropped. 2147483647 is the
// largest int; one more, or twenty digits, must be refused and not wrap.
TEST_F(ThirdPartyGameServicesTest, FormattedScoresAreReadWithTheirGroupSeparatorsAndAnythingElseChangesNothing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const std::vector<Case> cases = {
        {"12,345", 12345},
        {"12.345", 12345},
        {"12 345", 12345},
        {"1\u00a0234\u00a0567", 1234567},  // no-break spaces
        {"1'000", 1000},
        {" 980 ", 980},
        {"0", 0},
        {"2,147,483,647", 2147483647},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {",123", std::nullopt},
        {"12,", std::nullopt},
        {"1,,2", std::nullopt},
        {"2,147,483,648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case keeps an earlier warning from satisfying a later check.
        Nuvra::Tests::LogCapture log;
        heard.highScores.clear();
        gameServices->OnScoreLoaded(c.text);
        if (c.value) {
            EXPECT_EQ(heard.highScores, std::vector<int>{*c.value});
            EXPECT_EQ(log.Count(LogType::Warning), 0u);
        } else {
            EXPECT_TRUE(heard.highScores.empty());
            EXPECT_TRUE(log.Has(LogType::Warning, "not a number"));
        }
        EXPECT_TRUE(gameServices->IsInitializated());
    }
}

TEST_F(ThirdPartyGameServicesTest, AScoreThatIsNotANumberStillEndsTheStartUp) {
    SettingsArrive();
    // Settles the ad side, leaving the launch gate waiting on the score answer alone.
    ads->GiveUpWaiting();
    // A score answer with no sign-in before it: the start-up ends on it all the same.
    gameServices->OnScoreLoaded("n/a");
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_EQ(save->HighestScore(), 0);
}

TEST_F(ThirdPartyGameServicesTest, AnswersAfterTheGlueIsGoneReachNothing) {
    SettingsArrive();
    // The sign-in is still pending at this point, so its answer arrives with no glue left to
    // receive it.
    GameObject::DestroyImmediate(servicesObject);
    world.social->AnswerSignIn(true);
    // Gives anything queued for the main thread a chance to run before the checks.
    Frames(1);
    EXPECT_TRUE(world.social->scores.empty());
    EXPECT_TRUE(world.social->pendingQueries.empty());
    EXPECT_EQ(heard.thirdPartiesLoaded, 0);
}

}  // namespace
}  // namespace RolvexTest
