/*
 * These tests pin down the tick arithmetic of TimeSpan and the calendar arithmetic of DateTime.
 * Durations are built from seconds, rounded to whole milliseconds and compared as ticks, while
 * input outside the range must raise an error instead of wrapping. The date tests walk the
 * supported range day by day and then check single dates, leap years and both ends. Each test
 * builds its own values, so they share no state and can run in any order.
 */
#include "framework/Time/TimeSpan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/Time/DateTime.hpp"

namespace Tavelic::Time {
namespace {

constexpr std::int64_t MS = TimeSpan::TICKS_PER_MILLISECOND;

TEST(TimeSpanTest, SecondsGoToTheNearestMillisecondWithHalvesAwayFromZero) {
    struct Case {
        double seconds;
        std::int64_t milliseconds;
    };
    // The expected values are whole milliseconds: 1/60 s is 16.67 ms and gives 17, 0.0015 s is 1.5
    // ms and gives 2, and -0.0015 gives -2 because halves move away from zero. The last case
    // leaves less than 0.1 s before the largest tick count.
    const Case cases[] = {
        {1.0f / 60.0f, 17},  // a frame at 60 fps
        {1.0f / 30.0f, 33}, {60.0, 60'000},
        {0.0015, 2},        {-0.0015, -2},
        {0.0004, 0},        {-0.0004, 0},
        {0.0006, 1},        {-0.0006, -1},
        {-0.0, 0},          {922'337'203'685.4, 922'337'203'685'400},  // near the top of the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.milliseconds * MS);
    }
}

TEST(TimeSpanTest, SecondsThatNameNoDurationThrowDistinctErrors) {
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    // The largest span is about 922,337,203,685.48 s, so 922,337,203,686 is just past it. NaN is
    // checked apart from these because std::invalid_argument and std::overflow_error are unrelated
    // types, and neither satisfies a check for the other.
    for (double seconds : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e15,
                           -1e15, 922'337'203'686.0, static_cast<double>(std::numeric_limits<float>::max())}) {
        SCOPED_TRACE(seconds);
        EXPECT_THROW(TimeSpan::FromSeconds(seconds), std::overflow_error);
    }
    // The whole-second count fits in 64 bits, but its product with the ticks per second does not,
    // so the multiplication itself has to be checked.
    EXPECT_THROW(TimeSpan::FromWholeSeconds(std::numeric_limits<std::int64_t>::max() / 1000), std::overflow_error);
}

TEST(TimeSpanTest, ArithmeticPastTheRangeThrowsInsteadOfWrapping) {
    const TimeSpan tick(1);
    EXPECT_THROW(TimeSpan::MaxValue() + tick, std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue() - tick, std::overflow_error);
    // In two's complement the minimum lies one further from zero than the maximum, so its negation
    // does not fit. For the same reason the negated maximum is the minimum plus one tick.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
    EXPECT_EQ((TimeSpan::MaxValue() - tick + tick), TimeSpan::MaxValue());
    EXPECT_EQ(-TimeSpan::MaxValue(), TimeSpan::MinValue() + tick);
}

TEST(TimeSpanTest, ComponentsAndTotalsCarryTheSign) {
    const TimeSpan span(2 * TimeSpan::TICKS_PER_DAY + 3 * TimeSpan::TICKS_PER_HOUR + 4 * TimeSpan::TICKS_PER_MINUTE +
                        5 * TimeSpan::TICKS_PER_SECOND + 6 * MS);
    const TimeSpan negative = -span;
    // Every component carries the sign of the whole span, so -2 days goes with -3 hours rather
    // than -3 days with a positive remainder.
    EXPECT_EQ(negative.Days(), -2);
    EXPECT_EQ(negative.Hours(), -3);
    EXPECT_EQ(negative.Minutes(), -4);
    EXPECT_EQ(negative.Seconds(), -5);
    EXPECT_EQ(negative.Milliseconds(), -6);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 5.006);
    EXPECT_EQ(span.ToString(), "2.03:04:05.0060000");
    EXPECT_EQ(negative.ToString(), "-2.03:04:05.0060000");
    // The minimum cannot be negated, so formatting it by first flipping the sign would overflow.
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

TEST(DateTimeTest, EveryDayOfTheRangeRoundTripsThroughItsCalendarDate) {
    const std::int64_t lastDay = DateTime::MAX_TICKS / TimeSpan::TICKS_PER_DAY;
    // The seed stands for a 31 December of year 0, so day 0 must come out as 1 January of year 1.
    // The check below uses 31 directly for that year, as DateTime refuses year 0.
    int previousYear = 0, previousMonth = 12, previousDay = 31;
    for (std::int64_t n = 0; n <= lastDay; ++n) {
        DateTime date(n * TimeSpan::TICKS_PER_DAY);
        int y = date.Year(), m = date.Month(), d = date.Day();
        // Each day follows the previous one: the next day of the month, or the
        // first of the next month after the month's last day.
        bool follows =
            (y == previousYear && m == previousMonth && d == previousDay + 1) ||
            (d == 1 && previousDay == (previousYear == 0 ? 31 : DateTime::DaysInMonth(previousYear, previousMonth)) &&
             ((y == previousYear && m == previousMonth + 1) ||
              (y == previousYear + 1 && m == 1 && previousMonth == 12)));
        // Stopping at the first bad day keeps one mistake from being reported for each of the
        // millions of days after it.
        if (!follows || DateTime(y, m, d).Ticks() != date.Ticks()) {
            ADD_FAILURE() << "day " << n << " is " << date.ToString();
            return;
        }
        previousYear = y, previousMonth = m, previousDay = d;
    }
    EXPECT_EQ(previousYear, 9999);
    EXPECT_EQ(previousMonth, 12);
    EXPECT_EQ(previousDay, 31);
}

TEST(DateTimeTest, KnownDatesAndTheEdgesOfTheRange) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UNIX_EPOCH_TICKS);
    // The constructor stops at whole milliseconds, so the last tick of the range lies MS - 1 ticks
    // after 23:59:59.999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + (MS - 1), DateTime::MAX_TICKS);
    const DateTime moment(2038, 1, 19, 3, 14, 8, 250);
    EXPECT_EQ(moment.Hour(), 3);
    EXPECT_EQ(moment.Minute(), 14);
    EXPECT_EQ(moment.Second(), 8);
    EXPECT_EQ(moment.Millisecond(), 250);
    EXPECT_EQ(moment.Date(), DateTime(2038, 1, 19));
    EXPECT_EQ(moment.ToString(), "2038-01-19 03:14:08.2500000");
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 1), TimeSpan(29 * TimeSpan::TICKS_PER_DAY));

    EXPECT_THROW(DateTime::MaxValue().Add(TimeSpan(1)), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
    // These two overflow 64-bit ticks on the way, not just the date range, yet the caller must
    // still see std::out_of_range and not std::overflow_error.
    EXPECT_THROW(DateTime::MaxValue().Add(TimeSpan::MaxValue()), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(std::numeric_limits<std::int64_t>::min()), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
}

TEST(DateTimeTest, ImpossibleDatesAreRefused) {
    struct Case {
        int year, month, day, hour, minute, second;
    };
    // Each row breaks one field only. 1900 is divisible by 100 but not by 400, so it has no 29
    // February, whereas 2000 has one.
    const Case cases[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 0, 1, 0, 0, 0},  {2023, 13, 1, 0, 0, 0},
        {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2023, 4, 31, 0, 0, 0}, {2023, 1, 0, 0, 0, 0},
        {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, 60}, {2023, 1, 1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute
                                        << ":" << c.second);
        EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), std::out_of_range);
    }
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

}  // namespace
}  // namespace Tavelic::Time
