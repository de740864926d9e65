#pragma once
// The engine log: every message goes to the message-received notification,
// and to standard error unless echo is turned off (tests, bots).

#include <exception>
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace Nuvra::Platform {

enum class LogType { Error, Assert, Warning, Log, Exception };

/// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Log {
public:
    using MessageEvent = Event<const std::string& /*condition*/, const std::string& /*stackTrace*/, LogType>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error);
    static void Write(LogType type, std::string_view message);

    /// Raised for every message, on the thread that logged it.
    static MessageEvent& MessageReceived();

    /// Whether messages are also printed to standard error (default on).
    static void SetEcho(bool echo);
};

}  // namespace Nuvra::Platform
