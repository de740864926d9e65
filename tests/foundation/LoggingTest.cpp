// Included before GoogleTest, which defines a macro of its own named TEST.
#include "foundation/NuvraDebug.h"
#ifdef TEST
// Has to be settled before GoogleTest comes in, because after that TEST is defined in either
// build.
constexpr bool DebugLoggingBuild = true;
#else
constexpr bool DebugLoggingBuild = false;
#endif

#include <gtest/gtest.h>

#include "foundation/LogManager.h"
#include "platform/app/Application.h"

namespace {

int g_evaluations = 0;
// Counts how often an argument is really evaluated. When the logging calls expand to nothing, no
// code refers to it, hence maybe_unused.
[[maybe_unused]] int Evaluate() { return ++g_evaluations; }

TEST(NuvraDebugTest, CallsAndArgumentsVanishWithoutTheTestSymbol) {
    if (DebugLoggingBuild) GTEST_SKIP() << "built with TEST";
    g_evaluations = 0;
    NuvraDebug::Log(Evaluate());
    NuvraDebug::LogWarning(Evaluate());
    NuvraDebug::LogError(Evaluate());
    // The if and else have no braces on purpose: an expansion containing an if of its own could
    // take the else and set the flag.
    bool branch = false;
    if (g_evaluations == 0)
        NuvraDebug::Log(Evaluate());
    else
        branch = true;
    EXPECT_EQ(g_evaluations, 0);
    EXPECT_FALSE(branch) << "the expansion must not steal a following else";
}

TEST(LogManagerTest, FormatsWithPrefixTypeAndStackTrace) {
    using Nuvra::Platform::LogType;
    // With an empty trace the line break before it remains, so the text ends in a newline.
    EXPECT_EQ(Nuvra::LogManager::Format("x", "", LogType::Warning), "NUVRALOG\t\nWarning\tx\n");
    EXPECT_EQ(Nuvra::LogManager::Format("boom", "at main", LogType::Exception), "NUVRALOG\t\nException\tboom\nat main");
}

TEST(LogManagerTest, InstalledHookPrintsEveryEngineMessageOnce) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "node's standard output cannot be captured from inside the program";
#endif
    Nuvra::Platform::Log::SetEcho(false);
    Nuvra::LogManager::Init();
    // A second Init must not add a second handler, or the message would be printed twice.
    Nuvra::LogManager::Init();
    testing::internal::CaptureStdout();
    Nuvra::Platform::Log::Error("disk full");
    const std::string printed = testing::internal::GetCapturedStdout();
    // Handlers outlive the test, so they are dropped here before later tests log.
    Nuvra::Platform::Log::MessageReceived().Reset();
    Nuvra::Platform::Log::SetEcho(true);
    EXPECT_EQ(printed, "NUVRALOG\t\nError\tdisk full\n\n");
}

TEST(LogManagerTest, PrintsNothingOnAndroid) {
    Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Android);
    testing::internal::CaptureStdout();
    Nuvra::LogManager::Print("hidden");
    const std::string printed = testing::internal::GetCapturedStdout();
    // The emulated platform is global state, so it is put back before the check.
    Nuvra::Platform::Application::EmulatePlatform(Nuvra::Platform::RuntimePlatform::Other);
    EXPECT_EQ(printed, "");
}

}  // namespace
