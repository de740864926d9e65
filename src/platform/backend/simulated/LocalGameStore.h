#pragma once
// The local game service's records: every player's best score per
// leaderboard and achievement progress with the unlock time, kept in
// `gameservice.sqlite` in the data folder.
//
// A file SQLite reports as damaged (cut off, broken index, not a database) is
// renamed by a writer to gameservice.sqlite.damaged (then .damaged.2, ...) and a
// fresh store takes its place; the game's next report of its best fills it again.
// A file that cannot be used otherwise (a reader's damaged file, no permission,
// a lock, not a regular file) is never written to: the store is then unusable,
// says why in Error(), and every call fails.
// Not thread-safe; the service uses it from the main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct sqlite3;

namespace Nuvra::Platform::Services {

/// "12,345", "-1,000": a score as the game services show it.
std::string FormatScore(std::int64_t value);
/// "2026-01-31T08:05:09Z" for seconds since the Unix epoch.
std::string UtcText(std::int64_t secondsSinceEpoch);

struct StoredScore {
    std::string PlayerId;
    std::string PlayerName;
    std::int64_t Value = 0;
    /// UTC time the best was set.
    std::string Achieved;
};

struct StoredAchievement {
    std::string PlayerId;
    std::string AchievementId;
    double Progress = 0.0;
    /// UTC time progress first reached 100; empty while locked.
    std::string Unlocked;
};

class LocalGameStore {
public:
    static constexpr const char* FileName = "gameservice.sqlite";

    enum class Mode {
        /// Creates the folder, the file and the tables when missing.
        ReadWrite,
        /// Creates and changes nothing; a missing file is an error.
        ReadOnly,
    };

    LocalGameStore(const std::filesystem::path& folder, Mode mode);
    ~LocalGameStore();
    LocalGameStore(const LocalGameStore&) = delete;
    LocalGameStore& operator=(const LocalGameStore&) = delete;

    bool Usable() const { return db_ != nullptr; }
    /// Why the store is unusable, or why the last call failed.
    const std::string& Error() const { return error_; }
    const std::filesystem::path& File() const { return file_; }
    /// Where a damaged file was moved before the fresh one was made; empty when none was.
    const std::filesystem::path& SetAside() const { return setAside_; }
    /// What was wrong with the file set aside.
    const std::string& Damage() const { return damage_; }

    /// Keeps the name shown for `playerId`.
    bool RecordPlayer(const std::string& playerId, const std::string& name);
    /// Keeps `value` when it beats the player's best on the board.
    bool ReportScore(const std::string& leaderboardId, const std::string& playerId, std::int64_t value,
                     std::int64_t nowUtc);
    /// Keeps the highest progress (clamped to 0..100); the unlock time is set once, when 100 is first reached.
    bool ReportProgress(const std::string& achievementId, const std::string& playerId, double percent,
                        std::int64_t nowUtc);

    /// The board best first (ties: the earlier best first); nullopt on failure.
    std::optional<std::vector<StoredScore>> Scores(const std::string& leaderboardId);
    /// Every board with at least one score, by id.
    std::optional<std::vector<std::string>> Leaderboards();
    /// One player's achievements by id, or everyone's (empty id) by player and id.
    std::optional<std::vector<StoredAchievement>> Achievements(const std::string& playerId);

private:
    /// Opens and checks the file; the problem found, empty when the store is ready.
    std::string Open(Mode mode, bool exists);
    bool HasTables();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::string error_;
    bool empty_ = false;  // read-only and the tables are not made yet
    bool damaged_ = false;  // the last Open found the file damaged
    std::filesystem::path setAside_;
    std::string damage_;
};

/// Prints the local game service's leaderboards and achievements in `dataFolder` as
/// JSON, reading the file without creating or changing anything. False with `error`
/// set when there is no such file or it cannot be read.
bool DumpLocalGameService(const std::filesystem::path& dataFolder, std::ostream& out, std::string& error);

}  // namespace Nuvra::Platform::Services
