#pragma once
// A countdown. Its time module advances it once a frame while it is Started;
// it reports the time left, the progress, a tick about once a second and
// every state change.

#include "engine/core/Event.hpp"
#include "framework/Time/TimeSpan.hpp"
#include "framework/Time/TimerState.hpp"

namespace Tavelic::Time {

class ITimer {
public:
    virtual ~ITimer() = default;

    /// Raised with the new state after every state change (also to the same state).
    virtual engine::Event<TimerState>& stateChanged() = 0;
    /// Raised with the time left on every update.
    virtual engine::Event<TimeSpan>& changed() = 0;
    /// Raised on the update that brings the accumulated frame time to a second.
    virtual engine::Event<>& oneSecondPassed() = 0;
    /// Raised with the progress on every update.
    virtual engine::Event<float>& progressChanged() = 0;

    virtual TimerState currentState() const = 0;
    virtual TimerState previousState() const = 0;
    virtual TimeSpan timeTotal() const = 0;
    virtual TimeSpan timeLeft() const = 0;
    virtual bool isUnscaled() const = 0;
    /// Elapsed over total, not clamped; 1 for a zero-length timer once updated.
    virtual float progress() const = 0;

    /// Scheduled only: time left becomes the total and the timer starts.
    virtual void Start() = 0;
    /// Any state: time left becomes the total and the timer starts.
    virtual void Restart() = 0;
    /// true: Started becomes Paused; false: Paused becomes Started.
    virtual void Pause(bool value) = 0;
    /// Advances by this many seconds; makes no state test of its own.
    virtual void Update(float deltaTime) = 0;
    /// Any state but Completed and Canceled becomes Canceled.
    virtual void Cancel() = 0;

    // These change the total only; a running countdown keeps its time left.
    virtual void Set(TimeSpan timeSpan) = 0;
    virtual void Set(float seconds) = 0;
    virtual void Add(TimeSpan timeSpan) = 0;
    virtual void Add(float seconds) = 0;
    /// Ignored once the timer is Completed or Canceled.
    virtual void Subtract(TimeSpan timeSpan) = 0;
    virtual void Subtract(float seconds) = 0;
};

}  // namespace Tavelic::Time
