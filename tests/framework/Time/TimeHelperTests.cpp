/*
 * Tests the conversions between seconds, clock texts, marked hours and minutes, and calendar
 * dates. Most tests walk a table of inputs and expected results, with a trace naming the failing
 * row. The tables concentrate on the edges, where the conversions differ: clock texts are held
 * within the range they can show, marked texts keep their sign, and timestamps outside the
 * calendar are refused with an exception.
 */
#include "framework/Time/TimeHelper.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tavelic::Time {
namespace {

// The trailing underscore keeps these names clear of the standard INT_MAX and INT_MIN macros.
constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();

TEST(TimeHelperTest, WholeSecondsAsClockText) {
    struct Case {
        int seconds;
        TimeFormat format;
        const char* text;
    };
    using F = TimeFormat;
    // Each format is held between zero and the largest text it can show. That is 59 * 60 + 59 =
    // 3599 seconds without hours and 99 * 3600 + 59 * 60 + 59 = 359999 with them, and the rows on
    // either side of these limits pin the change.
    const Case cases[] = {
        {5, F::MinutesSeconds, "00:05"},
        {65, F::MinutesSeconds, "01:05"},
        {600, F::MinutesSeconds, "10:00"},
        {3598, F::MinutesSeconds, "59:58"},
        {3599, F::MinutesSeconds, "59:59"},  // an hour or more is capped, not wrapped
        {7200, F::MinutesSeconds, "59:59"},
        {INT_MAX_, F::MinutesSeconds, "59:59"},
        {0, F::MinutesSeconds, "00:00"},
        {-30, F::MinutesSeconds, "00:00"},
        {INT_MIN_, F::MinutesSeconds, "00:00"},
        {59, F::HoursMinutesSeconds, "00:00:59"},
        {3661, F::HoursMinutesSeconds, "01:01:01"},
        {36000, F::HoursMinutesSeconds, "10:00:00"},
        {90000, F::HoursMinutesSeconds, "25:00:00"},  // hours are not folded into days
        {359998, F::HoursMinutesSeconds, "99:59:58"},
        {359999, F::HoursMinutesSeconds, "99:59:59"},
        {INT_MAX_, F::HoursMinutesSeconds, "99:59:59"},
        {0, F::HoursMinutesSeconds, "00:00:00"},
        {-3661, F::HoursMinutesSeconds, "00:00:00"},
        {INT_MIN_, F::HoursMinutesSeconds, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " as format " << static_cast<int>(c.format));
        EXPECT_EQ(TimeHelper::FormatToString(c.seconds, c.format), c.text);
    }
}

TEST(TimeHelperTest, FractionalSecondsAreFlooredFirst) {
    struct Case {
        float seconds;
        TimeFormat format;
        const char* text;
    };
    using F = TimeFormat;
    const float inf = std::numeric_limits<float>::infinity();
    // The fraction is dropped before formatting, so 59.9 stays "00:59" and is not rounded up to a
    // minute. Converting a float beyond the int range, an infinity or NaN to int is undefined in
    // C++, so these values have to be dealt with before the conversion; NaN counts as zero.
    const Case cases[] = {
        {59.9f, F::MinutesSeconds, "00:59"},
        {60.0f, F::MinutesSeconds, "01:00"},
        {-0.5f, F::MinutesSeconds, "00:00"},
        {3661.99f, F::HoursMinutesSeconds, "01:01:01"},
        {1e20f, F::MinutesSeconds, "59:59"},  // beyond the int range: held, not wrapped negative
        {inf, F::HoursMinutesSeconds, "99:59:59"},
        {-inf, F::MinutesSeconds, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), F::MinutesSeconds, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), F::HoursMinutesSeconds, "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " as format " << static_cast<int>(c.format));
        EXPECT_EQ(TimeHelper::FormatToString(c.seconds, c.format), c.text);
    }
}

TEST(TimeHelperTest, UnknownFormatsAreOutOfRange) {
    const auto unknown = static_cast<TimeFormat>(2);
    EXPECT_THROW(TimeHelper::FormatToString(10, unknown), std::out_of_range);
    EXPECT_THROW(TimeHelper::FormatToString(10.0f, unknown), std::out_of_range);
    EXPECT_THROW(TimeFormatExtensions::ConvertToStringFormat(unknown), std::out_of_range);
    // Looks at the message, which must mention the format and its number. This block would pass if
    // nothing were thrown, but the EXPECT_THROW checks above cover that.
    try {
        TimeHelper::FormatToString(10, unknown);
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("format"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find('2'), std::string::npos);
    }
    // Each doubled backslash in the literal is a single one in the string, standing before the
    // colon.
    EXPECT_EQ(TimeFormatExtensions::ConvertToStringFormat(TimeFormat::HoursMinutesSeconds), "hh\\:mm\\:ss");
    EXPECT_EQ(TimeFormatExtensions::ConvertToStringFormat(TimeFormat::MinutesSeconds), "mm\\:ss");
}

TEST(TimeHelperTest, HoursAndMinutesWithMarks) {
    struct Case {
        int seconds;
        const char* hourChar;
        const char* minuteChar;
        const char* text;
    };
    // Leftover seconds are dropped: 3700 is one hour and 100 seconds, hence "1h 1m". Division
    // truncates toward zero, so both parts of a negative time carry the sign. The smallest int has
    // no positive counterpart in an int, so it can't simply be negated first; its row gives
    // -596523 hours and, from the remaining -848 seconds, -14 minutes.
    const Case cases[] = {
        {3700, "h", "m", "1h 1m"},
        {90000, "h", "m", "25h 0m"},
        {59, "h", "m", "0h 0m"},
        {3700, "ч", "мин", "1ч 1мин"},
        {-3700, "h", "m", "-1h -1m"},
        {INT_MAX_, "h", "m", "596523h 14m"},
        {INT_MIN_, "h", "m", "-596523h -14m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeHelper::SecondsToHoursMinutesFormat(c.seconds, c.hourChar, c.minuteChar), c.text);
    }
}

TEST(TimeHelperTest, TimestampsRoundTripAcrossTheWholeDateRange) {
    struct Case {
        DateTime dateTime;
        std::int64_t timestamp;
    };
    // Timestamps are whole seconds from the start of 1970, negative before it. The rows cross the
    // signed and unsigned 32-bit limits, which a narrower type would wrap, and end with the last
    // and first seconds of the calendar. Each row is checked in both directions.
    const Case cases[] = {
        {DateTime(1970, 1, 1), 0},
        {DateTime(1970, 1, 1, 0, 1, 0), 60},
        {DateTime(1969, 12, 31, 23, 59, 59), -1},
        {DateTime(2038, 1, 19, 3, 14, 7), 2'147'483'647},
        {DateTime(2038, 1, 19, 3, 14, 8), 2'147'483'648},  // one past the 32-bit range
        {DateTime(2106, 2, 7, 6, 28, 16), 4'294'967'296},
        {DateTime(9999, 12, 31, 23, 59, 59), 253'402'300'799},
        {DateTime(1, 1, 1), -62'135'596'800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateTime.ToString());
        EXPECT_EQ(TimeHelper::FormatToTimestamp(c.dateTime), c.timestamp);
        EXPECT_EQ(TimeHelper::TimestampToDateTime(c.timestamp), c.dateTime);
    }
}

TEST(TimeHelperTest, TimestampsTruncateTowardZeroAndRefuseDatesOutsideTheRange) {
    EXPECT_EQ(TimeHelper::FormatToTimestamp(DateTime(1970, 1, 1, 0, 0, 59, 999)), 59);
    // Half a second before 1970 is -0.5, which truncates to 0 where flooring would give -1. Such a
    // date therefore shares its timestamp with the epoch and doesn't survive a round trip.
    EXPECT_EQ(TimeHelper::FormatToTimestamp(DateTime(1969, 12, 31, 23, 59, 59, 500)), 0);
    // The same timestamp as the last whole second of 9999, so the largest date can still be
    // converted back without leaving the range.
    EXPECT_EQ(TimeHelper::FormatToTimestamp(DateTime::MaxValue()), 253'402'300'799);

    // The first two values lie one second outside either end of the calendar. The other two are
    // the limits of the 64-bit type, which must be refused as well and not overflow into a valid
    // date.
    for (std::int64_t timestamp :
         {std::int64_t{253'402'300'800}, std::int64_t{-62'135'596'801}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(timestamp);
        EXPECT_THROW(TimeHelper::TimestampToDateTime(timestamp), std::out_of_range);
    }
}

}  // namespace
}  // namespace Tavelic::Time
