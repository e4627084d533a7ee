#pragma once
// Half done on every date; stores nothing.

#include "framework/DailyChallenge/IDailyChallengeProgressProvider.hpp"

namespace Tavelic::DailyChallenge::ProgressProviders {

class MockDailyChallengeProgressProvider : public IDailyChallengeProgressProvider {
public:
    float GetProgressForDate(Time::DateTime) override { return 0.5f; }
    void SetProgressForDate(Time::DateTime, float) override {}
};

}  // namespace Tavelic::DailyChallenge::ProgressProviders
