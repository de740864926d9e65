#pragma once
// The preferences store: key/value texts kept in `prefs.sqlite` in a folder,
// table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Writes (set, delete, delete-all) stay in memory until Save(), which applies
// them all in one transaction: all or nothing. Reads see the pending writes.
// The first call opens the default folder (Application::PersistentDataPath())
// unless Open() chose another.
//
// Every open checks the file (PRAGMA integrity_check, which also holds the index
// against the table). A file SQLite reports as damaged (cut off, broken index,
// not a database: SQLITE_CORRUPT, SQLITE_NOTADB) is renamed to
// prefs.sqlite.damaged (then .damaged.2, .3, ..., never over an earlier one),
// with a warning, and a fresh, empty store takes its place; the rows its table
// still yields are offered through Salvaged(), for a caller that can tell a
// sound value from a damaged one to take back. A store that
// cannot be used otherwise (unwritable folder, a file locked by another
// program) is reported once, left as it is, and behaves as an empty store whose
// Save() returns false.
// Safe to call from any thread; calls are serialised.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Nuvra::Platform {

class Preferences {
public:
    enum class Mode {
        /// Creates the folder, the file and the table when missing; a damaged file is replaced.
        ReadWrite,
        /// Creates and changes nothing: a missing file or table reads as an empty store, a
        /// damaged file is reported and left where it is, and Save() fails.
        ReadOnly,
    };

    /// Closes the current store (dropping unsaved writes) and opens `folder`/prefs.sqlite.
    /// Returns false (error logged) when it cannot be used.
    static bool Open(const std::filesystem::path& folder, Mode mode = Mode::ReadWrite);
    /// Closes the store and DISCARDS writes not yet saved; the next call reopens the default folder.
    static void Close();
    /// The file in use, or empty before the first open.
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    /// The value of `key`, or `fallback` when there is none.
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    /// Removes every key (on Save).
    static void DeleteAll();
    /// The value `key` had in a damaged file this open set aside, read from its table
    /// as it is, so possibly damaged itself; nullopt when none was set aside or the row is gone.
    static std::optional<std::string> Salvaged(std::string_view key);

    /// Writes the pending changes in one transaction. On failure nothing is
    /// written, the pending changes stay for a later try, an error is logged
    /// (once while later saves fail the same way; a save that works again says so),
    /// and the result is false. With nothing pending: whether the store is usable.
    static bool Save();
    /// Whether writes are pending: not saved yet, or their Save() failed.
    static bool HasUnsavedChanges();
    /// Saves that wrote something, since the process started (the browser copies its
    /// files to lasting storage when this moves).
    static std::uint64_t SavesWritten();
};

}  // namespace Nuvra::Platform
