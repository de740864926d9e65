/*
 * Turns each log call into an optional line on standard error, followed by a notification. The
 * shortcuts hand a type to the two-argument Write, which derives the level from it; Debug names
 * its level itself, because no type maps to Debug.
 */
#include "platform/app/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <utility>

namespace Nuvra::Platform {
namespace {
std::atomic<bool> g_echo{true};
std::atomic<LogLevel> g_level{LogLevel::Warning};

constexpr std::array<std::pair<std::string_view, LogLevel>, 4> LevelNames{
    {{"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}}};

LogLevel LevelOf(LogType type) {
    switch (type) {
        case LogType::Warning: return LogLevel::Warning;
        case LogType::Log: return LogLevel::Info;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: break;
    }
    // Errors, asserts and exceptions land here, as would a value outside the enum; Error is the
    // lowest level, so the threshold never hides them.
    return LogLevel::Error;
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

// The match is exact, case included: "Warning" gives nothing.
std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (const auto& [text, level] : LevelNames) {
        if (text == name) return level;
    }
    return std::nullopt;
}

Log::MessageEvent& Log::MessageReceived() {
    static MessageEvent event;
    return event;
}

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }
void Log::SetEcho(bool echo) { g_echo = echo; }

void Log::Write(LogType type, LogLevel level, std::string_view message) {
    // A string_view need not end in a null, which %s below relies on.
    const std::string condition(message);
    // Compares enum order: at Warning (1), Error (0) prints and Info (2) does not.
    if (g_echo && level <= g_level) {
        // Debug messages carry type Log, so listeners cannot tell them from Info; only the printed
        // name differs.
        const char* name = level == LogLevel::Debug ? "Debug" : LogTypeName(type);
        std::fprintf(stderr, "[%s] %s\n", name, condition.c_str());
    }
    static const std::string noStackTrace;
    MessageReceived().Raise(condition, noStackTrace, type);
}

void Log::Write(LogType type, std::string_view message) { Write(type, LevelOf(type), message); }
void Log::Debug(std::string_view message) { Write(LogType::Log, LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }

}  // namespace Nuvra::Platform
