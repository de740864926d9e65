#pragma once
// An optional hook that prints every engine message with a "NUVRALOG" prefix
// for tools that scrape device logs. Nothing installs it by default.

#include <string>

#include "platform/app/Log.h"

namespace Nuvra {

class LogManager {
public:
    /// Subscribes Log to the engine's message notification (once).
    static void Init();
    /// Formats the message and hands it to Print.
    static void Log(const std::string& condition, const std::string& stackTrace, Platform::LogType type);
    /// "NUVRALOG\t", line break, type name, "\t", condition, line break, stack trace.
    static std::string Format(const std::string& condition, const std::string& stackTrace, Platform::LogType type);
    /// The platform sink: standard output, nothing on Android.
    static void Print(const std::string& message);
};

}  // namespace Nuvra
