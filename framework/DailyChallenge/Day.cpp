/*
 * Progress lives in memory and is mirrored to the provider; SetProgress compares completion before
 * and after a change to decide whether to raise completed.
 */
#include "framework/DailyChallenge/Day.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Tavelic::DailyChallenge {

namespace {
float Clamp01(float value) {
    // std::clamp would return NaN unchanged.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

Day::Day(Time::DateTime date, bool isAvailable, std::shared_ptr<IDailyChallengeProgressProvider> progressProvider)
    : _date(date.Date()), _isAvailable(isAvailable), _progressProvider(std::move(progressProvider)) {
    if (!_progressProvider) throw std::invalid_argument("a challenge day needs a progress provider");
    _progress = Clamp01(_progressProvider->GetProgressForDate(_date));
}

void Day::SetProgress(float value) {
    // Read before the overwrite: 0.4 to 1 raises completed, 1 to 1 does not, and a drop followed
    // by a new rise raises it again.
    bool wasCompleted = isCompleted();
    _progress = Clamp01(value);
    _progressChanged.Raise(*this, _progress);
    _progressProvider->SetProgressForDate(_date, _progress);
    if (isCompleted() && !wasCompleted) _completed.Raise(*this);
}

}  // namespace Tavelic::DailyChallenge
