/*
 * Checks which log messages reach stderr at a given level, how they are prefixed, and which ones
 * subscribers hear. The level tests share one process-wide level, which the fixture resets after
 * each test, so they can run in any order. They capture stderr around a write and compare the
 * exact text, newline included. The last test needs neither level nor capture and checks the
 * parsing of level names.
 */
#include "platform/app/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Platform.h"

namespace Nuvra::Platform {
namespace {

// The level is process-wide: each test puts the default back.
class LogLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ROLVEX_SKIP_WITHOUT_STDERR_CAPTURE(); }
    void TearDown() override { Log::SetLevel(LogLevel::Warning); }

    // Takes the log function as a pointer, so one helper serves all four. GoogleTest allows one
    // stderr capture at a time, so this must not be called while another capture is open.
    static std::string PrintedBy(void (*write)(std::string_view), std::string_view message) {
        ::testing::internal::CaptureStderr();
        write(message);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogLevelTest, QuietByDefaultWarningsAndErrorsOnly) {
    EXPECT_EQ(Log::Level(), LogLevel::Warning);
    EXPECT_EQ(PrintedBy(Log::Error, "disk full"), "[Error] disk full\n");
    EXPECT_EQ(PrintedBy(Log::Warning, "no fill"), "[Warning] no fill\n");
    EXPECT_EQ(PrintedBy(Log::Info, "frames"), "");
    EXPECT_EQ(PrintedBy(Log::Debug, "fonts"), "");
}

TEST_F(LogLevelTest, EachLevelShowsItselfAndTheLevelsBefore) {
    struct Case {
        LogLevel shown;
        bool error, warning, info, debug;
    };
    const std::vector<Case> cases = {
        {LogLevel::Error, true, false, false, false},
        {LogLevel::Warning, true, true, false, false},
        {LogLevel::Info, true, true, true, false},
        {LogLevel::Debug, true, true, true, true},
    };
    for (const Case& test : cases) {
        Log::SetLevel(test.shown);
        SCOPED_TRACE(static_cast<int>(test.shown));
        EXPECT_EQ(!PrintedBy(Log::Error, "e").empty(), test.error);
        EXPECT_EQ(!PrintedBy(Log::Warning, "w").empty(), test.warning);
        // Info messages carry the prefix "[Log]", not "[Info]".
        EXPECT_EQ(PrintedBy(Log::Info, "i"), test.info ? "[Log] i\n" : "");
        EXPECT_EQ(PrintedBy(Log::Debug, "d"), test.debug ? "[Debug] d\n" : "");
    }
}

TEST_F(LogLevelTest, AMessageMayAskToBeShownEarlierThanItsType) {
    ::testing::internal::CaptureStderr();
    // The level decides whether the message is shown and the type decides its prefix: at the
    // default Warning level this prints, though Log::Info would stay silent.
    Log::Write(LogType::Log, LogLevel::Warning, "figure");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Log] figure\n");
}

TEST_F(LogLevelTest, TheNotificationHearsMessagesThatAreNotShown) {
    std::vector<LogType> heard;
    auto handler = Log::MessageEvent::Handler::FromCallable(
        [&heard](const std::string&, const std::string&, LogType type) { heard.push_back(type); });
    Log::MessageReceived().Subscribe(handler);
    Log::SetLevel(LogLevel::Error);
    ::testing::internal::CaptureStderr();
    Log::Warning("w");
    Log::Info("i");
    Log::Debug("d");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The handler holds a reference to the local vector, so it must be unsubscribed before the
    // test returns.
    Log::MessageReceived().Unsubscribe(handler);
    // Debug messages reach subscribers as LogType::Log, the same as Info, even though their
    // printed prefix differs.
    EXPECT_EQ(heard, (std::vector<LogType>{LogType::Warning, LogType::Log, LogType::Log}));
}

TEST(LogLevelNames, TheFourNamesAndNothingElse) {
    EXPECT_EQ(ParseLogLevel("error"), LogLevel::Error);
    EXPECT_EQ(ParseLogLevel("warning"), LogLevel::Warning);
    EXPECT_EQ(ParseLogLevel("info"), LogLevel::Info);
    EXPECT_EQ(ParseLogLevel("debug"), LogLevel::Debug);
    // Matching is exact: a capital letter, a shortened name or a trailing space yields no level.
    for (const char* other : {"", "Info", "warn", "verbose", "info "}) {
        EXPECT_FALSE(ParseLogLevel(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace Nuvra::Platform
