#pragma once
// What the browser build's tests, run under node, do without: threads, processes and
// a standard error that can be redirected to read back what was printed.
// A test of threaded code or of a started program skips there, saying why; the same
// behaviour on the main thread is still tested.

#include <gtest/gtest.h>

#include <string>

namespace RolvexTest {

#if defined(__EMSCRIPTEN__)
constexpr bool HasThreads = false;
constexpr bool HasProcesses = false;
constexpr bool HasStderrCapture = false;
#else
constexpr bool HasThreads = true;
constexpr bool HasProcesses = true;
constexpr bool HasStderrCapture = true;
#endif

/// Names the two runs of a test whose parameter says the ad network's events come on its own thread.
inline std::string ThreadName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "NetworkThread" : "MainThread";
}

}  // namespace RolvexTest

#define ROLVEX_SKIP_WITHOUT_THREADS() \
    if (!RolvexTest::HasThreads) GTEST_SKIP() << "the browser build has no threads"
#define ROLVEX_SKIP_WITHOUT_PROCESSES() \
    if (!RolvexTest::HasProcesses) GTEST_SKIP() << "the browser build cannot start a program"
#define ROLVEX_SKIP_WITHOUT_STDERR_CAPTURE() \
    if (!RolvexTest::HasStderrCapture) GTEST_SKIP() << "the browser build's standard error cannot be read back"
