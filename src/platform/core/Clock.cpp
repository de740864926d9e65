/*
 * Holds one process-wide time as a mode and one 64-bit number, and converts such times to and from
 * text. A reading takes the number as an offset on the system's time, as a start instant to which
 * the running source's elapsed seconds are added, or as the answer itself. For a setting given as
 * text, ParseClockSetting picks a parser by the first character, and ApplyClockSetting passes the
 * result to SetOffset or StartAt. Sums and differences of ticks stop at the ends of the 64-bit
 * range instead of wrapping.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <mutex>
#include <utility>

namespace Nuvra::Platform {
namespace {

using Ticks = Clock::Ticks;

enum class Mode : int { System, Started, Frozen };

// Mode, value and source reading are separate atomics, so a reader running beside a setter can
// pair an old value with a new mode. Setting belongs before other threads start to read.
std::atomic<Mode> g_mode{Mode::System};
// The offset (System) or the instant (Started, Frozen).
std::atomic<Ticks> g_value{0};
// The running source's reading when a Started clock was set.
std::atomic<double> g_sourceAtStart{0.0};

std::mutex g_sourceMutex;
std::function<double()> g_source;

constexpr Ticks kMax = std::numeric_limits<Ticks>::max();
constexpr Ticks kMin = std::numeric_limits<Ticks>::min();

// The range is tested before the cast, since converting an out-of-range floating value to an
// integer is undefined.
Ticks Saturated(long double value) {
    if (value >= static_cast<long double>(kMax)) return kMax;
    if (value <= static_cast<long double>(kMin)) return kMin;
    return static_cast<Ticks>(value);
}

// A sum overflows only when both terms have the same sign, so the sign of b alone tells which end
// was passed.
Ticks AddHeld(Ticks a, Ticks b) {
    Ticks sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

double SourceSeconds() {
    {
        // The source runs while the mutex is held, so it must not call SetRunningSource or read a
        // started clock: either would lock the same mutex again.
        const std::lock_guard<std::mutex> lock(g_sourceMutex);
        if (g_source) return g_source();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Ticks SystemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<Ticks, std::ratio<1, 10'000'000>>>(since);
    return AddHeld(Clock::UnixEpoch, ticks.count());
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Years are counted from March, so that a leap day falls at the end; January and February
    // belong to the year before. For 2000-03-01 the era is 5 and the day of the era 0, giving 5 *
    // 146097 - 719468 = 11017 days.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // The 153 / 5 pattern yields the days before each month counted from March: April (1) gives
    // 155 / 5 = 31, May (2) gives 308 / 5 = 61.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is day 135080 of era 4, then day 306
// of year 369 in it, with month index 10. That is January 1, and the year is raised by one to 1970
// because January belongs to the March-based year 1969.
void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(std::int64_t year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `at`.
bool Digits(std::string_view text, std::size_t& at, std::size_t count, unsigned& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    at += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::optional<Ticks> ParseInstant(std::string_view text) {
    std::size_t at = 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') ||
        !Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute)) {
        return std::nullopt;
    }
    if (at < text.size() && text[at] == ':' && (++at, !Digits(text, at, 2, second))) return std::nullopt;
    // The order of these tests matters: the month is checked before DaysInMonth uses it as a table
    // index.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
        return std::nullopt;
    }
    std::int64_t zoneSeconds = 0;
    if (Expect(text, at, 'Z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool west = text[at++] == '-';
        unsigned zoneHours = 0, zoneMinutes = 0;
        if (!Digits(text, at, 2, zoneHours) || !Expect(text, at, ':') || !Digits(text, at, 2, zoneMinutes) ||
            zoneHours > 14 || zoneMinutes > 59) {
            return std::nullopt;
        }
        // 09:00+01:00 gives 3600 here, which is subtracted below, so the instant is 08:00 UTC.
        zoneSeconds = (west ? -1 : 1) * static_cast<std::int64_t>(zoneHours * 3600 + zoneMinutes * 60);
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    const std::int64_t unixSeconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return FileTimeFromUnix(unixSeconds - zoneSeconds);
}

// "+1d2h30m15s": a sign, then one or more counts with their units.
std::optional<Ticks> ParseOffset(std::string_view text) {
    // A century either way is far past any use and far inside 64 bits of ticks.
    constexpr std::int64_t kMaxSeconds = 100LL * 366 * 86400;
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const bool back = text[0] == '-';
    std::int64_t seconds = 0;
    std::size_t at = 1;
    while (at < text.size()) {
        std::int64_t count = 0;
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            count = count * 10 + (text[at] - '0');
            // Testing after each digit keeps count small enough that neither the next digit nor
            // the product with 86400 can overflow.
            if (count > kMaxSeconds) return std::nullopt;
            ++at;
        }
        if (at == start || at == text.size()) return std::nullopt;
        const char unit = text[at++];
        const std::int64_t scale = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
        if (scale == 0) return std::nullopt;
        // Units may come in any order and may repeat, each part adding to the sum: +1d2h30m is
        // 86400 + 7200 + 1800 = 95400 seconds.
        seconds += count * scale;
        if (seconds > kMaxSeconds) return std::nullopt;
    }
    return (back ? -seconds : seconds) * Clock::TicksPerSecond;
}

}  // namespace

Ticks Clock::UtcNow() {
    const Ticks value = g_value.load();
    switch (g_mode.load()) {
        case Mode::Frozen:
            return value;
        case Mode::Started:
            // If the source read 12.5 seconds at the start and reads 14.0 now, the clock stands
            // 15,000,000 ticks past its start instant.
            return AddHeld(value, Saturated(static_cast<long double>(SourceSeconds() - g_sourceAtStart.load()) *
                                            TicksPerSecond));
        case Mode::System:
            break;
    }
    return AddHeld(SystemNow(), value);
}

std::int64_t Clock::UnixNow() { return UnixFromFileTime(UtcNow()); }

void Clock::UseSystemTime() {
    g_mode = Mode::System;
    g_value = 0;
}

void Clock::SetOffset(Ticks offset) {
    g_mode = Mode::System;
    g_value = offset;
}

void Clock::StartAt(Ticks instant) {
    g_sourceAtStart = SourceSeconds();
    g_value = instant;
    g_mode = Mode::Started;
}

void Clock::Freeze(Ticks instant) {
    g_value = instant;
    g_mode = Mode::Frozen;
}

// The reading in each mode is built on g_value, so moving it moves the clock in all three. The
// load and the store are separate steps, so two threads must not advance at once.
void Clock::Advance(Ticks delta) { g_value = AddHeld(g_value.load(), delta); }

void Clock::SetRunningSource(std::function<double()> seconds) {
    const bool started = g_mode.load() == Mode::Started;
    // Read before the swap, because the new source may count from a different zero.
    const Ticks now = started ? UtcNow() : 0;
    {
        // The lock ends with this block: StartAt reads the new source, which takes the mutex
        // again.
        const std::lock_guard<std::mutex> lock(g_sourceMutex);
        g_source = std::move(seconds);
    }
    // A started clock goes on from where it stands, now counted by the new source.
    if (started) StartAt(now);
}

Ticks FileTimeFromUnix(std::int64_t seconds) {
    return Saturated(static_cast<long double>(seconds) * Clock::TicksPerSecond + Clock::UnixEpoch);
}

std::int64_t UnixFromFileTime(Ticks ticks) {
    const Ticks since = TicksBetween(ticks, Clock::UnixEpoch);
    const Ticks whole = since / Clock::TicksPerSecond;
    // Division truncates toward zero, so a negative remainder means one second less: one tick
    // before 1970 gives whole 0 and remainder -1, and the result is -1.
    return since % Clock::TicksPerSecond < 0 ? whole - 1 : whole;
}

Ticks TicksBetween(Ticks a, Ticks b) {
    Ticks difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return a > b ? kMax : kMin;
    return difference;
}

std::string FormatUtc(Ticks ticks) {
    const std::int64_t unixSeconds = UnixFromFileTime(ticks);
    std::int64_t days = unixSeconds / 86400;
    std::int64_t rest = unixSeconds % 86400;
    // Second -1 divides into day 0 and rest -1; the correction makes that day -1 and rest 86399,
    // printed as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month, day,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return text;
}

std::optional<ClockSetting> ParseClockSetting(std::string_view text, std::string& error) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        if (const std::optional<Ticks> offset = ParseOffset(text)) return ClockSetting{ClockSetting::Kind::Offset, *offset};
        error = "expected an offset such as +25h, -30m, +2d or +1d2h30m (at most 100 years)";
        return std::nullopt;
    }
    if (const std::optional<Ticks> instant = ParseInstant(text)) return ClockSetting{ClockSetting::Kind::Instant, *instant};
    error = "expected a UTC instant such as 2026-12-25T08:00:00Z (or with an offset, +01:00) or an offset such as +25h";
    return std::nullopt;
}

void ApplyClockSetting(const ClockSetting& setting) {
    if (setting.kind == ClockSetting::Kind::Instant) {
        Clock::StartAt(setting.value);
    } else {
        Clock::SetOffset(setting.value);
    }
}

}  // namespace Nuvra::Platform
