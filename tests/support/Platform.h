#pragma once
// What the browser build's tests, run under node, do without: threads and processes.
// A test of threaded code or of a started program skips there, saying why; the same
// behaviour on the main thread is still tested.

#include <gtest/gtest.h>

namespace RolvexTest {

#if defined(__EMSCRIPTEN__)
constexpr bool HasThreads = false;
constexpr bool HasProcesses = false;
#else
constexpr bool HasThreads = true;
constexpr bool HasProcesses = true;
#endif

}  // namespace RolvexTest

#define ROLVEX_SKIP_WITHOUT_THREADS() \
    if (!RolvexTest::HasThreads) GTEST_SKIP() << "the browser build has no threads"
#define ROLVEX_SKIP_WITHOUT_PROCESSES() \
    if (!RolvexTest::HasProcesses) GTEST_SKIP() << "the browser build cannot start a program"
