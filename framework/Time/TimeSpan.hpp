#pragma once
// A duration: a signed 64-bit count of 100-nanosecond ticks.
//
// Durations given in seconds are taken to the nearest whole millisecond,
// halves away from zero, so a frame of 1/60 s counts as 17 ms. Arithmetic is
// checked: a result beyond the tick range throws std::overflow_error instead
// of wrapping.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>

namespace Tavelic::Time {

class TimeSpan {
public:
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 1'000 * TICKS_PER_MILLISECOND;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// Seconds to the nearest whole millisecond, halves away from zero.
    /// NaN throws std::invalid_argument; a value beyond the range (infinities
    /// too) throws std::overflow_error.
    static TimeSpan FromSeconds(double seconds);
    /// Whole units; a result beyond the range throws std::overflow_error.
    static TimeSpan FromWholeSeconds(std::int64_t seconds);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }

    constexpr std::int64_t Ticks() const { return _ticks; }

    // Components; each carries the sign of the duration.
    constexpr int Days() const { return static_cast<int>(_ticks / TICKS_PER_DAY); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TICKS_PER_HOUR % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TICKS_PER_MINUTE % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TICKS_PER_SECOND % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TICKS_PER_MILLISECOND % 1000); }

    // The whole duration in one unit, in double precision.
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TICKS_PER_SECOND; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TICKS_PER_MILLISECOND; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TICKS_PER_MINUTE; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TICKS_PER_HOUR; }
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TICKS_PER_DAY; }

    /// Checked; std::overflow_error when the result leaves the range.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    /// Negating the minimum throws std::overflow_error.
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

private:
    std::int64_t _ticks = 0;
};

std::ostream& operator<<(std::ostream& out, TimeSpan span);

}  // namespace Tavelic::Time
