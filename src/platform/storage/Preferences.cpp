#include "platform/storage/Preferences.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {

constexpr const char* kFileName = "prefs.sqlite";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct Store {
    std::mutex mutex;
    bool opened = false;         // an open was attempted (it may have failed)
    sqlite3* db = nullptr;       // null when the open failed
    std::filesystem::path file;
    bool clearAll = false;       // a DeleteAll is pending
    // Pending writes by key; nullopt is a pending delete.
    std::map<std::string, std::optional<std::string>, std::less<>> pending;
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
    store.clearAll = false;
    store.pending.clear();
}

bool OpenLocked(Store& store, const std::filesystem::path& folder) {
    CloseLocked(store);
    store.opened = true;
    store.file = folder / kFileName;
    const std::string where = store.file.string();

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("preferences: cannot create folder " + folder.string() + ": " + ec.message() +
                   "; preferences will not be saved");
        return false;
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Another process (the save tool) may hold the file for a moment.
    if (opened == SQLITE_OK) sqlite3_busy_timeout(db, 2000);
    // SQLite reads the header lazily, so a foreign file shows up here.
    if (opened != SQLITE_OK ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
        Log::Error("preferences: cannot use " + where + ": " + SqliteMessage(db) +
                   "; the file is left untouched and preferences will not be saved");
        sqlite3_close_v2(db);
        return false;
    }
    store.db = db;
    return true;
}

Store& Ready(Store& store) {
    if (!store.opened) OpenLocked(store, Application::PersistentDataPath());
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

bool Preferences::Open(const std::filesystem::path& folder) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return OpenLocked(store, folder);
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
    if (!store.clearAll && store.pending.empty()) return store.db != nullptr;
    if (store.db == nullptr) {
        Log::Error("preferences: not saved, the store " + store.file.string() + " could not be opened");
        return false;
    }
    // IMMEDIATE takes the write lock up front, so a busy file fails before any change.
    if (!Exec(store.db, "BEGIN IMMEDIATE")) {
        Log::Error("preferences: not saved: " + SqliteMessage(store.db));
        return false;
    }
    if (!ApplyLocked(store) || !Exec(store.db, "COMMIT")) {
        const std::string reason = SqliteMessage(store.db);
        // A failed COMMIT may have ended the transaction already.
        if (sqlite3_get_autocommit(store.db) == 0) Exec(store.db, "ROLLBACK");
        Log::Error("preferences: not saved, nothing was written: " + reason);
        return false;
    }
    store.clearAll = false;
    store.pending.clear();
    return true;
}

}  // namespace Nuvra::Platform
