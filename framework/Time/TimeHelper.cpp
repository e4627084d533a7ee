/*
 * Turns second counts into short clock texts and converts dates to and from epoch seconds. The
 * float overload reduces its input to an int and hands it to the int overload, where the limits
 * and the layout are applied. Epoch conversions rest on DateTime's tick count and its range
 * checks.
 */
#include "framework/Time/TimeHelper.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/Math.hpp"

namespace Tavelic::Time {

namespace {

/// Below 10: "0" and the digit; otherwise plain decimal.
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    if (value >= 0 && value < 10) digits.insert(digits.begin(), '0');
    return digits;
}

// Marked noreturn so that FormatToString can end with this call and no return value. It is reached
// when an integer cast to TimeFormat matches no case.
[[noreturn]] void ThrowUnknownFormat(TimeFormat format, const char* where) {
    throw std::out_of_range(std::string(where) +
                            ": format out of range, actual value: " + std::to_string(static_cast<int>(format)));
}

}  // namespace

std::string TimeFormatExtensions::ConvertToStringFormat(TimeFormat timeFormat) {
    switch (timeFormat) {
        case TimeFormat::HoursMinutesSeconds:
            return "hh\\:mm\\:ss";
        case TimeFormat::MinutesSeconds:
            return "mm\\:ss";
    }
    throw std::out_of_range("TimeFormatExtensions.ConvertToStringFormat: timeFormat out of range, actual value: " +
                            std::to_string(static_cast<int>(timeFormat)));
}

std::string TimeHelper::FormatToString(int seconds, TimeFormat format) {
    switch (format) {
        case TimeFormat::MinutesSeconds: {
            if (seconds <= 0) return "00:00";
            // The cap keeps minutes to two digits: 3600 seconds shows "59:59", not "60:00".
            if (seconds >= MAX_MINUTES_SECONDS) return "59:59";
            // 125 seconds gives 2 minutes and 125 - 120 = 5 seconds, so "02:05".
            int minutes = seconds / 60;
            return TwoDigits(minutes) + ":" + TwoDigits(seconds - minutes * 60);
        }
        case TimeFormat::HoursMinutesSeconds: {
            if (seconds <= 0) return "00:00:00";
            if (seconds >= MAX_HOURS_MINUTES_SECONDS) return "99:59:59";
            int hours = seconds / 3600;
            // Total minutes, less those already counted as hours: 3725 seconds is 62 minutes,
            // leaving 2, so the text is "01:02:05".
            int minutes = seconds / 60 % 60;
            return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
        }
    }
    ThrowUnknownFormat(format, "TimeHelper.FormatToString");
}

std::string TimeHelper::FormatToString(float seconds, TimeFormat format) {
    // Flooring means a second is shown once it has fully passed: 59.9 gives "00:59" in the minutes
    // layout.
    return FormatToString(engine::SaturatingTruncate(std::floor(seconds)), format);
}

std::string TimeHelper::SecondsToHoursMinutesFormat(int seconds, std::string_view hourChar,
                                                    std::string_view minuteChar) {
    // Integer division truncates toward zero, as the whole-hours count must.
    int hours = seconds / 3600;
    // Leftover seconds are dropped, not rounded. 5400 gives 1 and 30; -5400 gives -1 and -30,
    // since the remainder takes the sign of the dividend.
    int minutes = seconds / 60 % 60;
    std::string text = std::to_string(hours);
    text += hourChar;
    text += ' ';
    text += std::to_string(minutes);
    text += minuteChar;
    return text;
}

std::int64_t TimeHelper::FormatToTimestamp(const DateTime& dateTime) {
    // Exact integer division: no rounding up near a whole second, and no
    // 32-bit limit, so dates after January 2038 count on.
    return (dateTime.Ticks() - DateTime::UNIX_EPOCH_TICKS) / TimeSpan::TICKS_PER_SECOND;
}

// AddSeconds limits the count before multiplying, so an extreme timestamp throws instead of
// overflowing.
DateTime TimeHelper::TimestampToDateTime(std::int64_t timestamp) { return DateTime::UnixEpoch().AddSeconds(timestamp); }

}  // namespace Tavelic::Time
