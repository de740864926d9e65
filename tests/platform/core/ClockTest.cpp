/*
 * Checks a clock that counts ticks from 1601 and can be frozen, started from a chosen instant or
 * shifted against the system's time. The tests pin the conversions between ticks, Unix seconds and
 * UTC text, then drive each mode through static calls and compare what UtcNow returns. The last
 * two feed setting texts to the parser and look at the value or the error. The clock is static
 * state shared by the tests, so the fixture puts it back after each one.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include "support/Platform.h"

namespace Nuvra::Platform {
namespace {

constexpr Clock::Ticks kSecond = Clock::TicksPerSecond;
// 2026-12-25T08:00:00Z.
constexpr std::int64_t kChristmasUnix = 1798185600;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The system's time first: a started clock would read its source once more on the swap.
        Clock::UseSystemTime();
        Clock::SetRunningSource({});
    }
};

TEST_F(ClockTest, FileTimesCountFrom1601) {
    EXPECT_EQ(FileTimeFromUnix(0), Clock::UnixEpoch);
    EXPECT_EQ(FormatUtc(0), "1601-01-01T00:00:00Z");
    EXPECT_EQ(FormatUtc(FileTimeFromUnix(kChristmasUnix)), "2026-12-25T08:00:00Z");
    // Half a second past the instant still gives the whole second, because the conversion rounds
    // down.
    EXPECT_EQ(UnixFromFileTime(FileTimeFromUnix(kChristmasUnix) + kSecond / 2), kChristmasUnix);
    EXPECT_EQ(UnixFromFileTime(Clock::UnixEpoch - 1), -1);  // floored, not truncated
    // The ends of the range hold instead of wrapping.
    constexpr auto kMax = std::numeric_limits<Clock::Ticks>::max();
    EXPECT_EQ(FileTimeFromUnix(std::numeric_limits<std::int64_t>::max()), kMax);
    // The second argument is taken from the first, so this would land five ticks above the largest
    // value, and the next line five below the smallest.
    EXPECT_EQ(TicksBetween(kMax, -5), kMax);
    EXPECT_EQ(TicksBetween(std::numeric_limits<Clock::Ticks>::min(), 5), std::numeric_limits<Clock::Ticks>::min());
}

TEST_F(ClockTest, FrozenClockMovesOnlyByHand) {
    const Clock::Ticks start = FileTimeFromUnix(kChristmasUnix);
    Clock::Freeze(start);
    EXPECT_EQ(Clock::UtcNow(), start);
    Clock::Advance(90 * kSecond);
    EXPECT_EQ(Clock::UtcNow(), start + 90 * kSecond);
    EXPECT_EQ(Clock::UnixNow(), kChristmasUnix + 90);
}

TEST_F(ClockTest, StartedClockRunsOnWithItsSource) {
    double seconds = 100.0;
    // The lambda refers to a local of this test, which is gone by the time TearDown runs. Nothing
    // may call the source after the body ends, hence the order of the two calls there.
    Clock::SetRunningSource([&seconds] { return seconds; });
    const Clock::Ticks start = FileTimeFromUnix(kChristmasUnix);
    Clock::StartAt(start);
    seconds += 2.5;
    EXPECT_EQ(Clock::UtcNow(), start + 25 * kSecond / 10);
}

TEST_F(ClockTest, OffsetMovesTheSystemTime) {
    const Clock::Ticks before = Clock::UtcNow();
    Clock::SetOffset(25 * Clock::TicksPerHour);
    const Clock::Ticks shifted = Clock::UtcNow();
    Clock::UseSystemTime();
    const Clock::Ticks after = Clock::UtcNow();
    // The system's time runs on between the reads, so the shift can't be compared for equality.
    // The shifted read lies between the other two: measured from the earlier one it is at least 25
    // hours, from the later one at most.
    EXPECT_GE(shifted - before, 25 * Clock::TicksPerHour);
    EXPECT_LE(shifted - after, 25 * Clock::TicksPerHour);
}

// The services read the clock on their own threads while the game may set it.
TEST_F(ClockTest, ReadsFromAnotherThreadWhileItIsMoved) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    Clock::Freeze(FileTimeFromUnix(kChristmasUnix));
    Clock::Ticks last = 0;
    bool ordered = true;
    std::thread reader([&] {
        for (int i = 0; i < 20000; ++i) {
            const Clock::Ticks now = Clock::UtcNow();
            // Only the reader touches last and ordered while it runs. The main thread reads
            // ordered after join, so neither needs to be atomic.
            ordered = ordered && now >= last;
            last = now;
        }
    });
    for (int i = 0; i < 20000; ++i) Clock::Advance(kSecond);
    reader.join();
    EXPECT_TRUE(ordered) << "a frozen clock moved forward only";
    EXPECT_EQ(Clock::UtcNow(), FileTimeFromUnix(kChristmasUnix) + 20000 * kSecond);
}

struct SettingCase {
    const char* text;
    bool instant;
    Clock::Ticks value;  // the instant or the offset
};

TEST_F(ClockTest, ReadsInstantsAndOffsets) {
    const Clock::Ticks christmas = FileTimeFromUnix(kChristmasUnix);
    // Zone offsets are taken off to reach UTC: 09:00 at +01:00 and 02:30 at -05:30 are both
    // 08:00Z. Units in an offset add up, so +1d2h30m15s is 95415 seconds.
    const SettingCase cases[] = {
        {"2026-12-25T08:00:00Z", true, christmas},
        {"2026-12-25T08:00Z", true, christmas},
        {"2026-12-25T09:00:00+01:00", true, christmas},
        {"2026-12-25T02:30:00-05:30", true, christmas},
        {"2024-02-29T00:00:00Z", true, FileTimeFromUnix(1709164800)},
        {"1601-01-01T00:00:00Z", true, 0},
        {"+25h", false, 25 * Clock::TicksPerHour},
        {"-30m", false, -30 * 60 * kSecond},
        {"+2d", false, 48 * Clock::TicksPerHour},
        {"+90s", false, 90 * kSecond},
        {"+1d2h30m15s", false, (26 * 3600 + 30 * 60 + 15) * kSecond},
    };
    for (const SettingCase& c : cases) {
        std::string error;
        const auto setting = ParseClockSetting(c.text, error);
        ASSERT_TRUE(setting.has_value()) << c.text << ": " << error;
        EXPECT_EQ(setting->kind == ClockSetting::Kind::Instant, c.instant) << c.text;
        EXPECT_EQ(setting->value, c.value) << c.text;
    }
}

TEST_F(ClockTest, RefusesWhatIsNoTime) {
    // An instant needs a real calendar date from 1601 on, the T and a zone, with nothing after it.
    // An offset needs one leading sign and a known unit after each number; "25h" fails for its
    // missing sign and "-1d-2h" for its second one.
    for (const char* text : {"", "tomorrow", "2026-13-01T00:00:00Z", "2026-02-29T00:00:00Z", "2026-12-25T24:00:00Z",
                             "2026-12-25T08:00:00", "2026-12-25 08:00:00Z", "2026-12-25T08:00:00Zjunk",
                             "2026-12-25T08:00:00+1", "1600-12-31T23:59:59Z", "+", "+5", "+h", "+5w", "25h",
                             "+99999999999999999999h", "+40000d", "-1d-2h"}) {
        std::string error;
        EXPECT_FALSE(ParseClockSetting(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace Nuvra::Platform
