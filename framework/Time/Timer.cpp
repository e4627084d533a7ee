#include "framework/Time/Timer.hpp"

namespace Tavelic::Time {

namespace {

/// a - b, held at the ends of the range instead of overflowing. Only the sign
/// of an extreme result matters to the countdown.
TimeSpan SaturatingSubtract(TimeSpan a, TimeSpan b) {
    std::int64_t ticks = 0;
    if (__builtin_sub_overflow(a.Ticks(), b.Ticks(), &ticks))
        return b.Ticks() > 0 ? TimeSpan::MinValue() : TimeSpan::MaxValue();
    return TimeSpan(ticks);
}

}  // namespace

Timer::Timer(float intervalInSeconds, bool isUnscaled)
    : _timeTotal(TimeSpan::FromSeconds(intervalInSeconds)), _isUnscaled(isUnscaled) {}

Timer::Timer(TimeSpan interval, bool isUnscaled) : _timeTotal(interval), _isUnscaled(isUnscaled) {}

void Timer::Start() {
    if (currentState() != TimerState::Scheduled) return;
    _timeLeft = _timeTotal;
    SetState(TimerState::Started);
}

void Timer::Restart() {
    _timeLeft = _timeTotal;
    // Back under the module before anyone hears of the start.
    if (_restarted) _restarted();
    SetState(TimerState::Started);
}

void Timer::Pause(bool value) {
    if (value && currentState() == TimerState::Started)
        SetState(TimerState::Paused);
    else if (!value && currentState() == TimerState::Paused)
        SetState(TimerState::Started);
}

void Timer::Cancel() {
    if (currentState() == TimerState::Completed || currentState() == TimerState::Canceled) return;
    SetState(TimerState::Canceled);
}

void Timer::Set(TimeSpan timeSpan) { _timeTotal = timeSpan; }
void Timer::Set(float seconds) { Set(TimeSpan::FromSeconds(seconds)); }
void Timer::Add(TimeSpan timeSpan) { _timeTotal += timeSpan; }
void Timer::Add(float seconds) { Add(TimeSpan::FromSeconds(seconds)); }

void Timer::Subtract(TimeSpan timeSpan) {
    if (currentState() == TimerState::Completed || currentState() == TimerState::Canceled) return;
    _timeTotal -= timeSpan;
}

void Timer::Subtract(float seconds) {
    // Converted first, so a bad value fails whatever the state.
    Subtract(TimeSpan::FromSeconds(seconds));
}

void Timer::Update(float deltaTime) {
    _timeLeft = SaturatingSubtract(_timeLeft, TimeSpan::FromSeconds(deltaTime));
    if (_timeLeft < TimeSpan::Zero()) _timeLeft = TimeSpan::Zero();
    _changed.Raise(_timeLeft);

    // A zero-length timer is done as soon as it is looked at.
    double total = _timeTotal.TotalSeconds();
    double elapsed =
        (static_cast<double>(_timeTotal.Ticks()) - static_cast<double>(_timeLeft.Ticks())) / TimeSpan::TICKS_PER_SECOND;
    _progress = total == 0 ? 1.0f : static_cast<float>(elapsed / total);
    _progressChanged.Raise(_progress);

    // Single precision on purpose: the tick comes on the frame where the
    // float sum reaches 1, and the excess is dropped.
    _oneSecondPassedChecker += deltaTime;
    if (_oneSecondPassedChecker >= 1.0f) {
        _oneSecondPassedChecker = 0;
        _oneSecondPassed.Raise();
    }

    if (_timeLeft <= TimeSpan::Zero()) SetState(TimerState::Completed);
}

}  // namespace Tavelic::Time
