#include "platform/storage/Preferences.h"

#include <atomic>

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/storage/StoreFiles.h"

namespace Nuvra::Platform {
namespace {

constexpr const char* kFileName = "prefs.sqlite";
std::atomic<std::uint64_t> g_savesWritten{0};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct Store {
    std::mutex mutex;
    bool opened = false;         // an open was attempted (it may have failed)
    bool readOnly = false;       // opened by Open(folder, Mode::ReadOnly)
    sqlite3* db = nullptr;       // null when the open failed
    std::filesystem::path file;
    bool clearAll = false;       // a DeleteAll is pending
    // Pending writes by key; nullopt is a pending delete.
    std::map<std::string, std::optional<std::string>, std::less<>> pending;
    // The last failed save's message: a store that stays full or read-only would
    // otherwise repeat it on every save of a session.
    std::string saveFailure;
    // Rows the table of a file set aside by this open still yielded.
    std::map<std::string, std::string, std::less<>> salvaged;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string SqliteMessage(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

bool Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies, the view need not outlive the call.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void CloseLocked(Store& store) {
    if (store.db != nullptr) sqlite3_close_v2(store.db);
    store.db = nullptr;
    store.opened = false;
    store.readOnly = false;
    store.clearAll = false;
    store.pending.clear();
    store.saveFailure.clear();
    store.salvaged.clear();
}

bool SaveFailed(Store& store, std::string message) {
    if (message != store.saveFailure) {
        Log::Error(message + " (later saves failing the same way are not reported again)");
        store.saveFailure = std::move(message);
    }
    return false;
}

// What an open finds in the file.
enum class Health { Sound, Damaged, Unusable };

struct Checkup {
    Health health = Health::Sound;
    std::string reason;
};

// A failed call: damage when SQLite says the file is corrupt or not a database,
// anything else (busy, locked, no permission, I/O) leaves the file alone.
Checkup Failed(int code, sqlite3* db) {
    // A reader cannot roll back what a writer left half done; the game's own open does.
    if (code == SQLITE_READONLY_ROLLBACK) {
        return {Health::Unusable,
                "it holds a write that was cut off (the game was stopped mid-save); the game finishes or undoes it "
                "when it next opens the store"};
    }
    const int primary = code & 0xff;
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    return {damaged ? Health::Damaged : Health::Unusable, SqliteMessage(db)};
}

// integrity_check, not quick_check: only it holds the index against the table, and a
// broken index entry hides the record's key, so the store would read as having no
// record. On the store's three pages it costs 8.7 us against quick_check's 7.8
// (bench/StoreBench.cpp). A cut-off or foreign file shows up here too (or as
// SQLITE_CORRUPT / SQLITE_NOTADB from the first statement that reads the file).
Checkup Examine(sqlite3* db) {
    Statement check = Prepare(db, "PRAGMA integrity_check");
    if (!check) return Failed(sqlite3_extended_errcode(db), db);
    std::string findings;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        const std::string line = text != nullptr ? text : "";
        if (line == "ok") continue;
        if (!findings.empty()) findings += "; ";
        findings += line;
    }
    if (step != SQLITE_DONE) return Failed(sqlite3_extended_errcode(db), db);
    if (!findings.empty()) return {Health::Damaged, findings};
    return {};
}

// Opens the file and examines it; `db` is set also when the check fails, for the caller to close.
Checkup OpenAndExamine(const std::string& where, int flags, sqlite3*& db) {
    const int opened = sqlite3_open_v2(where.c_str(), &db, flags, nullptr);
    if (opened != SQLITE_OK) return Failed(opened, db);
    // Another process (the save tool) may hold the file for a moment.
    sqlite3_busy_timeout(db, 2000);
    return Examine(db);
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

// SQLite opens a -wal file it finds even beside a store in rollback mode, and a reader then
// makes a -shm file. The game's store keeps a rollback journal and never writes a log, so such
// a log is stray: with no cut-off write to look at, the store is read as immutable, which opens
// no companion file. Null when the file is to be opened as usual.
std::optional<std::string> StrayLogReadingUri(const std::filesystem::path& file) {
    if (!Exists(file.string() + "-wal") || Exists(file.string() + "-journal")) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    char header[20] = {};
    // Bytes 18 and 19 are the write and read versions: 1 is rollback mode, 2 a log.
    if (!in.read(header, sizeof header) || header[18] != 1 || header[19] != 1) return std::nullopt;
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

// The rows a damaged file's table still yields, read past its index (which may be
// the broken part), up to the first row that cannot be read.
std::map<std::string, std::string, std::less<>> ReadTable(sqlite3* db) {
    std::map<std::string, std::string, std::less<>> rows;
    Statement select = Prepare(db, "SELECT key, value FROM prefs NOT INDEXED");
    if (!select) return rows;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const auto text = [&](int column) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), column));
            return std::string(p != nullptr ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), column)));
        };
        rows.insert_or_assign(text(0), text(1));
    }
    return rows;
}

// Opens the file read-write (creating it) and makes sure the table is there.
// A damaged file is kept aside and a fresh one made, once.
bool OpenForWriting(Store& store) {
    const std::string where = store.file.string();
    if (IsThereButNotARegularFile(store.file)) {
        Log::Error("preferences: cannot use " + where +
                   ": not a regular file; it is left untouched and preferences will not be saved");
        return false;
    }
    for (bool firstTry = true;; firstTry = false) {
        sqlite3* db = nullptr;
        Checkup checkup = OpenAndExamine(where, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
        if (checkup.health == Health::Sound &&
            !Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
            checkup = Failed(sqlite3_extended_errcode(db), db);
        }
        if (checkup.health == Health::Sound) {
            store.db = db;
            return true;
        }
        if (checkup.health == Health::Damaged && firstTry) store.salvaged = ReadTable(db);
        sqlite3_close_v2(db);
        if (checkup.health == Health::Unusable || !firstTry) {
            store.salvaged.clear();
            Log::Error("preferences: cannot use " + where + ": " + checkup.reason +
                       "; the file is left untouched and preferences will not be saved");
            return false;
        }
        const std::filesystem::path aside = SetDamagedFileAside(store.file);
        if (aside.empty()) {
            store.salvaged.clear();
            Log::Error("preferences: " + where + " is damaged (" + checkup.reason +
                       ") and cannot be moved aside; preferences will not be saved");
            return false;
        }
        Log::Warning("preferences: " + where + " is damaged (" + checkup.reason + "); kept it as " + aside.string() +
                     " and started a fresh store (" + std::to_string(store.salvaged.size()) +
                     " entries could still be read from it)");
    }
}

// Opens an existing file for reading only: nothing is created or changed.
bool OpenForReading(Store& store) {
    store.readOnly = true;
    const std::string where = store.file.string();
    if (!Exists(store.file)) return true;  // reads as an empty store
    if (IsThereButNotARegularFile(store.file)) {
        Log::Error("preferences: cannot read " + where + ": not a regular file");
        return false;
    }
    sqlite3* db = nullptr;
    const std::optional<std::string> immutable = StrayLogReadingUri(store.file);
    const Checkup checkup = immutable ? OpenAndExamine(*immutable, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db)
                                      : OpenAndExamine(where, SQLITE_OPEN_READONLY, db);
    if (checkup.health != Health::Sound) {
        Log::Error("preferences: cannot read " + where + (checkup.health == Health::Damaged ? " (damaged)" : "") +
                   ": " + checkup.reason);
        sqlite3_close_v2(db);
        return false;
    }
    // A file without the table has no keys yet.
    Statement table = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    if (table && sqlite3_step(table.get()) == SQLITE_ROW) {
        store.db = db;
    } else {
        sqlite3_close_v2(db);
    }
    return true;
}

bool OpenLocked(Store& store, const std::filesystem::path& folder, Preferences::Mode mode) {
    CloseLocked(store);
    store.opened = true;
    store.file = folder / kFileName;
    if (mode == Preferences::Mode::ReadOnly) return OpenForReading(store);

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("preferences: cannot create folder " + folder.string() + ": " + ec.message() +
                   "; preferences will not be saved");
        return false;
    }
    return OpenForWriting(store);
}

Store& Ready(Store& store) {
    if (!store.opened) OpenLocked(store, Application::PersistentDataPath(), Preferences::Mode::ReadWrite);
    return store;
}

std::optional<std::string> ReadLocked(Store& store, std::string_view key) {
    if (auto it = store.pending.find(key); it != store.pending.end()) return it->second;
    if (store.clearAll || store.db == nullptr) return std::nullopt;
    Statement select = Prepare(store.db, "SELECT value FROM prefs WHERE key = ?1");
    if (!select || !Bind(select.get(), 1, key)) {
        Log::Error("preferences: read failed: " + SqliteMessage(store.db));
        return std::nullopt;
    }
    const int step = sqlite3_step(select.get());
    if (step == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int size = sqlite3_column_bytes(select.get(), 0);
        return std::string(text != nullptr ? text : "", static_cast<std::size_t>(size));
    }
    if (step != SQLITE_DONE) Log::Error("preferences: read failed: " + SqliteMessage(store.db));
    return std::nullopt;
}

// Applies the pending writes inside the open transaction.
bool ApplyLocked(Store& store) {
    if (store.clearAll && !Exec(store.db, "DELETE FROM prefs")) return false;
    Statement upsert = Prepare(
        store.db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove = Prepare(store.db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) return false;
    for (const auto& [key, value] : store.pending) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        sqlite3_reset(statement);
        if (!Bind(statement, 1, key) || (value && !Bind(statement, 2, *value))) return false;
        if (sqlite3_step(statement) != SQLITE_DONE) return false;
    }
    return true;
}

}  // namespace

bool Preferences::Open(const std::filesystem::path& folder, Mode mode) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return OpenLocked(store, folder, mode);
}

void Preferences::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
}

std::filesystem::path Preferences::FilePath() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.file;
}

bool Preferences::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return ReadLocked(Ready(store), key).has_value();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    std::optional<std::string> value = ReadLocked(Ready(store), key);
    return value ? *value : std::string(fallback);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Ready(store).pending.insert_or_assign(std::string(key), std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Ready(store).pending.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Ready(store).pending.clear();
    store.clearAll = true;
}

bool Preferences::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Ready(store);
    if (store.readOnly) {
        return SaveFailed(store, "preferences: not saved, the store " + store.file.string() +
                                     " is open for reading only");
    }
    if (!store.clearAll && store.pending.empty()) return store.db != nullptr;
    if (store.db == nullptr) {
        return SaveFailed(store, "preferences: not saved, the store " + store.file.string() + " could not be opened");
    }
    // IMMEDIATE takes the write lock up front, so a busy file fails before any change.
    if (!Exec(store.db, "BEGIN IMMEDIATE")) {
        return SaveFailed(store, "preferences: not saved: " + SqliteMessage(store.db));
    }
    if (!ApplyLocked(store) || !Exec(store.db, "COMMIT")) {
        const std::string reason = SqliteMessage(store.db);
        // A failed COMMIT may have ended the transaction already.
        if (sqlite3_get_autocommit(store.db) == 0) Exec(store.db, "ROLLBACK");
        return SaveFailed(store, "preferences: not saved, nothing was written: " + reason);
    }
    if (!store.saveFailure.empty()) {
        Log::Info("preferences: saved again in " + store.file.string());
        store.saveFailure.clear();
    }
    store.clearAll = false;
    store.pending.clear();
    g_savesWritten.fetch_add(1);
    return true;
}

std::optional<std::string> Preferences::Salvaged(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = Ready(store).salvaged.find(key);
    if (it == store.salvaged.end()) return std::nullopt;
    return it->second;
}

std::uint64_t Preferences::SavesWritten() { return g_savesWritten.load(); }

bool Preferences::HasUnsavedChanges() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.clearAll || !store.pending.empty();
}

}  // namespace Nuvra::Platform
