#pragma once
// Keeps the progress (0 to 1) of each challenge day.

#include "framework/Time/DateTime.hpp"

namespace Tavelic::DailyChallenge {

class IDailyChallengeProgressProvider {
public:
    virtual ~IDailyChallengeProgressProvider() = default;
    virtual float GetProgressForDate(Time::DateTime dateTime) = 0;
    virtual void SetProgressForDate(Time::DateTime dateTime, float progress) = 0;
};

}  // namespace Tavelic::DailyChallenge
