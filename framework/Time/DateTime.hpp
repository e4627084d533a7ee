#pragma once
// A calendar date with a time of day, to 100-nanosecond precision, with no
// time zone: ticks since 0001-01-01 00:00:00 in the proleptic Gregorian
// calendar, up to 9999-12-31 23:59:59.9999999. Every operation that would
// leave that range throws std::out_of_range.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "framework/Time/TimeSpan.hpp"

namespace Tavelic::Time {

class DateTime {
public:
    static constexpr std::int64_t MIN_TICKS = 0;
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00, the epoch of the second counts.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks);
    /// Month 1-12, day 1 to the month's length, hour 0-23, minute and second
    /// 0-59, millisecond 0-999.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime UnixEpoch() { return DateTime(UNIX_EPOCH_TICKS); }
    static DateTime MinValue() { return DateTime(MIN_TICKS); }
    static DateTime MaxValue() { return DateTime(MAX_TICKS); }

    static bool IsLeapYear(int year);
    /// 28 to 31; std::out_of_range for a month outside 1-12 or a year outside 1-9999.
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    /// The same day at midnight.
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TICKS_PER_DAY); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TICKS_PER_DAY); }

    DateTime Add(TimeSpan span) const;
    DateTime AddDays(int days) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const;
    /// Never overflows: both sides lie in the date range.
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }

    constexpr auto operator<=>(const DateTime&) const = default;

    /// "yyyy-MM-dd HH:mm:ss", with ".fffffff" when there is a fraction.
    std::string ToString() const;

private:
    void Civil(int& year, int& month, int& day) const;
    std::int64_t _ticks = 0;
};

std::ostream& operator<<(std::ostream& out, const DateTime& dateTime);

}  // namespace Tavelic::Time
