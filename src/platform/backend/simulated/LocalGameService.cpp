#include "platform/backend/simulated/LocalGameService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/app/Log.h"
#include "platform/core/Clock.h"

namespace Nuvra::Platform::Services {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// The service's screen of all boards shows this many rows of each.
constexpr std::size_t kRowsPerBoardInList = 3;
constexpr std::size_t kRowsOfOneBoard = 10;

std::string ProgressText(double percent) {
    char text[32];
    if (percent == std::floor(percent)) {
        std::snprintf(text, sizeof text, "%.0f%%", percent);
    } else {
        std::snprintf(text, sizeof text, "%.1f%%", percent);
    }
    return text;
}

// "2026-01-31T08:05:09Z" -> "2026-01-31 08:05 UTC".
std::string ShortUtc(const std::string& utc) {
    if (utc.size() < 16) return utc;
    return utc.substr(0, 10) + " " + utc.substr(11, 5) + " UTC";
}

}  // namespace

LocalGameService::LocalGameService(GameServiceWorld world, const std::filesystem::path& dataFolder,
                                   DeferredCalls::Clock clock, WallClock wallClock)
    : world_(std::move(world)),
      store_(std::make_unique<LocalGameStore>(dataFolder, LocalGameStore::Mode::ReadWrite)),
      wallClock_(std::move(wallClock)),
      later_(std::move(clock)) {
    if (!store_->SetAside().empty()) {
        Log::Warning("game service: " + store_->File().string() + " is damaged (" + store_->Damage() + "); kept it as " +
                     store_->SetAside().string() + " and started a fresh store, which the next report of the best fills");
    }
    if (!store_->Usable()) {
        Log::Error("game service: " + store_->Error() + "; the file is left as it is and every request fails");
    }
}

LocalGameService::~LocalGameService() = default;

void LocalGameService::Activate() { active_ = true; }

void LocalGameService::Authenticate(std::function<void(bool success)> done) {
    const bool usable = store_->Usable();
    if (usable && world_.SignIn == GameServiceWorld::Authentication::NeverAnswers) return;
    const bool success = usable && world_.SignIn == GameServiceWorld::Authentication::Succeeds;
    later_.After(world_.Latency, [this, success, done = std::move(done)] {
        authenticated_ = success;
        if (success && !store_->RecordPlayer(world_.PlayerId, world_.PlayerName)) {
            Log::Warning("game service: " + store_->Error());
        }
        if (done) done(success);
    });
}

void LocalGameService::SignOut() { authenticated_ = false; }

std::string LocalGameService::LocalUserId() const { return authenticated_ ? world_.PlayerId : std::string(); }

void LocalGameService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool)> done) {
    const bool signedIn = authenticated_;
    later_.After(world_.Latency, [this, signedIn, score, leaderboardId, done = std::move(done)] {
        const bool ok = signedIn && !leaderboardId.empty() &&
                        Written(store_->ReportScore(leaderboardId, world_.PlayerId, score, NowUtc()));
        if (done) done(ok);
    });
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent,
                                      std::function<void(bool)> done) {
    const bool signedIn = authenticated_;
    later_.After(world_.Latency, [this, signedIn, achievementId, percent, done = std::move(done)] {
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
        if (signedIn && query.RowCount >= 1) rows = Query(leaderboardId, query, world_.PlayerId);
        if (done) done(rows.has_value(), rows ? *rows : std::vector<LeaderboardScore>());
    });
}

std::optional<std::vector<LeaderboardScore>> LocalGameService::Query(const std::string& leaderboardId,
                                                                     const ScoreQuery& query,
                                                                     const std::string& playerId) {
    const auto stored = store_->Scores(leaderboardId);
    if (!stored) return std::nullopt;

    std::string since;  // the earliest UTC text the span keeps; empty keeps all
    const std::int64_t now = NowUtc();
    if (query.TimeSpan == ScoreQuery::Span::Week) since = UtcText(now - 7 * kSecondsPerDay);
    if (query.TimeSpan == ScoreQuery::Span::Today) since = UtcText(now - now % kSecondsPerDay);

    std::vector<LeaderboardScore> selection;
    std::optional<std::size_t> own;
    for (const StoredScore& score : *stored) {
        if (!since.empty() && score.Achieved < since) continue;
        if (query.Players == ScoreQuery::Collection::Social && score.PlayerId != playerId) continue;
        if (score.PlayerId == playerId) own = selection.size();
        selection.push_back(
            {score.PlayerId, score.Value, FormatScore(score.Value), static_cast<int>(selection.size()) + 1});
    }

    const auto count = static_cast<std::size_t>(query.RowCount);
    std::size_t first = 0;
    if (query.From == ScoreQuery::Start::PlayerCentered && own) {
        const std::size_t before = (count - 1) / 2;
        first = *own > before ? *own - before : 0;
        // Near the bottom the window slides up, so it stays full.
        if (selection.size() >= count) first = std::min(first, selection.size() - count);
    }
    const std::size_t last = std::min(selection.size(), first + count);
    return std::vector<LeaderboardScore>(selection.begin() + static_cast<std::ptrdiff_t>(first),
                                         selection.begin() + static_cast<std::ptrdiff_t>(last));
}

std::vector<GameServiceOverlay::Line> LocalGameService::BoardLines(const std::string& leaderboardId,
                                                                   std::size_t topRows) {
    std::vector<GameServiceOverlay::Line> lines;
    const auto stored = store_->Scores(leaderboardId);
    if (!stored) return {{"The scores cannot be read.", false}};
    if (stored->empty()) return {{"No scores yet.", false}};
    auto row = [&](std::size_t index) {
        const StoredScore& score = (*stored)[index];
        const bool own = score.PlayerId == world_.PlayerId;
        // Appended piece by piece: GCC 12 warns falsely on a chain of + here.
        std::string text = "#";
        text.append(std::to_string(index + 1)).append("   ").append(score.PlayerName).append("   ");
        text.append(FormatScore(score.Value));
        if (own) text.append("   (you)");
        return GameServiceOverlay::Line{std::move(text), own};
    };
    bool ownShown = false;
    for (std::size_t i = 0; i < std::min(topRows, stored->size()); ++i) {
        lines.push_back(row(i));
        ownShown = ownShown || lines.back().Highlighted;
    }
    if (!ownShown) {
        for (std::size_t i = topRows; i < stored->size(); ++i) {
            if ((*stored)[i].PlayerId != world_.PlayerId) continue;
            if (i > topRows) lines.push_back({"...", false});
            lines.push_back(row(i));
        }
    }
    return lines;
}

void LocalGameService::ShowLeaderboardUI() {
    if (!authenticated_ || !store_->Usable()) {
        overlay_.Show(
            "Leaderboards",
            {{authenticated_ ? "The service cannot be reached." : "Sign in to see the leaderboards.", false}});
        return;
    }
    std::vector<GameServiceOverlay::Line> lines;
    const auto boards = store_->Leaderboards();
    if (!boards) {
        lines.push_back({"The leaderboards cannot be read.", false});
    } else if (boards->empty()) {
        lines.push_back({"No scores yet.", false});
    }
    for (const std::string& board : boards.value_or(std::vector<std::string>())) {
        lines.push_back({board, false});
        for (GameServiceOverlay::Line& line : BoardLines(board, kRowsPerBoardInList)) {
            lines.push_back({"   " + line.Text, line.Highlighted});
        }
    }
    overlay_.Show("Leaderboards", lines);
}

void LocalGameService::ShowLeaderboardUI(const std::string& leaderboardId) {
    if (!authenticated_ || !store_->Usable()) {
        overlay_.Show(leaderboardId,
                      {{authenticated_ ? "The service cannot be reached." : "Sign in to see the leaderboard.", false}});
        return;
    }
    overlay_.Show(leaderboardId, BoardLines(leaderboardId, kRowsOfOneBoard));
}

void LocalGameService::ShowAchievementsUI() {
    if (!authenticated_ || !store_->Usable()) {
        overlay_.Show(
            "Achievements",
            {{authenticated_ ? "The service cannot be reached." : "Sign in to see the achievements.", false}});
        return;
    }
    std::vector<GameServiceOverlay::Line> lines;
    const auto achievements = store_->Achievements(world_.PlayerId);
    if (!achievements) {
        lines.push_back({"The achievements cannot be read.", false});
    } else if (achievements->empty()) {
        lines.push_back({"No achievements yet.", false});
    }
    for (const StoredAchievement& a : achievements.value_or(std::vector<StoredAchievement>())) {
        const bool unlocked = !a.Unlocked.empty();
        lines.push_back(
            {a.AchievementId + "   " + (unlocked ? "unlocked " + ShortUtc(a.Unlocked) : ProgressText(a.Progress)),
             unlocked});
    }
    overlay_.Show("Achievements", lines);
}

void LocalGameService::Stop() {
    later_.Cancel();
    overlay_.Close();
}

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
