#pragma once
// Lays out every day of every month from the start date's month to the end
// date's month; the days from the start date to the end date are available.
// The calendar is fixed once built; only progress changes.

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/DailyChallenge/IDailyChallengeModule.hpp"
#include "framework/DailyChallenge/IDailyChallengeProgressProvider.hpp"
#include "framework/Time/DateTime.hpp"

namespace Tavelic::DailyChallenge {

class DailyChallengeModule : public IDailyChallengeModule {
public:
    /// The times of day are ignored. The start date's month is always built,
    /// even when the end date lies before it. std::invalid_argument without a
    /// provider.
    DailyChallengeModule(Time::DateTime startDate, Time::DateTime endDate,
                         std::shared_ptr<IDailyChallengeProgressProvider> progressProvider);
    DailyChallengeModule(const DailyChallengeModule&) = delete;
    DailyChallengeModule& operator=(const DailyChallengeModule&) = delete;

    engine::Event<Day&>& anyDayCompleted() override { return _anyDayCompleted; }
    engine::Event<Month&>& anyMonthCompleted() override { return _anyMonthCompleted; }
    const std::vector<std::unique_ptr<Month>>& months() const override { return _months; }

private:
    engine::Event<Day&> _anyDayCompleted;
    engine::Event<Month&> _anyMonthCompleted;
    std::vector<std::unique_ptr<Month>> _months;
};

}  // namespace Tavelic::DailyChallenge
