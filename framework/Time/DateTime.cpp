/*
 * Converts between calendar dates and a single count of 100-nanosecond ticks since 0001-01-01. The
 * field constructor validates its parts and folds them into ticks, while Civil reverses that, and
 * Year, Month, Day and ToString each run it anew because no calendar field is stored. A shared
 * table of cumulative month lengths serves both directions. Addition and subtraction work on raw
 * ticks and pass the result to the tick constructor, which tests the range again.
 */
#include "framework/Time/DateTime.hpp"

#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace Tavelic::Time {

namespace {

// Row 1 is for leap years. Entry m - 1 holds the days before month m, and the thirteenth entry is
// the year's length, so December's length and the month search in Civil need no special case.
constexpr int DAYS_BEFORE_MONTH[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

constexpr std::int64_t DAYS_PER_400_YEARS = 146'097;
constexpr std::int64_t DAYS_PER_100_YEARS = 36'524;
constexpr std::int64_t DAYS_PER_4_YEARS = 1'461;
constexpr std::int64_t DAYS_PER_YEAR = 365;

void RequireRange(bool ok, const char* what) {
    if (!ok) throw std::out_of_range(what);
}

/// Days from 0001-01-01 to the first day of the year.
std::int64_t DaysBeforeYear(int year) {
    // Counts the completed years, so the year itself adds no leap day here. For 2001, y is 2000
    // and the sum is 730000 + 500 - 20 + 5 = 730485 days.
    std::int64_t y = year - 1;
    return y * DAYS_PER_YEAR + y / 4 - y / 100 + y / 400;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks) {
    RequireRange(ticks >= MIN_TICKS && ticks <= MAX_TICKS, "DateTime: ticks outside the date range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    RequireRange(year >= 1 && year <= 9999, "DateTime: year outside 1-9999");
    RequireRange(month >= 1 && month <= 12, "DateTime: month outside 1-12");
    // Must follow the year and month tests: DaysInMonth repeats them under its own messages, and
    // the month indexes the table.
    RequireRange(day >= 1 && day <= DaysInMonth(year, month), "DateTime: day outside the month");
    RequireRange(hour >= 0 && hour < 24, "DateTime: hour outside 0-23");
    RequireRange(minute >= 0 && minute < 60, "DateTime: minute outside 0-59");
    RequireRange(second >= 0 && second < 60, "DateTime: second outside 0-59");
    RequireRange(millisecond >= 0 && millisecond < 1000, "DateTime: millisecond outside 0-999");
    // For 2024-03-01 this is 738885 days before the year, 60 before March in a leap year and 0
    // within the month: 738945.
    std::int64_t days = DaysBeforeYear(year) + DAYS_BEFORE_MONTH[IsLeapYear(year) ? 1 : 0][month - 1] + (day - 1);
    // The unit constants are 64-bit, so each int field is widened before it is multiplied.
    _ticks = days * TimeSpan::TICKS_PER_DAY + hour * TimeSpan::TICKS_PER_HOUR + minute * TimeSpan::TICKS_PER_MINUTE +
             second * TimeSpan::TICKS_PER_SECOND + millisecond * TimeSpan::TICKS_PER_MILLISECOND;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
    RequireRange(year >= 1 && year <= 9999, "DateTime.DaysInMonth: year outside 1-9999");
    RequireRange(month >= 1 && month <= 12, "DateTime.DaysInMonth: month outside 1-12");
    const int* table = DAYS_BEFORE_MONTH[IsLeapYear(year) ? 1 : 0];
    // Neighbouring entries differ by the month's length: February of a leap year gives 60 - 31 =
    // 29.
    return table[month] - table[month - 1];
}

void DateTime::Civil(int& year, int& month, int& day) const {
    // Ticks are never negative, so this division rounds down to the whole day. The steps below
    // peel off 400-, 100-, 4- and 1-year blocks, largest first, each working on the remainder of
    // the one before.
    std::int64_t n = _ticks / TimeSpan::TICKS_PER_DAY;
    std::int64_t y400 = n / DAYS_PER_400_YEARS;
    n -= y400 * DAYS_PER_400_YEARS;
    std::int64_t y100 = n / DAYS_PER_100_YEARS;
    // A 400-year cycle has one day more than four centuries. For 0400-12-31, n is 146096 and the
    // division gives 4; holding it at 3 leaves 36524 days, which lead on to year 400 instead of
    // 401.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * DAYS_PER_100_YEARS;
    std::int64_t y4 = n / DAYS_PER_4_YEARS;
    n -= y4 * DAYS_PER_4_YEARS;
    std::int64_t y1 = n / DAYS_PER_YEAR;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * DAYS_PER_YEAR;
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* table = DAYS_BEFORE_MONTH[IsLeapYear(year) ? 1 : 0];
    // Here n is the zero-based day of the year. It is below the table's last entry, so the search
    // stops by month 12 at the latest.
    month = 1;
    while (n >= table[month]) ++month;
    day = static_cast<int>(n - table[month - 1]) + 1;
}

int DateTime::Year() const {
    int y = 0, m = 0, d = 0;
    Civil(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y = 0, m = 0, d = 0;
    Civil(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y = 0, m = 0, d = 0;
    Civil(y, m, d);
    return d;
}

DateTime DateTime::Add(TimeSpan span) const {
    // The span may be anywhere in int64, so the sum itself is checked too.
    std::int64_t ticks = 0;
    bool overflow = __builtin_add_overflow(_ticks, span.Ticks(), &ticks);
    RequireRange(!overflow && ticks >= MIN_TICKS && ticks <= MAX_TICKS, "DateTime.Add: result outside the date range");
    return DateTime(ticks);
}

DateTime DateTime::operator-(TimeSpan span) const {
    std::int64_t ticks = 0;
    // Subtracts directly instead of adding the negated span, because negating the minimum TimeSpan
    // throws std::overflow_error, while this path reports std::out_of_range.
    bool overflow = __builtin_sub_overflow(_ticks, span.Ticks(), &ticks);
    RequireRange(!overflow && ticks >= MIN_TICKS && ticks <= MAX_TICKS,
                 "DateTime.Subtract: result outside the date range");
    return DateTime(ticks);
}

DateTime DateTime::AddDays(int days) const {
    return Add(TimeSpan(static_cast<std::int64_t>(days) * TimeSpan::TICKS_PER_DAY));
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Any count beyond the whole date range fails before the multiplication could overflow.
    constexpr std::int64_t LIMIT = MAX_TICKS / TimeSpan::TICKS_PER_SECOND + 1;
    RequireRange(seconds >= -LIMIT && seconds <= LIMIT, "DateTime.AddSeconds: result outside the date range");
    return Add(TimeSpan(seconds * TimeSpan::TICKS_PER_SECOND));
}

std::string DateTime::ToString() const {
    int y = 0, m = 0, d = 0;
    Civil(y, m, d);
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    std::string text(buffer, static_cast<std::size_t>(n));
    // Seven digits match the tick size, with leading zeros kept: half a second is 5000000 ticks
    // and prints ".5000000", one tick prints ".0000001".
    if (auto fraction = static_cast<unsigned>(_ticks % TimeSpan::TICKS_PER_SECOND); fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07u", fraction);
        text += buffer;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const DateTime& dateTime) { return out << dateTime.ToString(); }

}  // namespace Tavelic::Time
