#pragma once
// The preferences store: key/value texts kept in `prefs.sqlite` in a folder,
// table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Writes (set, delete, delete-all) stay in memory until Save(), which applies
// them all in one transaction: all or nothing. Reads see the pending writes.
// The first call opens the default folder (Application::PersistentDataPath())
// unless Open() chose another. A store that cannot be opened (unwritable
// folder, a file that is not a database) is reported once, leaves the file as
// it is, and behaves as an empty store whose Save() returns false.
// Safe to call from any thread; calls are serialised.

#include <filesystem>
#include <string>
#include <string_view>

namespace Nuvra::Platform {

class Preferences {
public:
    /// Closes the current store (dropping unsaved writes) and opens `folder`/prefs.sqlite,
    /// creating both when missing. Returns false (error logged) when it cannot be used.
    static bool Open(const std::filesystem::path& folder);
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

    /// Writes the pending changes in one transaction. On failure nothing is
    /// written, the pending changes stay for a later try, an error is logged,
    /// and the result is false. With nothing pending: whether the store is usable.
    static bool Save();
};

}  // namespace Nuvra::Platform
