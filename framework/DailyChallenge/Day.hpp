#pragma once
// One calendar day of the challenge with its progress from 0 to 1. The
// progress is read from the provider once, when the day is made, and written
// back on every change.

#include <memory>

#include "engine/core/Event.hpp"
#include "framework/DailyChallenge/IDailyChallengeProgressProvider.hpp"
#include "framework/Time/DateTime.hpp"

namespace Tavelic::DailyChallenge {

class Day {
public:
    /// The date is kept at midnight. std::invalid_argument without a provider.
    Day(Time::DateTime date, bool isAvailable, std::shared_ptr<IDailyChallengeProgressProvider> progressProvider);
    Day(const Day&) = delete;
    Day& operator=(const Day&) = delete;

    /// Raised when the progress reaches 1 from below.
    engine::Event<Day&>& completed() { return _completed; }
    /// Raised with the new progress on every SetProgress.
    engine::Event<Day&, float>& progressChanged() { return _progressChanged; }

    Time::DateTime date() const { return _date; }
    bool isAvailable() const { return _isAvailable; }
    float progress() const { return _progress; }
    bool isCompleted() const { return _progress >= 1.0f; }

    /// Clamps to 0..1, stores, reports progressChanged, writes to the
    /// provider, and raises completed when this call completed the day.
    void SetProgress(float value);

private:
    engine::Event<Day&> _completed;
    engine::Event<Day&, float> _progressChanged;
    const Time::DateTime _date;
    const bool _isAvailable;
    float _progress = 0.0f;
    const std::shared_ptr<IDailyChallengeProgressProvider> _progressProvider;
};

}  // namespace Tavelic::DailyChallenge
