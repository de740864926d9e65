/*
 * Plays the part of an online game service on top of a store in a local folder: sign-in, scores,
 * achievements and the screens that list them. Sign-in, reports and score queries are queued in
 * later_ and answered in a later frame, after the configured latency. Each report or query
 * remembers whether the player was signed in when it was asked and touches the store only when its
 * turn comes. The screens work differently: they read the store at once and hand finished rows to
 * overlay_. Stop drops the answers still queued and closes the screen.
 */
#include "platform/backend/simulated/LocalGameService.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/app/Log.h"
#include "platform/core/Clock.h"

namespace Nuvra::Platform::Services {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// The service's screen of all boards shows this many rows of each.
constexpr std::size_t kRowsPerBoardInList = 3;
// With a gap line and the player's own row added below, ten makes twelve, exactly the overlay's
// MaxRows. A larger number could push the player's own row into the "More" line.
constexpr std::size_t kRowsOfOneBoard = 10;

// "2026-01-31T08:05:09Z" -> "31 Jan 2026", the day as the service's list shows it.
std::string ShortDate(const std::string& utc) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Text without this shape is shown as it is. The length test must come first, as it makes
    // positions 4 and 7 valid to read.
    if (utc.size() < 10 || utc[4] != '-' || utc[7] != '-') return utc;
    const int month = std::atoi(utc.substr(5, 2).c_str());
    const int day = std::atoi(utc.substr(8, 2).c_str());
    // Text that is not a number reads as 0 and ends up here too. The month has to be within 1 to
    // 12 because it indexes the table of names.
    if (month < 1 || month > 12 || day < 1) return utc;
    return std::to_string(day) + " " + kMonths[month - 1] + " " + utc.substr(0, 4);
}

}  // namespace

// The two clocks are separate: `clock` only times the delayed answers, while `wallClock` dates
// what is stored and bounds the time spans of queries.
LocalGameService::LocalGameService(GameServiceWorld world, const std::filesystem::path& dataFolder,
                                   DeferredCalls::Clock clock, WallClock wallClock)
    : world_(std::move(world)),
      store_(std::make_unique<LocalGameStore>(dataFolder, LocalGameStore::Mode::ReadWrite)),
      wallClock_(std::move(wallClock)),
      later_(std::move(clock)) {
    // A store set aside is not a failure by itself. The service goes on with the fresh one unless
    // the next check finds that unusable as well.
    if (!store_->SetAside().empty()) {
        Log::Warning("game service: " + store_->File().string() + " is damaged (" + store_->Damage() + "); kept it as " +
                     store_->SetAside().string() + " and started a fresh store, which the next report of the best fills");
    }
    if (!store_->Usable()) {
        Log::Error("game service: " + store_->Error() + "; the file is left as it is and every request fails");
    }
}

// Queued answers capture this object. Destroying later_ cancels them, so they do not run on a
// service that is gone.
LocalGameService::~LocalGameService() = default;

void LocalGameService::Activate() { active_ = true; }

void LocalGameService::Authenticate(std::function<void(bool success)> done) {
    const bool usable = store_->Usable();
    // In this mode `done` is dropped without a call, so the game waits as it would for a silent
    // server. An unusable store is still answered, with a failure.
    if (usable && world_.SignIn == GameServiceWorld::Authentication::NeverAnswers) return;
    const bool success = usable && world_.SignIn == GameServiceWorld::Authentication::Succeeds;
    later_.After(world_.Latency, [this, success, done = std::move(done)] {
        // The state changes when the answer arrives, not when it was asked for, and before `done`
        // runs, so the callback already sees the new LocalUserId(). A failed attempt also ends an
        // earlier sign-in.
        authenticated_ = success;
        // Failing to store the player's name is only logged; the sign-in still counts as
        // successful.
        if (success && !store_->RecordPlayer(world_.PlayerId, world_.PlayerName)) {
            Log::Warning("game service: " + store_->Error());
        }
        if (done) done(success);
    });
}

// Reports and queries already queued keep the sign-in state they were asked with and still go
// through.
void LocalGameService::SignOut() { authenticated_ = false; }

std::string LocalGameService::LocalUserId() const { return authenticated_ ? world_.PlayerId : std::string(); }

void LocalGameService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool)> done) {
    // Taken now, not when the answer is due: a report made before sign-in has finished fails even
    // if the sign-in is answered first.
    const bool signedIn = authenticated_;
    later_.After(world_.Latency, [this, signedIn, score, leaderboardId, done = std::move(done)] {
        // Signed out or without a board id, nothing is written, but the caller still gets its
        // answer, false. The score is dated when it is written, after the latency.
        const bool ok = signedIn && !leaderboardId.empty() &&
                        Written(store_->ReportScore(leaderboardId, world_.PlayerId, score, NowUtc()));
        if (done) done(ok);
    });
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent,
                                      std::function<void(bool)> done) {
    const bool signedIn = authenticated_;
    later_.After(world_.Latency, [this, signedIn, achievementId, percent, done = std::move(done)] {
        // The percentage goes to the store as given; the overlay does its own clamping when it
        // draws.
        const bool ok = signedIn && !achievementId.empty() &&
                        Written(store_->ReportProgress(achievementId, world_.PlayerId, percent, NowUtc()));
        if (done) done(ok);
    });
}

void LocalGameService::LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                  std::function<void(bool success, const std::vector<LeaderboardScore>&)> done) {
    const bool signedIn = authenticated_;
    later_.After(world_.Latency, [this, signedIn, leaderboardId, query, done = std::move(done)] {
        std::optional<std::vector<LeaderboardScore>> rows;
        // Query subtracts 1 from the unsigned row count, so zero or less must not reach it. Such a
        // request is answered as failed.
        if (signedIn && query.RowCount >= 1) rows = Query(leaderboardId, query, world_.PlayerId);
        // No value means failure; a selection that holds no rows is still a success.
        if (done) done(rows.has_value(), rows ? *rows : std::vector<LeaderboardScore>());
    });
}

// Filters the stored scores, then cuts a window of RowCount rows from what is left. Ranks come
// from position alone, so they are only right while the store returns its scores best first.
std::optional<std::vector<LeaderboardScore>> LocalGameService::Query(const std::string& leaderboardId,
                                                                     const ScoreQuery& query,
                                                                     const std::string& playerId) {
    const auto stored = store_->Scores(leaderboardId);
    if (!stored) return std::nullopt;

    std::string since;  // the earliest UTC text the span keeps; empty keeps all
    const std::int64_t now = NowUtc();
    // A week is the last 7 * 24 hours to the second, not a calendar week.
    if (query.TimeSpan == ScoreQuery::Span::Week) since = UtcText(now - 7 * kSecondsPerDay);
    // Taking off the seconds since midnight UTC gives the start of the day: 100000 - 13600 =
    // 86400.
    if (query.TimeSpan == ScoreQuery::Span::Today) since = UtcText(now - now % kSecondsPerDay);

    std::vector<LeaderboardScore> selection;
    std::optional<std::size_t> own;
    for (const StoredScore& score : *stored) {
        // Comparing text works as comparing time only while both are UTC texts of the same
        // fixed-width form, year first.
        if (!since.empty() && score.Achieved < since) continue;
        if (query.Players == ScoreQuery::Collection::Social && score.PlayerId != playerId) continue;
        // Taken before the push, so it is the index this score is about to get. Ranks likewise
        // count only the scores kept: third overall can be first today.
        if (score.PlayerId == playerId) own = selection.size();
        selection.push_back(
            {score.PlayerId, score.Value, FormatScore(score.Value), static_cast<int>(selection.size()) + 1});
    }

    const auto count = static_cast<std::size_t>(query.RowCount);
    std::size_t first = 0;
    // A player without a score in the selection gets the window from the top instead.
    if (query.From == ScoreQuery::Start::PlayerCentered && own) {
        // For ten rows this is 4, so index 7 starts the window at 3. Of 20 scores with the player
        // at index 18 the start would be 14, and the limit below brings it back to 10. The test on
        // the next line keeps the unsigned subtraction from wrapping.
        const std::size_t before = (count - 1) / 2;
        first = *own > before ? *own - before : 0;
        // Near the bottom the window slides up, so it stays full.
        if (selection.size() >= count) first = std::min(first, selection.size() - count);
    }
    const std::size_t last = std::min(selection.size(), first + count);
    return std::vector<LeaderboardScore>(selection.begin() + static_cast<std::ptrdiff_t>(first),
                                         selection.begin() + static_cast<std::ptrdiff_t>(last));
}

std::string LocalGameService::BoardName(const std::string& leaderboardId) const {
    const RegisteredLeaderboard* registered = world_.Catalogue.FindLeaderboard(leaderboardId);
    return registered != nullptr ? registered->Name : leaderboardId;
}

// Takes the top rows and, if the player is not among them, adds the player's own row underneath
// with its true rank.
GameServiceOverlay::Board LocalGameService::BoardView(const std::string& leaderboardId, std::size_t topRows) {
    GameServiceOverlay::Board board;
    board.Name = BoardName(leaderboardId);
    const auto stored = store_->Scores(leaderboardId);
    if (!stored) {
        board.Note = "The scores cannot be read.";
        return board;
    }
    // Set in advance for every readable board; the overlay shows it only when no rows follow.
    board.Note = "No scores yet.";
    auto row = [&](std::size_t index) {
        const StoredScore& score = (*stored)[index];
        return GameServiceOverlay::Row{std::to_string(index + 1), score.PlayerName, FormatScore(score.Value),
                                       score.PlayerId == world_.PlayerId, false};
    };
    bool ownShown = false;
    for (std::size_t i = 0; i < std::min(topRows, stored->size()); ++i) {
        board.Rows.push_back(row(i));
        ownShown = ownShown || board.Rows.back().Own;
    }
    if (!ownShown) {
        for (std::size_t i = topRows; i < stored->size(); ++i) {
            if ((*stored)[i].PlayerId != world_.PlayerId) continue;
            // The gap appears only if ranks are really skipped. With three top rows, a player in
            // 4th place follows directly, while one in 9th comes after a gap.
            if (i > topRows) board.Rows.push_back({{}, {}, {}, false, true});
            board.Rows.push_back(row(i));
        }
    }
    return board;
}

void LocalGameService::ShowLeaderboardUI() {
    // Being signed out is reported first, even when the store is unusable too. The same test
    // guards all three screens.
    if (!authenticated_ || !store_->Usable()) {
        overlay_.ShowMessage("Leaderboards",
                             authenticated_ ? "The service cannot be reached." : "Sign in to see the leaderboards.");
        return;
    }
    const auto boards = store_->Leaderboards();
    if (!boards) {
        overlay_.ShowMessage("Leaderboards", "The leaderboards cannot be read.");
        return;
    }
    std::vector<GameServiceOverlay::Board> views;
    for (const std::string& board : *boards) views.push_back(BoardView(board, kRowsPerBoardInList));
    overlay_.ShowLeaderboards("Leaderboards", views);
}

void LocalGameService::ShowLeaderboardUI(const std::string& leaderboardId) {
    if (!authenticated_ || !store_->Usable()) {
        overlay_.ShowMessage(BoardName(leaderboardId),
                             authenticated_ ? "The service cannot be reached." : "Sign in to see the leaderboard.");
        return;
    }
    overlay_.ShowLeaderboard(BoardView(leaderboardId, kRowsOfOneBoard));
}

void LocalGameService::ShowAchievementsUI() {
    if (!authenticated_ || !store_->Usable()) {
        overlay_.ShowMessage("Achievements",
                             authenticated_ ? "The service cannot be reached." : "Sign in to see the achievements.");
        return;
    }
    const auto stored = store_->Achievements(world_.PlayerId);
    if (!stored) {
        overlay_.ShowMessage("Achievements", "The achievements cannot be read.");
        return;
    }
    // Every registered achievement, reached or not, in the catalogue's order; then any the
    // store holds that the catalogue does not name, under their ids.
    std::vector<GameServiceOverlay::Achievement> list;
    // Marks the stored entries claimed by a registered achievement, so the second pass adds only
    // the rest.
    std::vector<bool> listed(stored->size(), false);
    for (const RegisteredAchievement& registered : world_.Catalogue.Achievements) {
        GameServiceOverlay::Achievement item{registered.Name, registered.Goal, 0.0, {}};
        std::string unlocked;  // the earliest, should two of its ids hold one
        // There is no early exit, because one achievement may have several ids, each with its own
        // stored entry. They merge into one item with the highest progress and the earliest
        // unlock: 40 and 100 percent show as 100.
        for (std::size_t i = 0; i < stored->size(); ++i) {
            const StoredAchievement& a = (*stored)[i];
            const auto& ids = registered.Ids;
            if (std::find(ids.begin(), ids.end(), a.AchievementId) == ids.end()) continue;
            listed[i] = true;
            item.Progress = std::max(item.Progress, a.Progress);
            if (!a.Unlocked.empty() && (unlocked.empty() || a.Unlocked < unlocked)) unlocked = a.Unlocked;
        }
        if (!unlocked.empty()) item.UnlockedOn = ShortDate(unlocked);
        list.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < stored->size(); ++i) {
        if (listed[i]) continue;
        const StoredAchievement& a = (*stored)[i];
        // Nothing but the id is known of these, so it serves as the name and the goal stays empty.
        list.push_back({a.AchievementId, {}, a.Progress, a.Unlocked.empty() ? std::string() : ShortDate(a.Unlocked)});
    }
    overlay_.ShowAchievements("Achievements", list);
}

// Cancelled requests get no answer at all, not even a failure. Sign-in state and stored data stay
// as they are, and requests made afterwards work again.
void LocalGameService::Stop() {
    later_.Cancel();
    overlay_.Close();
}

// Passes the result through so it can wrap a store call inside a condition, logging a failure on
// the way.
bool LocalGameService::Written(bool written) const {
    // An unusable store was reported when the service was made; this is a write that failed later.
    if (!written && store_->Usable()) Log::Warning("game service: " + store_->Error());
    return written;
}

std::int64_t LocalGameService::NowUtc() const {
    if (wallClock_) return wallClock_();
    return Clock::UnixNow();
}

}  // namespace Nuvra::Platform::Services
