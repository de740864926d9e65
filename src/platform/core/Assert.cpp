/*
 * Sends failed asserts to one replaceable, process-wide handler, which logs and aborts unless
 * another is set.
 */
#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {
void DefaultHandler(std::string_view condition, std::string_view message, std::string_view file, int line) {
    Log::Error("assertion failed: " + std::string(condition) + " (" + std::string(message) + ") at " +
               std::string(file) + ":" + std::to_string(line));
    std::abort();
}
AssertHandler& Handler() {
    // Built on first use, so an assert during static initialisation still finds a handler.
    static AssertHandler handler = DefaultHandler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(Handler());
    // An empty handler restores the default, because calling an empty std::function throws.
    Handler() = handler ? std::move(handler) : AssertHandler(DefaultHandler);
    return previous;
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    Handler()(condition, message, file, line);
}

}  // namespace Nuvra::Platform
