/*
 * Keeps best scores, player names and achievement progress in one SQLite file and prints them as
 * JSON. Constructing the store opens the file, checks its pages and, for a writer, makes the
 * tables; a damaged file is moved aside and the open is run once more. The connection is kept only
 * when all of this succeeds, so a record or query call tests it first and fails when it is null.
 * Writes are single upserts that leave the merging to SQL; reads copy rows out and answer only
 * when the statement ran to its end.
 */
#include "platform/backend/simulated/LocalGameStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/storage/StoreFiles.h"

namespace Nuvra::Platform::Services {

namespace {

// Ties a statement to its scope, so the early returns below also release it, and with it the lock
// an unfinished SELECT holds.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Null on failure; the reason then stays on the connection, where Message() reads it. The -1 makes
// SQLite read the text up to its terminating zero.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since a bound string may be a temporary, as from
// UtcText, that ends before the statement does. An empty string is bound as empty text, not NULL;
// Achievements() relies on that in its comparison with ''. Parameter indexes start at 1, column
// indexes at 0.
bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// The text must be fetched before its byte count, because fetching may convert the value and so
// change the length. SQLite's pointer holds only until the next step, hence the copy. NULL reads
// as an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The connection is null when SQLite could not allocate one. Take the text before another call on
// the connection replaces it, and before closing.
std::string Message(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// The error_code overload keeps a failing lookup from throwing; it counts as not there.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// What an open finds: a damaged file (SQLite says corrupt or not a database, or the check
// lists faults) is set aside by a writer; anything else that fails (busy, no permission, I/O)
// leaves the file alone.
struct Checkup {
    bool damaged = false;
    std::string problem;  // empty when the file is sound
};

Checkup Failed(sqlite3* db, int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return {primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB, Message(db)};
}

// quick_check reads every page: a cut-off file, a foreign file or a broken
// index shows up here before anything is read or written.
Checkup Examine(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA quick_check");
    if (!check) return Failed(db, sqlite3_extended_errcode(db));
    std::string findings;
    int step = SQLITE_ROW;
    // A sound file yields the single row "ok"; otherwise the rows describe faults, joined here
    // with "; ".
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        const std::string line = ColumnText(check.get(), 0);
        if (line == "ok") continue;
        if (!findings.empty()) findings += "; ";
        findings += line;
    }
    // The loop also ends on an error, such as a lock. Failed() sorts it by code, so a file that is
    // merely busy is not taken for a damaged one.
    if (step != SQLITE_DONE) return Failed(db, sqlite3_extended_errcode(db));
    // Listed faults mean damage even though SQLite returned no error code.
    return {!findings.empty(), findings};
}

// Length of the well-formed UTF-8 sequence at `text[i]`, 0 when there is none.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Only the second byte has a narrower range after some leads: E0 and F0 raise the lower bound
    // to refuse overlong forms, and F4 lowers the upper one to stay within U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A stray continuation byte, C0 and C1 (overlong forms only) and F5 upwards cannot start a
        // character.
        return 0;
    }
    // Must come before the reads below, which would otherwise run past a character cut off at the
    // end.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// Another program may have written any bytes into a text column, and JSON holds only UTF-8:
// a byte that is not part of a well-formed character is shown as the text \xNN.
std::string PrintableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8Length(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Only one byte is consumed, and the next is judged afresh: the bytes C3 28 come out as
        // \xC3 followed by "(".
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

// Run at every writable open, so each statement must tolerate an existing table. The primary keys
// are also the conflict targets of the upserts below, which would not compile without them. A NULL
// `unlocked` means not yet reached.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
    " achieved TEXT NOT NULL, PRIMARY KEY(leaderboard, player));"
    "CREATE TABLE IF NOT EXISTS achievements(achievement TEXT NOT NULL, player TEXT NOT NULL,"
    " progress REAL NOT NULL, unlocked TEXT, PRIMARY KEY(achievement, player));";

}  // namespace

std::string FormatScore(std::int64_t value) {
    // Through the unsigned magnitude, so the lowest value has a positive counterpart.
    const bool negative = value < 0;
    // Unsigned subtraction wraps: -1000 converts to 2^64 - 1000, and 0 minus that is 1000.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 12345, at i = 2 three are
        // left, giving 12,345. The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// With four-digit years the text has a fixed width, so sorting it as text sorts by time, which
// Scores() uses for ties. Empty when the year does not fit the calendar structure.
std::string UtcText(std::int64_t secondsSinceEpoch) {
    const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr) return {};
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

LocalGameStore::LocalGameStore(const std::filesystem::path& folder, Mode mode) : file_(folder / FileName) {
    const bool exists = Exists(file_);
    // A reader stops here, before anything could be created.
    if (mode == Mode::ReadOnly && !exists) {
        error_ = "no local game service data in " + folder.string();
        return;
    }
    // Tested before the open, so a folder or other special entry under this name is neither opened
    // nor moved aside.
    if (IsThereButNotARegularFile(file_)) {
        error_ = "cannot use " + file_.string() + ": not a regular file";
        return;
    }
    if (mode == Mode::ReadWrite) {
        std::error_code ec;
        // A folder that already exists is no error.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error_ = "cannot create folder " + folder.string() + ": " + ec.message();
            return;
        }
    }
    std::string problem = Open(mode, exists);
    // Only damage leads to a move; a lock or a refused permission leaves damaged_ false and ends
    // in the error below.
    if (!problem.empty() && damaged_ && mode == Mode::ReadWrite) {
        // Every later score would be lost on a file that cannot be written: it goes aside for a fresh one.
        setAside_ = SetDamagedFileAside(file_);
        // An empty path means the move failed. A second open would then meet the same damaged
        // file.
        if (setAside_.empty()) {
            error_ = "cannot use " + file_.string() + ": " + problem + "; it is damaged and cannot be moved aside";
            return;
        }
        // Saved first, because the next line overwrites `problem`. The file is gone from its place
        // by now, so the second open may create one.
        damage_ = problem;
        problem = Open(mode, false);
    }
    if (!problem.empty()) error_ = "cannot use " + file_.string() + ": " + problem;
}

std::string LocalGameStore::Open(Mode mode, bool exists) {
    // Reset so that the retry after a move does not inherit the first attempt's verdict.
    damaged_ = false;
    // An existing file is only opened: SQLite must never start over on top of one it cannot read.
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    // SQLite usually hands back a connection even when opening fails; it supplies the message and
    // still has to be closed.
    const int opened = sqlite3_open_v2(file_.c_str(), &db, flags, nullptr);
    Checkup checkup = opened == SQLITE_OK ? Checkup{} : Failed(db, opened);
    if (checkup.problem.empty()) {
        // Waits up to 2000 ms for another connection's lock before giving up as busy. Set before
        // the check, which is the first to read the file.
        sqlite3_busy_timeout(db, 2000);
        checkup = Examine(db);
    }
    // The tables are made only after the check has passed, so nothing is written into a file found
    // damaged.
    if (checkup.problem.empty() && mode == Mode::ReadWrite &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        checkup = Failed(db, sqlite3_extended_errcode(db));
    }
    // The message was already copied into `checkup`, so closing cannot invalidate it. db_ stays
    // null, which is what makes the store unusable.
    if (!checkup.problem.empty()) {
        damaged_ = checkup.damaged;
        sqlite3_close_v2(db);
        return checkup.problem;
    }
    db_ = db;
    // A reader cannot make missing tables. The flag lets the queries answer with empty lists
    // instead of failing on an unknown table.
    empty_ = mode == Mode::ReadOnly && !HasTables();
    return {};
}

LocalGameStore::~LocalGameStore() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

// All three tables must be there; a file holding only one or two counts as empty.
bool LocalGameStore::HasTables() {
    Statement count = Prepare(db_,
                              "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                              " AND name IN ('players', 'scores', 'achievements')");
    return count && sqlite3_step(count.get()) == SQLITE_ROW && sqlite3_column_int(count.get(), 0) == 3;
}

bool LocalGameStore::RecordPlayer(const std::string& playerId, const std::string& name) {
    if (db_ == nullptr) return false;
    // `excluded` is the row the INSERT tried to add. Scores() joins the name when reading, so a
    // new name shows on older scores too.
    Statement upsert = Prepare(db_,
                               "INSERT INTO players(id, name) VALUES(?1, ?2)"
                               " ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    if (!upsert || !BindText(upsert.get(), 1, playerId) || !BindText(upsert.get(), 2, name) ||
        sqlite3_step(upsert.get()) != SQLITE_DONE) {
        error_ = "cannot record the player: " + Message(db_);
        return false;
    }
    return true;
}

bool LocalGameStore::ReportScore(const std::string& leaderboardId, const std::string& playerId, std::int64_t value,
                                 std::int64_t nowUtc) {
    if (db_ == nullptr) return false;
    // The comparison is strict, so equalling the best keeps its earlier time. With 500 stored, a
    // report of 400 changes nothing, yet the step still ends in SQLITE_DONE: true means the report
    // was handled, not that it set a best.
    Statement upsert = Prepare(db_,
                               "INSERT INTO scores(leaderboard, player, value, achieved) VALUES(?1, ?2, ?3, ?4)"
                               " ON CONFLICT(leaderboard, player) DO UPDATE"
                               " SET value = excluded.value, achieved = excluded.achieved"
                               " WHERE excluded.value > scores.value");
    if (!upsert || !BindText(upsert.get(), 1, leaderboardId) || !BindText(upsert.get(), 2, playerId) ||
        sqlite3_bind_int64(upsert.get(), 3, value) != SQLITE_OK || !BindText(upsert.get(), 4, UtcText(nowUtc)) ||
        sqlite3_step(upsert.get()) != SQLITE_DONE) {
        error_ = "cannot record the score: " + Message(db_);
        return false;
    }
    return true;
}

bool LocalGameStore::ReportProgress(const std::string& achievementId, const std::string& playerId, double percent,
                                    std::int64_t nowUtc) {
    if (db_ == nullptr) return false;
    // NaN would pass through the clamp, as its comparisons are all false, and SQLite stores NaN as
    // NULL, which the column forbids.
    if (std::isnan(percent)) {
        error_ = "achievement " + achievementId + ": progress is not a number";
        return false;
    }
    const double progress = std::clamp(percent, 0.0, 100.0);
    // The CASE yields NULL below 100, so coalesce takes the first time that arrives and keeps it.
    // Reports of 60, 100 and 40 leave progress at 60, 100 and 100, with `unlocked` set by the
    // second and untouched by the third.
    Statement upsert = Prepare(db_,
                               "INSERT INTO achievements(achievement, player, progress, unlocked)"
                               " VALUES(?1, ?2, ?3, CASE WHEN ?3 >= 100 THEN ?4 END)"
                               " ON CONFLICT(achievement, player) DO UPDATE"
                               " SET progress = max(progress, excluded.progress),"
                               " unlocked = coalesce(unlocked, excluded.unlocked)");
    if (!upsert || !BindText(upsert.get(), 1, achievementId) || !BindText(upsert.get(), 2, playerId) ||
        sqlite3_bind_double(upsert.get(), 3, progress) != SQLITE_OK || !BindText(upsert.get(), 4, UtcText(nowUtc)) ||
        sqlite3_step(upsert.get()) != SQLITE_DONE) {
        error_ = "cannot record the achievement: " + Message(db_);
        return false;
    }
    return true;
}

std::optional<std::vector<StoredScore>> LocalGameStore::Scores(const std::string& leaderboardId) {
    if (db_ == nullptr) return std::nullopt;
    std::vector<StoredScore> rows;
    if (empty_) return rows;
    // The LEFT JOIN keeps scores whose player has no recorded name and shows the id instead.
    // Ordering by player last makes the order of full ties repeatable.
    Statement select = Prepare(db_,
                               "SELECT s.player, coalesce(p.name, s.player), s.value, s.achieved FROM scores s"
                               " LEFT JOIN players p ON p.id = s.player WHERE s.leaderboard = ?1"
                               " ORDER BY s.value DESC, s.achieved ASC, s.player ASC");
    if (!select || !BindText(select.get(), 1, leaderboardId)) {
        error_ = "cannot read the scores: " + Message(db_);
        return std::nullopt;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        rows.push_back({ColumnText(select.get(), 0), ColumnText(select.get(), 1), sqlite3_column_int64(select.get(), 2),
                        ColumnText(select.get(), 3)});
    }
    // An error midway discards the rows read so far, so a caller cannot mistake part of a board
    // for all of it.
    if (step != SQLITE_DONE) {
        error_ = "cannot read the scores: " + Message(db_);
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<std::string>> LocalGameStore::Leaderboards() {
    if (db_ == nullptr) return std::nullopt;
    std::vector<std::string> boards;
    if (empty_) return boards;
    // Boards are known only through their scores; one without any does not appear.
    Statement select = Prepare(db_, "SELECT DISTINCT leaderboard FROM scores ORDER BY leaderboard");
    if (!select) {
        error_ = "cannot read the leaderboards: " + Message(db_);
        return std::nullopt;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) boards.push_back(ColumnText(select.get(), 0));
    if (step != SQLITE_DONE) {
        error_ = "cannot read the leaderboards: " + Message(db_);
        return std::nullopt;
    }
    return boards;
}

std::optional<std::vector<StoredAchievement>> LocalGameStore::Achievements(const std::string& playerId) {
    if (db_ == nullptr) return std::nullopt;
    std::vector<StoredAchievement> rows;
    if (empty_) return rows;
    // One statement serves both uses: an empty ?1 makes the first condition true for every row.
    // NULL unlock times become empty text, the mark of a locked achievement.
    Statement select = Prepare(db_,
                               "SELECT player, achievement, progress, coalesce(unlocked, '') FROM achievements"
                               " WHERE ?1 = '' OR player = ?1 ORDER BY player, achievement");
    if (!select || !BindText(select.get(), 1, playerId)) {
        error_ = "cannot read the achievements: " + Message(db_);
        return std::nullopt;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        rows.push_back({ColumnText(select.get(), 0), ColumnText(select.get(), 1),
                        sqlite3_column_double(select.get(), 2), ColumnText(select.get(), 3)});
    }
    if (step != SQLITE_DONE) {
        error_ = "cannot read the achievements: " + Message(db_);
        return std::nullopt;
    }
    return rows;
}

bool DumpLocalGameService(const std::filesystem::path& dataFolder, std::ostream& out, std::string& error) {
    LocalGameStore store(dataFolder, LocalGameStore::Mode::ReadOnly);
    if (!store.Usable()) {
        error = store.Error();
        return false;
    }
    // ordered_json keeps insertion order, so boards stay sorted by id. Starting from object()
    // prints {} when there are none, where a default value would print null.
    nlohmann::ordered_json boards = nlohmann::ordered_json::object();
    const auto ids = store.Leaderboards();
    if (!ids) {
        error = store.Error();
        return false;
    }
    for (const std::string& id : *ids) {
        const auto scores = store.Scores(id);
        if (!scores) {
            error = store.Error();
            return false;
        }
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        int rank = 0;
        for (const StoredScore& score : *scores) {
            // Ranks simply count up, so equal values get different ranks. Texts pass through
            // PrintableText because dump() throws on malformed UTF-8.
            rows.push_back({{"rank", ++rank},
                            {"playerId", PrintableText(score.PlayerId)},
                            {"playerName", PrintableText(score.PlayerName)},
                            {"value", score.Value},
                            {"formattedValue", FormatScore(score.Value)},
                            {"achieved", PrintableText(score.Achieved)}});
        }
        boards[PrintableText(id)] = std::move(rows);
    }
    // The empty id asks for everyone's achievements.
    const auto achievements = store.Achievements("");
    if (!achievements) {
        error = store.Error();
        return false;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StoredAchievement& a : *achievements) {
        // A locked achievement gets JSON null rather than an empty string; both arms are wrapped
        // because the conditional needs a common type.
        list.push_back(
            {{"playerId", PrintableText(a.PlayerId)},
             {"id", PrintableText(a.AchievementId)},
             {"progress", a.Progress},
             {"unlocked", a.Unlocked.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(PrintableText(a.Unlocked))}});
    }
    nlohmann::ordered_json document;
    document["leaderboards"] = std::move(boards);
    document["achievements"] = std::move(list);
    // The stream is first touched here, after every read has succeeded, so a failed dump leaves no
    // partial JSON behind.
    out << document.dump(2) << '\n';
    return true;
}

}  // namespace Nuvra::Platform::Services
