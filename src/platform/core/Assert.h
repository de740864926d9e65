#pragma once
// Asserts catch programmer errors in debug and sanitizer builds; release builds
// skip them and the calling code falls back to a safe value.

#include <functional>
#include <string_view>

namespace Nuvra::Platform {

using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

/// Replaces the handler (default: log the failure, then abort). Returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line);

}  // namespace Nuvra::Platform

#ifdef NDEBUG
#define ROLVEX_ASSERT(condition, message) static_cast<void>(0)
#else
#define ROLVEX_ASSERT(condition, message)                                                     \
    ((condition) ? static_cast<void>(0)                                                       \
                 : ::Nuvra::Platform::AssertFailed(#condition, (message), __FILE__, __LINE__))
#endif
