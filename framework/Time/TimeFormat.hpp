#pragma once
// The clock layouts that TimeHelper writes.

#include <string>

namespace Tavelic::Time {

enum class TimeFormat {
    HoursMinutesSeconds = 0,
    MinutesSeconds = 1,
};

class TimeFormatExtensions {
public:
    TimeFormatExtensions() = delete;

    /// The duration layout text: "hh\:mm\:ss" or "mm\:ss" (each backslash
    /// makes the colon after it literal). std::out_of_range for any other value.
    static std::string ConvertToStringFormat(TimeFormat timeFormat);
};

}  // namespace Tavelic::Time
