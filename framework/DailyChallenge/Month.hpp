#pragma once
// One calendar month of the challenge and its days. The month is complete
// when it has available days and every one of them is complete; days outside
// the challenge's dates do not count.

#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/DailyChallenge/Day.hpp"

namespace Tavelic::DailyChallenge {

class Month {
public:
    /// index is the calendar month, 1 to 12. The month owns its days.
    Month(int index, int year, std::vector<std::unique_ptr<Day>> days);
    Month(const Month&) = delete;
    Month& operator=(const Month&) = delete;

    /// Raised when a day's completion completes the month.
    engine::Event<Month&>& completed() { return _completed; }

    int index() const { return _index; }
    int year() const { return _year; }
    const std::vector<std::unique_ptr<Day>>& days() const { return _days; }
    bool isCompleted() const;

private:
    void OnDayCompleted(Day& day);
    void OnDayProgressChanged(Day& day, float progress);

    engine::Event<Month&> _completed;
    const int _index;
    const int _year;
    const std::vector<std::unique_ptr<Day>> _days;
    // Whether the month has been complete since its last report, so that a
    // completion is reported once, when it happens.
    bool _wasCompleted = false;
};

}  // namespace Tavelic::DailyChallenge
