/*
 * Turns each log call into an optional line on standard error and an event for listeners. The four
 * shorthands only choose a type; Write does the work for them all.
 */
#include "platform/app/Log.h"

#include <atomic>
#include <cstdio>

namespace Nuvra::Platform {
namespace {
std::atomic<bool> g_echo{true};
}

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

Log::MessageEvent& Log::MessageReceived() {
    // Built on the first call, so logging during another file's static initialisation still finds
    // a live event.
    static MessageEvent event;
    return event;
}

void Log::SetEcho(bool echo) { g_echo = echo; }

void Log::Write(LogType type, std::string_view message) {
    // A view need not end in a null, which %s relies on, so the text is copied first.
    const std::string condition(message);
    if (g_echo) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), condition.c_str());
    }
    static const std::string noStackTrace;
    MessageReceived().Raise(condition, noStackTrace, type);
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }
void Log::Exception(const std::exception& error) { Write(LogType::Exception, error.what()); }

}  // namespace Nuvra::Platform
