#include "framework/DailyChallenge/Month.hpp"

#include <utility>

namespace Tavelic::DailyChallenge {

Month::Month(int index, int year, std::vector<std::unique_ptr<Day>> days)
    : _index(index), _year(year), _days(std::move(days)) {
    for (const auto& day : _days) {
        // The days live exactly as long as the month, so the handlers need no unsubscribing.
        day->completed().Subscribe([this](Day& d) { OnDayCompleted(d); });
        day->progressChanged().Subscribe([this](Day& d, float progress) { OnDayProgressChanged(d, progress); });
    }
    _wasCompleted = isCompleted();
}

bool Month::isCompleted() const {
    bool anyAvailable = false;
    for (const auto& day : _days) {
        if (!day->isAvailable()) continue;
        anyAvailable = true;
        if (!day->isCompleted()) return false;
    }
    return anyAvailable;
}

void Month::OnDayCompleted(Day&) {
    if (_wasCompleted || !isCompleted()) return;
    _wasCompleted = true;
    _completed.Raise(*this);
}

void Month::OnDayProgressChanged(Day&, float) {
    // Only a drop is noted here: a rise is reported by the day's completion,
    // after the day's own listeners.
    if (_wasCompleted && !isCompleted()) _wasCompleted = false;
}

}  // namespace Tavelic::DailyChallenge
