#pragma once
// The time module's countdown. Timers are shared: the module and every caller
// that keeps one refer to the same object.

#include <functional>

#include "engine/core/Event.hpp"
#include "framework/Common/StatefulObject.hpp"
#include "framework/Time/ITimer.hpp"
#include "framework/Time/TimeSpan.hpp"
#include "framework/Time/TimerState.hpp"

namespace Tavelic::Time {

class TimeModule;

class Timer : public Common::StatefulObject<TimerState>, public virtual ITimer {
public:
    /// The interval is taken to the nearest millisecond (see TimeSpan::FromSeconds).
    Timer(float intervalInSeconds, bool isUnscaled);
    Timer(TimeSpan interval, bool isUnscaled);

    engine::Event<TimerState>& stateChanged() override { return StatefulObject::stateChanged; }
    engine::Event<TimeSpan>& changed() override { return _changed; }
    engine::Event<>& oneSecondPassed() override { return _oneSecondPassed; }
    engine::Event<float>& progressChanged() override { return _progressChanged; }

    TimerState currentState() const override { return StatefulObject::currentState(); }
    TimerState previousState() const override { return StatefulObject::previousState(); }
    TimeSpan timeTotal() const override { return _timeTotal; }
    TimeSpan timeLeft() const override { return _timeLeft; }
    bool isUnscaled() const override { return _isUnscaled; }
    float progress() const override { return _progress; }

    void Start() override;
    void Restart() override;
    void Pause(bool value) override;
    void Update(float deltaTime) override;
    void Cancel() override;

    void Set(TimeSpan timeSpan) override;
    void Set(float seconds) override;
    void Add(TimeSpan timeSpan) override;
    void Add(float seconds) override;
    void Subtract(TimeSpan timeSpan) override;
    void Subtract(float seconds) override;

private:
    friend class TimeModule;

    engine::Event<TimeSpan> _changed;
    engine::Event<> _oneSecondPassed;
    engine::Event<float> _progressChanged;
    TimeSpan _timeTotal;
    TimeSpan _timeLeft;
    bool _isUnscaled;
    float _progress = 0;
    float _oneSecondPassedChecker = 0;
    // Set by the module that scheduled the timer: a restart after the module
    // dropped it (once Completed or Canceled) hands it back for updates.
    std::function<void()> _restarted;
};

}  // namespace Tavelic::Time
