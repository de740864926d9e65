#pragma once
// The game's one wall clock. Everything that asks "what time is it" (claim
// dates, service stamps) asks here, so a run can be put at any instant and
// tests can hold the clock still and move it by hand.
//
// Instants are UTC file times: 100-nanosecond ticks since 1601-01-01 00:00:00
// UTC, the unit the save record keeps. Any thread may read the clock; it is
// set on the main thread before the services' threads start (or in tests).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Nuvra::Platform {

class Clock {
public:
    using Ticks = std::int64_t;
    static constexpr Ticks TicksPerSecond = 10'000'000;
    static constexpr Ticks TicksPerHour = 3600 * TicksPerSecond;
    /// 1970-01-01 00:00:00 UTC as a file time.
    static constexpr Ticks UnixEpoch = 116'444'736'000'000'000;

    /// Now, UTC, as a file time.
    static Ticks UtcNow();
    /// Now as whole seconds since 1970-01-01 UTC.
    static std::int64_t UnixNow();

    /// The system's time (the default).
    static void UseSystemTime();
    /// The system's time moved by `offset` ticks.
    static void SetOffset(Ticks offset);
    /// Reads `instant` now and runs on with the running source from there.
    static void StartAt(Ticks instant);
    /// Stands at `instant` until moved by Advance or set again.
    static void Freeze(Ticks instant);
    /// Moves the clock by `delta` ticks, whatever its mode.
    static void Advance(Ticks delta);
    /// Seconds that StartAt's clock runs on (default: a steady clock). The
    /// headless backend passes its frame time so a run is repeatable. Empty restores the default.
    /// A started clock reads the old source once more here: it must still be callable.
    static void SetRunningSource(std::function<double()> seconds);
};

/// Unix seconds to a file time, held at the ends of the 64-bit range instead of wrapping.
Clock::Ticks FileTimeFromUnix(std::int64_t seconds);
/// A file time to Unix seconds (floored).
std::int64_t UnixFromFileTime(Clock::Ticks ticks);
/// "2026-12-25T08:00:00Z" for a file time (whole seconds).
std::string FormatUtc(Clock::Ticks ticks);
/// `a` - `b` in ticks, held at the ends of the 64-bit range instead of overflowing.
Clock::Ticks TicksBetween(Clock::Ticks a, Clock::Ticks b);

/// What --clock asks for: an instant to start at, or an offset from the system's time.
struct ClockSetting {
    enum class Kind { Instant, Offset };
    Kind kind = Kind::Offset;
    Clock::Ticks value = 0;
};

/// Reads "2026-12-25T08:00:00Z", "2026-12-25T09:00:00+01:00" (seconds optional) or
/// an offset "+25h", "-30m", "+1d2h30m15s". Empty with `error` set when unreadable.
std::optional<ClockSetting> ParseClockSetting(std::string_view text, std::string& error);
/// Sets the clock as `setting` says.
void ApplyClockSetting(const ClockSetting& setting);

}  // namespace Nuvra::Platform
