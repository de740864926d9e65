#pragma once
// Debug logging for development builds. Only builds that define TEST keep the
// calls: elsewhere `NuvraDebug::Log(x);` expands to a discarded branch, so
// the call and the evaluation of its arguments vanish from the caller.

#include <exception>
#include <sstream>
#include <string>

#include "platform/app/Log.h"

namespace Nuvra {

class NuvraDebugFacade {
public:
    template <typename Message>
    static void Log(const Message& message) {
        Platform::Log::Info(ToText(message));
    }
    template <typename Message>
    static void LogWarning(const Message& message) {
        Platform::Log::Warning(ToText(message));
    }
    template <typename Message>
    static void LogError(const Message& message) {
        Platform::Log::Error(ToText(message));
    }
    static void LogException(const std::exception& error) { Platform::Log::Exception(error); }

private:
    template <typename Message>
    static std::string ToText(const Message& message) {
        std::ostringstream text;
        text << message;
        return text.str();
    }
};

}  // namespace Nuvra

#ifdef TEST
namespace Nuvra {
using NuvraDebug = NuvraDebugFacade;
}
#else
#define NuvraDebug \
    if constexpr (true) { \
    } else             \
        ::Nuvra::NuvraDebugFacade
#endif
