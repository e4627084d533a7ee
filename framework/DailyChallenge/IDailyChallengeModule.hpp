#pragma once
// A calendar of challenge days between two dates, reporting every completed
// day and every completed month.

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/DailyChallenge/Day.hpp"
#include "framework/DailyChallenge/Month.hpp"

namespace Tavelic::DailyChallenge {

class IDailyChallengeModule {
public:
    virtual ~IDailyChallengeModule() = default;

    virtual engine::Event<Day&>& anyDayCompleted() = 0;
    virtual engine::Event<Month&>& anyMonthCompleted() = 0;
    /// Calendar order, from the start date's month to the end date's.
    virtual const std::vector<std::unique_ptr<Month>>& months() const = 0;
};

}  // namespace Tavelic::DailyChallenge
