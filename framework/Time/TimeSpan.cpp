/*
 * Builds durations from seconds, combines them with checked arithmetic and prints them. Each
 * result is a signed 64-bit tick count, and a value that does not fit throws before a TimeSpan is
 * made from it. FromSeconds goes through whole milliseconds, whereas FromWholeSeconds stays in
 * integers and so loses no precision on large counts.
 */
#include "framework/Time/TimeSpan.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace Tavelic::Time {

namespace {

// The widest millisecond counts whose ticks still fit.
constexpr std::int64_t MAX_MILLISECONDS = std::numeric_limits<std::int64_t>::max() / TimeSpan::TICKS_PER_MILLISECOND;
// Division truncates toward zero, so multiplying either limit back by the ticks per millisecond
// stays inside the 64-bit range.
constexpr std::int64_t MIN_MILLISECONDS = std::numeric_limits<std::int64_t>::min() / TimeSpan::TICKS_PER_MILLISECOND;

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    if (std::isnan(seconds)) throw std::invalid_argument("TimeSpan.FromSeconds: the value is not a number");
    // The half is added away from zero because the later cast truncates toward zero. -1.2346 s
    // becomes -1234.6 - 0.5 = -1235.1 and ends as -1235 ms; adding +0.5 would give -1234.
    double milliseconds = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    // Range test before the cast: converting an out-of-range double is undefined.
    // Both limits are exact in double precision; infinities fail here too.
    if (!(milliseconds < static_cast<double>(MAX_MILLISECONDS) + 1.0 &&
          milliseconds > static_cast<double>(MIN_MILLISECONDS) - 1.0))
        throw std::overflow_error("TimeSpan.FromSeconds: the duration is too long");
    auto whole = static_cast<std::int64_t>(milliseconds);  // truncates toward zero
    // Within these limits the multiplication into ticks cannot overflow.
    if (whole > MAX_MILLISECONDS || whole < MIN_MILLISECONDS)
        throw std::overflow_error("TimeSpan.FromSeconds: the duration is too long");
    return TimeSpan(whole * TICKS_PER_MILLISECOND);
}

TimeSpan TimeSpan::FromWholeSeconds(std::int64_t seconds) {
    std::int64_t ticks = 0;
    // The builtin returns true when the exact product does not fit. Testing after a plain
    // multiplication would be too late, as signed overflow is undefined behaviour.
    if (__builtin_mul_overflow(seconds, TICKS_PER_SECOND, &ticks))
        throw std::overflow_error("TimeSpan.FromWholeSeconds: the duration is too long");
    return TimeSpan(ticks);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t ticks = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &ticks))
        throw std::overflow_error("TimeSpan: the sum is too long");
    return TimeSpan(ticks);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t ticks = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &ticks))
        throw std::overflow_error("TimeSpan: the difference is too long");
    return TimeSpan(ticks);
}

TimeSpan TimeSpan::operator-() const {
    // In two's complement the minimum has no positive counterpart, so negating it would overflow.
    if (_ticks == std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("TimeSpan: the minimum duration cannot be negated");
    return TimeSpan(-_ticks);
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so the minimum value has one too.
    bool negative = _ticks < 0;
    // Unsigned subtraction wraps by definition: for -1 tick it gives 1, and for the minimum it
    // gives 2 to the power 63, which a signed value could not hold.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    std::uint64_t days = magnitude / TICKS_PER_DAY;
    std::uint64_t rest = magnitude % TICKS_PER_DAY;
    // The rest is shorter than a day, so hours stay at 0-23 without a modulo, unlike the minutes
    // and seconds below.
    auto hours = static_cast<unsigned>(rest / TICKS_PER_HOUR);
    auto minutes = static_cast<unsigned>(rest / TICKS_PER_MINUTE % 60);
    auto seconds = static_cast<unsigned>(rest / TICKS_PER_SECOND % 60);
    auto fraction = static_cast<unsigned>(rest % TICKS_PER_SECOND);

    char buffer[64];
    int n = 0;
    // The day part appears only when it is nonzero. 93784.5 seconds prints as
    // "1.02:03:04.5000000", and the same span less one day as "02:03:04.5000000".
    if (days > 0)
        n = std::snprintf(buffer, sizeof buffer, "%s%llu.%02u:%02u:%02u", negative ? "-" : "",
                          static_cast<unsigned long long>(days), hours, minutes, seconds);
    else
        n = std::snprintf(buffer, sizeof buffer, "%s%02u:%02u:%02u", negative ? "-" : "", hours, minutes, seconds);
    std::string text(buffer, static_cast<std::size_t>(n));
    if (fraction != 0) {
        // The buffer can be reused because text already holds its own copy of the first part.
        std::snprintf(buffer, sizeof buffer, ".%07u", fraction);
        text += buffer;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, TimeSpan span) { return out << span.ToString(); }

}  // namespace Tavelic::Time
