/*
 * The constructor walks month by month, makes every Day with the one shared provider, hands the
 * days to their Month, and forwards both kinds of completion to the module's own events. Later
 * progress changes therefore reach module listeners without the module polling anything.
 */
#include "framework/DailyChallenge/DailyChallengeModule.hpp"

#include <stdexcept>
#include <utility>

namespace Tavelic::DailyChallenge {

DailyChallengeModule::DailyChallengeModule(Time::DateTime startDate, Time::DateTime endDate,
                                           std::shared_ptr<IDailyChallengeProgressProvider> progressProvider) {
    if (!progressProvider) throw std::invalid_argument("the daily challenge needs a progress provider");

    const int startYear = startDate.Year(), startMonth = startDate.Month(), startDay = startDate.Day();
    const int endYear = endDate.Year(), endMonth = endDate.Month(), endDay = endDate.Day();
    int year = startYear;
    int month = startMonth;
    do {
        const int length = Time::DateTime::DaysInMonth(year, month);
        // Only the first and last months are cut short. From 30 January to 2 February, January has
        // 30 to 31 available and February 1 to 2; the other days exist but are unavailable.
        const int first = (year == startYear && month == startMonth) ? startDay : 1;
        const int last = (year == endYear && month == endMonth) ? endDay : length;

        std::vector<std::unique_ptr<Day>> days;
        days.reserve(static_cast<std::size_t>(length));
        for (int d = 1; d <= length; ++d) {
            auto day = std::make_unique<Day>(Time::DateTime(year, month, d), first <= d && d <= last, progressProvider);
            // Subscribed before the month's own handler: day reports come first.
            day->completed().Subscribe([this](Day& completedDay) { _anyDayCompleted.Raise(completedDay); });
            days.push_back(std::move(day));
        }
        auto entry = std::make_unique<Month>(month, year, std::move(days));
        entry->completed().Subscribe([this](Month& completedMonth) { _anyMonthCompleted.Raise(completedMonth); });
        _months.push_back(std::move(entry));

        // Carries December into January of the next year before the loop condition compares the
        // month with the end date.
        if (++month > 12) {
            month = 1;
            ++year;
        }
    } while (year < endYear || (year == endYear && month <= endMonth));
}

}  // namespace Tavelic::DailyChallenge
