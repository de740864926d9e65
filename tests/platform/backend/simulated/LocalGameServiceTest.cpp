// The local game service: sign-in as the world says, the store's rules for
// best scores and achievement progress, queries as a real service answers
// them, refusals while signed out, a damaged store, and the read-only dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/StorageTestSupport.h"
#include "platform/backend/simulated/LocalGameService.h"
#include "platform/backend/simulated/LocalGameStore.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Services;
using Nuvra::Tests::LogCapture;
using Nuvra::Tests::ReadAll;
using Nuvra::Tests::TempFolder;

namespace {

// Starting value of wallClock_, and the base of the dates the tests expect. Seed stamps its scores
// 3600 seconds earlier, at 11:00 UTC, and adding 86400 gives the "2026-01-02T12:00:00Z" expected
// for the later unlock. Changing it means changing those strings and the screen's "Unlocked 1 Jan
// 2026" too.
constexpr std::int64_t kNoon = 1767268800;  // 2026-01-01T12:00:00Z
// One latency serves for both sides: Make puts it in the world, and the helpers wait it out with
// Pass. Were the two to differ, a helper could return before its answer had come.
constexpr float kLatency = 0.2f;

// Each test drives a real service over a temporary folder. Time has two sources: Pass runs out the
// latency of pending answers, while dates come from wallClock_, which moves only when a test
// assigns it. That is why unlock times can be compared to the second, however long a test has
// waited. Helpers hold their callbacks' results in locals, so they wait before they return.
class LocalGameServiceTest : public RolvexTest::ServicesFixture {
protected:
    // Builds a service without signing in, and replaces whatever latency the caller's world had.
    // Calling it again within a test opens the same folder, which is how a second launch is
    // played.
    std::unique_ptr<LocalGameService> Make(GameServiceWorld world = {}) {
        world.Latency = kLatency;
        // The lambda reads wallClock_ through the fixture at the time of each call, so a test can
        // move the date under a service that is already running. The service must therefore not
        // outlive the fixture.
        return std::make_unique<LocalGameService>(world, folder_.Path(), DeferredCalls::Clock{},
                                                  [this] { return wallClock_; });
    }
    // Signs in and waits for the answer.
    std::unique_ptr<LocalGameService> SignedIn(GameServiceWorld world = {}) {
        // A world passed in here has to let sign-in succeed, because the check below fails the
        // test for any other answer, including none at all.
        auto service = Make(world);
        std::optional<bool> answer;
        service->Authenticate([&](bool ok) { answer = ok; });
        Pass(kLatency);
        EXPECT_EQ(answer, std::optional<bool>(true));
        return service;
    }
    // Waits out one latency and returns what the report answered.
    std::optional<bool> Score(LocalGameService& service, std::int64_t value, const std::string& board = "board") {
        // The optional keeps three outcomes apart: accepted, refused, and no answer within one
        // latency. Comparing with std::optional<bool>(false) therefore proves that a refusal was
        // really reported, not that the callback was left out.
        std::optional<bool> answer;
        service.ReportScore(value, board, [&](bool ok) { answer = ok; });
        Pass(kLatency);
        return answer;
    }
    // Works as Score does, with percent passed on unclamped, so that a test can send values such
    // as 250.0 and see what the store makes of them.
    std::optional<bool> Progress(LocalGameService& service, const std::string& id, double percent) {
        std::optional<bool> answer;
        service.ReportProgress(id, percent, [&](bool ok) { answer = ok; });
        Pass(kLatency);
        return answer;
    }
    // The answer to one query. A refused load and an empty board both leave rows empty, so success
    // has to be checked to tell them apart.
    struct Loaded {
        bool success = false;
        std::vector<LeaderboardScore> rows;
        int answers = 0;
    };
    // Counts the callbacks as well as keeping their result, since a second answer would otherwise
    // overwrite the first unnoticed. Exactly one is required within the latency, for failed
    // queries too.
    Loaded Load(LocalGameService& service, const ScoreQuery& query, const std::string& board = "board") {
        Loaded loaded;
        service.LoadScores(board, query, [&](bool ok, const std::vector<LeaderboardScore>& rows) {
            loaded.success = ok;
            loaded.rows = rows;
            ++loaded.answers;
        });
        Pass(kLatency);
        EXPECT_EQ(loaded.answers, 1);
        return loaded;
    }
    // Other players' bests, written as the service would have.
    void Seed(const std::vector<std::pair<std::string, std::int64_t>>& scores, const std::string& board = "board") {
        // A store of its own, closed when Seed returns, writes straight to the file with no
        // service or latency involved. The tests call Seed before they make their service. A
        // failed ASSERT below leaves only this helper, not the test that called it.
        LocalGameStore store(folder_.Path(), LocalGameStore::Mode::ReadWrite);
        for (const auto& [player, value] : scores) {
            // The player is recorded with a name first, so that screens and the dump have
            // something to show beside the score: "a" becomes "Name of a".
            ASSERT_TRUE(store.RecordPlayer(player, "Name of " + player));
            ASSERT_TRUE(store.ReportScore(board, player, value, kNoon - 3600));
        }
    }
    // Reads the folder through the same dump function that is under test, so it sees what has
    // reached the file rather than what a service holds in memory.
    nlohmann::json Dump() {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(DumpLocalGameService(folder_.Path(), out, error)) << error;
        // With exceptions turned off, text that is not JSON yields a discarded value instead of
        // throwing, and the checks on its contents then fail in the calling test.
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
    static std::vector<int> Ranks(const Loaded& loaded) {
        std::vector<int> ranks;
        for (const auto& row : loaded.rows) ranks.push_back(row.Rank);
        return ranks;
    }

    // Shared by every service, seed and dump within one test, which is what lets scores carry over
    // from one service to the next.
    TempFolder folder_;
    std::int64_t wallClock_ = kNoon;
};

// Runs the same steps for a sign-in that succeeds, one that fails and one that gives no answer.
// The empty optional in the last case stands for silence, so both the expected answer and the
// expected count of 1 or 0 follow from that one field.
TEST_F(LocalGameServiceTest, SignInAnswersAsTheWorldSaysAfterItsLatencyInALaterFrame) {
    using Answer = GameServiceWorld::Authentication;
    struct Case {
        Answer world;
        std::optional<bool> answer;
    };
    for (const Case& c : {Case{Answer::Succeeds, true}, Case{Answer::Fails, false}, Case{Answer::NeverAnswers, {}}}) {
        GameServiceWorld world;
        world.SignIn = c.world;
        world.PlayerId = "p-1";
        auto service = Make(world);
        std::optional<bool> answer;
        int answers = 0;
        service->Authenticate([&](bool ok) {
            answer = ok;
            ++answers;
        });
        EXPECT_EQ(answers, 0) << "never inside the call";
        // The two half waits add up to exactly one latency: nothing may arrive after the first,
        // and the answer is due by the end of the second. The 100 seconds that follow would expose
        // a repeated answer, or a late one from the world that should stay silent.
        Pass(kLatency * 0.5);
        EXPECT_EQ(answers, 0) << "not before the latency";
        Pass(kLatency * 0.5);
        Pass(100.0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(answers, c.answer ? 1 : 0);
        EXPECT_EQ(service->Authenticated(), c.answer == std::optional<bool>(true));
        // The user id is tied to the signed-in state: it is empty after a failed sign-in and while
        // none has been answered, even though the world has "p-1" configured.
        EXPECT_EQ(service->LocalUserId(), c.answer == std::optional<bool>(true) ? "p-1" : "");
    }
}

TEST_F(LocalGameServiceTest, SignOutIsImmediateAndReportsAfterItAreRefused) {
    auto service = SignedIn();
    EXPECT_EQ(Score(*service, 500), std::optional<bool>(true));
    service->SignOut();
    EXPECT_FALSE(service->Authenticated());
    EXPECT_EQ(service->LocalUserId(), "");

    // Higher than the stored 500, so a report that got through despite the sign-out would show in
    // the dump as 900. The refusals still come through the callback, after the usual latency.
    EXPECT_EQ(Score(*service, 900), std::optional<bool>(false));
    EXPECT_EQ(Progress(*service, "ach", 50.0), std::optional<bool>(false));
    EXPECT_FALSE(Load(*service, {}).success);

    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump["leaderboards"]["board"][0]["value"], 500) << "the refused report changed nothing";
    EXPECT_TRUE(dump["achievements"].empty());
}

TEST_F(LocalGameServiceTest, TheBestScoreIsKeptPerPlayerAndBoardAcrossLaunches) {
    {
        auto service = SignedIn();
        // The order matters: 800 comes after a better 1200, and 12000 after the best, 12345. Both
        // lower scores are still answered with true, since a report that does not improve the best
        // counts as handled, not as failed.
        for (std::int64_t value : {1200, 800, 12345, 12000})
            EXPECT_EQ(Score(*service, value), std::optional<bool>(true));
        EXPECT_EQ(Score(*service, 7, "other board"), std::optional<bool>(true));
    }
    auto service = SignedIn();  // the next launch reads the same file
    // The inner scope has destroyed the first service by now, so these rows can only come from the
    // file. A default query is enough, as there is a single player on the board.
    const Loaded board = Load(*service, {});
    ASSERT_TRUE(board.success);
    ASSERT_EQ(board.rows.size(), 1u);
    EXPECT_EQ(board.rows[0].UserId, "local-player");
    EXPECT_EQ(board.rows[0].Value, 12345);
    EXPECT_EQ(board.rows[0].FormattedValue, "12,345");
    EXPECT_EQ(board.rows[0].Rank, 1);
    EXPECT_EQ(Load(*service, {}, "other board").rows.at(0).Value, 7);
    // An unknown board is an empty one, not an error. The failure answer is kept for cases such as
    // being signed out or asking for zero rows.
    EXPECT_TRUE(Load(*service, {}, "no such board").success);
    EXPECT_TRUE(Load(*service, {}, "no such board").rows.empty());
}

TEST_F(LocalGameServiceTest, ProgressKeepsItsHighestAndTheUnlockTimeIsSetOnce) {
    auto service = SignedIn();
    // 30 followed by 10 must leave 30, with both reports answered true. Below 100 the unlock time
    // stays null in the dump.
    EXPECT_EQ(Progress(*service, "ach", 30.0), std::optional<bool>(true));
    EXPECT_EQ(Progress(*service, "ach", 10.0), std::optional<bool>(true));
    nlohmann::json dump = Dump();
    EXPECT_EQ(dump["achievements"][0]["progress"], 30.0);
    EXPECT_TRUE(dump["achievements"][0]["unlocked"].is_null());

    EXPECT_EQ(Progress(*service, "ach", 100.0), std::optional<bool>(true));
    // A day passes before 100 is reported again. If the repeat rewrote the time, "ach" would show
    // 2 January. "over" is first reported after the move and so does get that date, which also
    // shows that the clock is read for each report.
    wallClock_ += 86400;
    EXPECT_EQ(Progress(*service, "ach", 100.0), std::optional<bool>(true));
    EXPECT_EQ(Progress(*service, "ach", 40.0), std::optional<bool>(true));
    EXPECT_EQ(Progress(*service, "over", 250.0), std::optional<bool>(true));
    dump = Dump();
    ASSERT_EQ(dump["achievements"].size(), 2u);
    EXPECT_EQ(dump["achievements"][0]["id"], "ach");
    EXPECT_EQ(dump["achievements"][0]["progress"], 100.0);
    EXPECT_EQ(dump["achievements"][0]["unlocked"], "2026-01-01T12:00:00Z") << "the first unlock stays";
    EXPECT_EQ(dump["achievements"][1]["progress"], 100.0) << "clamped";
    EXPECT_EQ(dump["achievements"][1]["unlocked"], "2026-01-02T12:00:00Z");
}

TEST(LocalGameStoreTest, ScoresAreFormattedWithGroupSeparators) {
    // The cases sit on the edges of the grouping: 999 has no separator, 1000 gets its first, and
    // 100000 must not start with one. The smallest int64_t has no positive counterpart, so
    // formatting it by negating the value first would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {-1234, "-1,234"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatScore(value), text) << value;
}

TEST_F(LocalGameServiceTest, QueriesAnswerTheRowsARealServiceWould) {
    // Ten players from 1000 down to 100; the local player sits tenth of eleven with 150.
    Seed({{"a", 1000},
          {"b", 900},
          {"c", 800},
          {"d", 700},
          {"e", 600},
          {"f", 500},
          {"g", 400},
          {"h", 300},
          {"i", 200},
          {"j", 100}});
    auto service = SignedIn();
    ASSERT_EQ(Score(*service, 150), std::optional<bool>(true));

    using Start = ScoreQuery::Start;
    struct Case {
        const char* what;
        ScoreQuery query;
        std::vector<int> ranks;
    };
    // With the player at rank 10 of 11, three rows give 9 to 11. Two rows have no middle, so the
    // extra one comes after the player: 10 and 11. Five would be 8 to 12, but there is no rank 12,
    // so the window moves up to 7 to 11 and stays full. In the social collection the ranks are
    // counted anew, which makes the player 1 instead of 10.
    const Case cases[] = {
        {"the top rows", {Start::Top, 3}, {1, 2, 3}},
        {"the player alone", {Start::PlayerCentered, 1}, {10}},
        {"centred on the player", {Start::PlayerCentered, 3}, {9, 10, 11}},
        {"an even count leans after", {Start::PlayerCentered, 2}, {10, 11}},
        {"the window slides up at the bottom", {Start::PlayerCentered, 5}, {7, 8, 9, 10, 11}},
        {"more rows than players", {Start::Top, 25}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"friends only: the player alone here", {Start::Top, 25, ScoreQuery::Collection::Social}, {1}},
    };
    // The text in what names the failing case. The ASSERT on success comes first, since the ranks
    // of a refused query would be an empty list and tell nothing about the window.
    for (const Case& c : cases) {
        const Loaded loaded = Load(*service, c.query);
        ASSERT_TRUE(loaded.success) << c.what;
        EXPECT_EQ(Ranks(loaded), c.ranks) << c.what;
    }
    const Loaded mine = Load(*service, {Start::PlayerCentered, 1});
    ASSERT_EQ(mine.rows.size(), 1u);
    EXPECT_EQ(mine.rows[0].UserId, service->LocalUserId());
    EXPECT_EQ(mine.rows[0].FormattedValue, "150");
    EXPECT_EQ(Load(*service, {Start::Top, 1}).rows.at(0).FormattedValue, "1,000");
    EXPECT_FALSE(Load(*service, {Start::Top, 0}).success) << "no rows asked is a bad request";
}

TEST_F(LocalGameServiceTest, APlayerCentredQueryWithoutThePlayersScoreAnswersTheTop) {
    Seed({{"a", 30}, {"b", 20}, {"c", 10}});
    auto service = SignedIn();
    // The local player is signed in but has no score here, so there is no row to centre on. The
    // query falls back to ranks 1 and 2 instead of failing or coming back empty.
    EXPECT_EQ(Ranks(Load(*service, {ScoreQuery::Start::PlayerCentered, 2})), (std::vector<int>{1, 2}));
}

TEST_F(LocalGameServiceTest, TimeSpansKeepTheBestsSetWithinThem) {
    Seed({{"old", 900}});  // set an hour before noon
    // The clock is moved before the new score is reported, so that score is dated 3 January. The
    // seeded one is then 49 hours old: too old for today, yet within the week, hence one row and
    // two.
    wallClock_ = kNoon + 2 * 86400;
    auto service = SignedIn();
    ASSERT_EQ(Score(*service, 100), std::optional<bool>(true));
    ScoreQuery today{ScoreQuery::Start::Top, 10};
    today.TimeSpan = ScoreQuery::Span::Today;
    ScoreQuery week = today;
    week.TimeSpan = ScoreQuery::Span::Week;
    EXPECT_EQ(Load(*service, today).rows.size(), 1u);
    EXPECT_EQ(Load(*service, week).rows.size(), 2u);
}

TEST_F(LocalGameServiceTest, AStoreThatIsNoFileIsReportedOnceAnswersFailuresAndIsNotTouched) {
    // A folder where the file should be: nothing SQLite may open, nor anything to set aside.
    const std::filesystem::path file = folder_.Path() / LocalGameStore::FileName;
    // A directory under the store's file name cannot be opened as a database. Unlike a damaged
    // regular file, it is not moved aside either. The file placed inside it shows whether anything
    // was changed.
    std::filesystem::create_directory(file);
    const std::filesystem::path notes = file / "notes.txt";
    {
        std::ofstream out(notes, std::ios::binary);
        out << "somebody's notes that must survive";
    }
    const std::string before = ReadAll(notes);

    LogCapture log;
    auto service = Make();
    EXPECT_FALSE(service->StoreUsable());
    // The error is logged while the service is being made. The same count is checked again near
    // the end, after sign-in, reports, a query, a screen and the destruction, so none of those may
    // log it a second time.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Has(LogType::Error, file.string() + ": not a regular file"));

    std::optional<bool> signIn;
    service->Authenticate([&](bool ok) { signIn = ok; });
    Pass(kLatency);
    EXPECT_EQ(signIn, std::optional<bool>(false));
    EXPECT_EQ(Score(*service, 10), std::optional<bool>(false));
    EXPECT_EQ(Progress(*service, "ach", 100.0), std::optional<bool>(false));
    EXPECT_FALSE(Load(*service, {}).success);
    // Showing a screen with no usable store has to get through a frame without logging an error.
    // The service is then destroyed without the screen having been closed first, and a further
    // frame runs without it.
    service->ShowLeaderboardUI("board");
    Frames(1);
    service.reset();
    Frames(1);

    EXPECT_EQ(ReadAll(notes), before);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(DumpLocalGameService(folder_.Path(), out, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadAll(notes), before);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
}

TEST_F(LocalGameServiceTest, ADamagedStoreIsSetAsideAndAFreshOneTakesTheScores) {
    const std::filesystem::path file = folder_.Path() / LocalGameStore::FileName;
    const std::string damaged[] = {"this is not a database, but a damaged one to keep",
                                   "a second damaged one, kept beside the first"};
    const std::string aside[] = {file.string() + ".damaged", file.string() + ".damaged.2"};
    // The second round writes its damaged text over the fresh store left by the first, whose
    // service was destroyed at the end of the loop body. With ".damaged" already taken, the new
    // file must go to ".damaged.2".
    for (int round = 0; round < 2; ++round) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << damaged[round];
        }
        // A reader only reports it: the dump leaves the file where it is.
        std::ostringstream dump;
        std::string error;
        // This runs before any service is made, because making one moves the damaged file away and
        // there would be nothing left for the dump to refuse.
        EXPECT_FALSE(DumpLocalGameService(folder_.Path(), dump, error));
        EXPECT_EQ(ReadAll(file), damaged[round]);

        LogCapture log;
        auto service = SignedIn();
        EXPECT_TRUE(service->StoreUsable());
        // Recovery is a warning, not an error: the service remains usable, in contrast to the
        // directory case above. The warning names the path of the kept file so that it can be
        // found.
        EXPECT_EQ(log.Count(LogType::Error), 0u);
        EXPECT_TRUE(log.Has(LogType::Warning, "kept it as " + aside[round]));
        EXPECT_EQ(Score(*service, 500 + round), std::optional<bool>(true));
        const Loaded rows = Load(*service, ScoreQuery{ScoreQuery::Start::Top, 10});
        ASSERT_TRUE(rows.success);
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0].Value, 500 + round);
    }
    EXPECT_EQ(ReadAll(aside[0]), damaged[0]) << "an earlier damaged file is never overwritten";
    EXPECT_EQ(ReadAll(aside[1]), damaged[1]);
}

TEST_F(LocalGameServiceTest, StopDropsEveryPendingAnswer) {
    auto service = SignedIn();
    int answers = 0;
    service->ReportScore(10, "board", [&](bool) { ++answers; });
    service->Authenticate([&](bool) { ++answers; });
    // Both calls are still within their latency here. The empty leaderboards afterwards show that
    // a score is written when its answer falls due, not when ReportScore is called, so stopping
    // drops the write along with the callback.
    service->Stop();
    Pass(10.0);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(Dump()["leaderboards"].empty()) << "a report still in flight is not written";
}

TEST_F(LocalGameServiceTest, TheDumpReadsWithoutChangingAndNeverCreates) {
    std::ostringstream out;
    std::string error;
    // The folder is still empty, and looking into it must not create a store. The message is
    // compared in full, so its wording is part of what is checked.
    EXPECT_FALSE(DumpLocalGameService(folder_.Path(), out, error));
    EXPECT_EQ(error, "no local game service data in " + folder_.Path().string());
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / LocalGameStore::FileName));

    Seed({{"rival", 1234567}});
    {
        // The scope ends the service before the file is read below, so that nothing it might still
        // write on closing can be mistaken for a change made by the dump.
        auto service = SignedIn();
        ASSERT_EQ(Score(*service, 42), std::optional<bool>(true));
        ASSERT_EQ(Progress(*service, "first", 100.0), std::optional<bool>(true));
    }
    const std::filesystem::path file = folder_.Path() / LocalGameStore::FileName;
    const std::string before = ReadAll(file);
    // Sorted because directory_iterator gives its entries in no fixed order, and the two listings
    // are compared element by element.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = listing();

    const nlohmann::json dump = Dump();
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(listing(), filesBefore) << "no journal or other file left behind";
    const nlohmann::json& board = dump["leaderboards"]["board"];
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]["playerId"], "rival");
    EXPECT_EQ(board[0]["playerName"], "Name of rival");
    EXPECT_EQ(board[0]["formattedValue"], "1,234,567");
    // 42 against the rival's 1234567 puts the local player second. The name "Player" is what a
    // world that sets no name gives, while the rival's was written by Seed.
    EXPECT_EQ(board[1]["rank"], 2);
    EXPECT_EQ(board[1]["playerName"], "Player");
    EXPECT_EQ(dump["achievements"][0]["playerId"], "local-player");
    EXPECT_EQ(dump["achievements"][0]["unlocked"], "2026-01-01T12:00:00Z");
}

// The service's own screens.
class GameServiceScreenTest : public LocalGameServiceTest {
protected:
    GameObject* Screen(const LocalGameService& service) { return service.Overlay().Root(); }
    // A world whose catalogue names the board and two achievements, one of them known by two ids.
    static GameServiceWorld Registered() {
        GameServiceWorld world;
        // Each entry starts with a list of ids, followed by the name to show. Giving "first" a
        // second id lets a test report under one and find the entry by its place in the catalogue.
        world.Catalogue.Leaderboards = {{{"board"}, "Best Score"}};
        world.Catalogue.Achievements = {{{"first", "first.ios"}, "Warming Up", "Score more than 200 in one run"},
                                        {{"second"}, "On a Roll", "Score more than 500 in one run"}};
        return world;
    }
    // One line of a list as the screen shows it, all in text, so that formatting is compared along
    // with order. The stream operator lets a failed comparison print readable rows.
    struct Row {
        std::string rank, player, score;
        bool own = false;
        friend bool operator==(const Row&, const Row&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Row& row) {
            return out << row.rank << " | " << row.player << " | " << row.score << (row.own ? " (own)" : "");
        }
    };
    // The rows of the list below `list` ("Panel/List", or a board's section), column by column.
    std::vector<Row> Rows(const LocalGameService& service, const std::string& list = "Panel/List") {
        // Asks for "Row 0", "Row 1" and so on until one is missing, so rows must be numbered
        // without holes. A row that has no Player child marks skipped ranks. Its player and score
        // are returned empty without looking for their text, and its rank text is kept as shown.
        std::vector<Row> rows;
        for (std::size_t i = 0;; ++i) {
            const std::string row = list + "/Row " + std::to_string(i);
            if (Child(Screen(service), row) == nullptr) return rows;
            const bool gap = Child(Screen(service), row + "/Player") == nullptr;
            rows.push_back({TextOf(Screen(service), row + "/Rank"), gap ? "" : TextOf(Screen(service), row + "/Player"),
                            gap ? "" : TextOf(Screen(service), row + "/Score"),
                            Child(Screen(service), row + "/Highlight") != nullptr});
        }
    }
    // The left edge of a column's box in every row, so the columns are seen to line up.
    std::vector<float> ColumnLefts(const LocalGameService& service, const std::string& column) {
        // Stops at the first row without the column, so on a list with a gap row the Player column
        // would end there. Callers check the count before they compare positions.
        std::vector<float> lefts;
        for (std::size_t i = 0;; ++i) {
            GameObject* cell = Child(Screen(service), "Panel/List/Row " + std::to_string(i) + "/" + column);
            if (cell == nullptr) return lefts;
            lefts.push_back(cell->GetComponent<RectTransform>()->ScreenRect().x);
        }
    }
};

// The local score of 17500 falls between the two seeded ones, so its highlighted row must appear
// in the middle, which shows that it is ranked and not simply put first or last.
TEST_F(GameServiceScreenTest, TheLeaderboardShowsItsNameAndRanksPlayersAndScoresInColumns) {
    Seed({{"a", 20000}, {"b", 15000}});
    auto service = SignedIn(Registered());
    ASSERT_EQ(Score(*service, 17500), std::optional<bool>(true));
    service->ShowLeaderboardUI("board");
    ASSERT_TRUE(service->Overlay().IsShowing());
    EXPECT_EQ(TextOf(Screen(*service), "Panel/Bar/Title"), "Best Score") << "the board's name, not its id";
    EXPECT_EQ(Rows(*service), (std::vector<Row>{{"1", "Name of a", "20,000"},
                                               {"2", "Player", "17,500", true},
                                               {"3", "Name of b", "15,000"}}));
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Columns/Rank"), "RANK");
    for (const char* column : {"Rank", "Player", "Score"}) {
        const std::vector<float> lefts = ColumnLefts(*service, column);
        ASSERT_EQ(lefts.size(), 3u);
        // Exact equality is wanted here: the columns line up only if each row's box starts at the
        // same x as the first row's.
        EXPECT_TRUE(std::all_of(lefts.begin(), lefts.end(), [&](float x) { return x == lefts[0]; })) << column;
    }
    const std::vector<float> ranks = ColumnLefts(*service, "Rank"), players = ColumnLefts(*service, "Player"),
                             scores = ColumnLefts(*service, "Score");
    EXPECT_LT(ranks[0], players[0]);
    EXPECT_LT(players[0], scores[0]);
    const Canvas* canvas = Screen(*service)->GetComponent<Canvas>();
    EXPECT_GT(canvas->SortOrder(), 1000) << "drawn over the game";
    EXPECT_EQ(Child(Screen(*service), "Panel")->GetComponent<Image>()->Color().w, 1.0f) << "an opaque sheet";

    // Shown while the first board is still open, so the title and the note also prove that the old
    // contents were replaced.
    service->ShowLeaderboardUI("unregistered");
    EXPECT_EQ(TextOf(Screen(*service), "Panel/Bar/Title"), "unregistered") << "a board the catalogue lacks: its id";
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Note"), "No scores yet.");
}

TEST_F(GameServiceScreenTest, ThePlayerBelowTheTopRowsIsShownAfterAGap) {
    std::vector<std::pair<std::string, std::int64_t>> others;
    // Gives "a" 1000 points, "b" 999 and so on down to "l" with 989. The local player's 5 points
    // then rank 13th, and "j", at index 9, holds 991.
    for (int i = 0; i < 12; ++i) others.push_back({std::string(1, static_cast<char>('a' + i)), 1000 - i});
    Seed(others);
    auto service = SignedIn();
    ASSERT_EQ(Score(*service, 5), std::optional<bool>(true));
    service->ShowLeaderboardUI("board");
    const std::vector<Row> rows = Rows(*service);
    // Ten top rows, one gap row for ranks 11 and 12, and the player's own row make twelve. The gap
    // is at index 10, and the player follows with the true rank of 13, not the position in the
    // list.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[9], (Row{"10", "Name of j", "991"}));
    EXPECT_EQ(rows[10].player, "") << "the ranks left out";
    EXPECT_EQ(rows[11], (Row{"13", "Player", "5", true}));
}

TEST_F(GameServiceScreenTest, EveryBoardIsListedWithItsNameAndFirstRows) {
    Seed({{"a", 300}, {"b", 200}, {"c", 100}, {"d", 50}});
    Seed({{"a", 9}}, "other");
    auto service = SignedIn(Registered());
    // Called without a board, this shows an overview with a section for each. The first board has
    // four scores and is cut to three, and "other", which the catalogue lacks, appears under its
    // id. The local player has no score, so no own row is expected.
    service->ShowLeaderboardUI();
    EXPECT_EQ(TextOf(Screen(*service), "Panel/Bar/Title"), "Leaderboards");
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Board 0/Name"), "Best Score");
    EXPECT_EQ(Rows(*service, "Panel/List/Board 0").size(), 3u) << "the first three of each";
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Board 1/Name"), "other");
    EXPECT_EQ(Rows(*service, "Panel/List/Board 1"), (std::vector<Row>{{"1", "Name of a", "9"}}));
}

TEST_F(GameServiceScreenTest, TheAchievementsListEveryOneWithItsGoalAndWhetherAndWhenItWasUnlocked) {
    auto service = SignedIn(Registered());
    // Reported under the second id of the catalogue's first entry, it must unlock Item 0 rather
    // than add an item of its own. Only "collector" is added, after the two registered ones, which
    // gives the total of 3 in the subtitle.
    ASSERT_EQ(Progress(*service, "first.ios", 100.0), std::optional<bool>(true));
    ASSERT_EQ(Progress(*service, "collector", 42.5), std::optional<bool>(true));
    service->ShowAchievementsUI();
    GameObject* screen = Screen(*service);
    EXPECT_EQ(TextOf(screen, "Panel/Bar/Title"), "Achievements");
    EXPECT_EQ(TextOf(screen, "Panel/Bar/Subtitle"), "1 of 3 unlocked");

    EXPECT_EQ(TextOf(screen, "Panel/List/Item 0/Name"), "Warming Up") << "unlocked under its other id";
    EXPECT_EQ(TextOf(screen, "Panel/List/Item 0/Goal"), "Score more than 200 in one run");
    EXPECT_EQ(TextOf(screen, "Panel/List/Item 0/Unlocked"), "Unlocked 1 Jan 2026");
    EXPECT_EQ(Child(screen, "Panel/List/Item 0/Bar"), nullptr);

    EXPECT_EQ(TextOf(screen, "Panel/List/Item 1/Name"), "On a Roll") << "listed though never reported";
    EXPECT_EQ(TextOf(screen, "Panel/List/Item 1/Percent"), "0%");
    EXPECT_EQ(Child(screen, "Panel/List/Item 1/Unlocked"), nullptr);
    EXPECT_EQ(Child(screen, "Panel/List/Item 1/Bar/Fill"), nullptr) << "nothing of the bar filled";

    EXPECT_EQ(TextOf(screen, "Panel/List/Item 2/Name"), "collector") << "one the catalogue lacks: its id";
    EXPECT_EQ(TextOf(screen, "Panel/List/Item 2/Percent"), "42.5%");
    const auto* fill = Child(screen, "Panel/List/Item 2/Bar/Fill")->GetComponent<RectTransform>();
    // The fill is sized by its anchor, as a share of the bar: 42.5 percent becomes 0.425. At 0
    // percent there is no fill object at all, and an unlocked item has a date instead of a bar.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.425f) << "the bar filled as far as the progress";
    EXPECT_EQ(Child(screen, "Panel/List/Item 3"), nullptr);

    service->ShowLeaderboardUI();
    // The root is fetched again rather than taken from the earlier pointer, since showing another
    // screen replaces the one it belonged to.
    EXPECT_EQ(TextOf(Screen(*service), "Panel/Bar/Title"), "Leaderboards") << "showing again replaces the screen";
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Note"), "No scores yet.");
}

TEST_F(GameServiceScreenTest, SignedOutTheScreenAsksToSignIn) {
    // Made without a call to Authenticate, so the screen opens in the signed-out state and shows a
    // note in place of the list.
    auto service = Make();
    service->ShowAchievementsUI();
    EXPECT_EQ(TextOf(Screen(*service), "Panel/List/Note"), "Sign in to see the achievements.");
}

TEST_F(GameServiceScreenTest, TheScreenClosesByItsButtonTheBackKeyOrATapOutsideButNotATapOnThePanel) {
    auto service = SignedIn();
    ASSERT_EQ(Score(*service, 10), std::optional<bool>(true));
    struct Case {
        const char* what;
        // A plain function pointer, which only lambdas without captures convert to. The fixture
        // and the current screen are therefore handed in as arguments.
        void (*close)(GameServiceScreenTest& test, GameObject* screen);
    };
    const Case cases[] = {
        {"close button", [](GameServiceScreenTest& t, GameObject* s) { t.Tap(s, "Panel/Bar/Close"); }},
        {"back key", [](GameServiceScreenTest& t, GameObject*) { t.Key(KeyCode::Escape); }},
        {"tap outside the panel",
         [](GameServiceScreenTest& t, GameObject*) {
             // The point must lie outside the panel as it is laid out. If the panel grew to cover
             // it, the tap would count as one on the panel and the screen would stay open.
             t.TapAt({270.0f, 10.0f});
         }},
    };
    for (const Case& c : cases) {
        // Each way of closing gets a newly shown screen, and its root is fetched anew. The taps on
        // the title and on a row come first, so a panel that let them through would already fail
        // there, before the closing step.
        service->ShowLeaderboardUI("board");
        GameObject* screen = Screen(*service);
        ASSERT_NE(screen, nullptr) << c.what;
        Tap(screen, "Panel/Bar/Title");
        Tap(screen, "Panel/List/Row 0");
        ASSERT_TRUE(service->Overlay().IsShowing()) << c.what << ": a tap on the panel keeps it open";
        c.close(*this, screen);
        EXPECT_FALSE(service->Overlay().IsShowing()) << c.what;
        Frames(1);
    }
}

}  // namespace
