#pragma once
// Helpers for tests that touch files: a fresh folder per test, a log recorder,
// and a direct look into a prefs.sqlite file that bypasses Preferences.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/app/Log.h"

namespace Nuvra::Tests {

/// An empty folder named after the running test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("rolvex-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Records log messages while alive, with the stderr echo off.
class LogCapture {
public:
    struct Entry {
        Platform::LogType type;
        std::string message;
    };

    LogCapture()
        : handler_(Platform::Log::MessageEvent::Handler::FromCallable(
              [this](const std::string& message, const std::string&, Platform::LogType type) {
                  entries_.push_back({type, message});
              })) {
        Platform::Log::SetEcho(false);
        Platform::Log::MessageReceived().Subscribe(handler_);
    }
    ~LogCapture() {
        Platform::Log::MessageReceived().Unsubscribe(handler_);
        Platform::Log::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Whether a message of `type` contains `part`.
    bool Has(Platform::LogType type, const std::string& part) const {
        for (const Entry& e : entries_) {
            if (e.type == type && e.message.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::size_t Count(Platform::LogType type) const {
        std::size_t n = 0;
        for (const Entry& e : entries_) n += e.type == type ? 1 : 0;
        return n;
    }

private:
    std::vector<Entry> entries_;
    Platform::Log::MessageEvent::Handler handler_;
};

/// The whole content of a file (empty when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

/// Runs `sql` on the file through a connection of its own; the error text, or empty.
inline std::string RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open";
    } else if (char* message = nullptr; sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : "failed";
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

/// Every row of prefs in the file, read directly.
inline std::map<std::string, std::string> RawRows(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                auto text = [&](int column) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
                    return p == nullptr ? std::string()
                                        : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
                };
                rows[text(0)] = text(1);
            }
        } else {
            ADD_FAILURE() << "cannot read prefs in " << file << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(select);
    } else {
        ADD_FAILURE() << "cannot open " << file;
    }
    sqlite3_close(db);
    return rows;
}

}  // namespace Nuvra::Tests
