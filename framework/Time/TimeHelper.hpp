#pragma once
// Short clock texts from second counts, and second counts from the epoch
// (1970-01-01 00:00:00 as a plain date-time, no time zone).

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/Time/DateTime.hpp"
#include "framework/Time/TimeFormat.hpp"

namespace Tavelic::Time {

class TimeHelper {
public:
    TimeHelper() = delete;

    /// The longest durations each layout can show; longer ones are capped there.
    static constexpr int MAX_MINUTES_SECONDS = 59 * 60 + 59;
    static constexpr int MAX_HOURS_MINUTES_SECONDS = 99 * 3600 + 59 * 60 + 59;

    /// "mm:ss" or "hh:mm:ss" with two digits each. Zero or less gives all
    /// zeros; durations past the layout's last value show that value
    /// ("59:59", "99:59:59"), they do not wrap. std::out_of_range for an
    /// unknown format.
    static std::string FormatToString(int seconds, TimeFormat format);
    /// The floor of the seconds, then as above. NaN counts as 0; values past
    /// the int range are held at its ends.
    static std::string FormatToString(float seconds, TimeFormat format);

    /// "{hours}{hourChar} {minutes}{minuteChar}": whole hours (not limited to
    /// 24) and the minutes within the hour, without leading zeros. Negative
    /// durations give negative parts.
    static std::string SecondsToHoursMinutesFormat(int seconds, std::string_view hourChar, std::string_view minuteChar);

    /// Whole seconds from the epoch, truncated toward zero (negative before it).
    static std::int64_t FormatToTimestamp(const DateTime& dateTime);
    /// The epoch plus the seconds; std::out_of_range outside years 1-9999.
    static DateTime TimestampToDateTime(std::int64_t timestamp);
};

}  // namespace Tavelic::Time
