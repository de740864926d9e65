#pragma once
// The engine log: every message goes to the message-received notification,
// and to standard error when its level is shown (warnings and errors by
// default) and echo is on (tests and bots turn it off).

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace Nuvra::Platform {

enum class LogType { Error, Assert, Warning, Log, Exception };

/// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

/// How much is printed, least first: each level shows the ones before it too.
enum class LogLevel { Error, Warning, Info, Debug };

/// "error", "warning", "info" or "debug"; nothing for any other text.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

class Log {
public:
    using MessageEvent = Event<const std::string& /*condition*/, const std::string& /*stackTrace*/, LogType>;

    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error);
    /// At the level of its type: errors, asserts and exceptions at Error, warnings at Warning, the rest at Info.
    static void Write(LogType type, std::string_view message);
    /// Printed once the shown level reaches `level`; notified whatever the level.
    static void Write(LogType type, LogLevel level, std::string_view message);

    /// Raised for every message, shown or not, on the thread that logged it.
    static MessageEvent& MessageReceived();

    /// The most detailed level printed (default Warning).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Whether messages are also printed to standard error (default on).
    static void SetEcho(bool echo);
};

}  // namespace Nuvra::Platform
