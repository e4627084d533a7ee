/*
 * Turns elapsed seconds into a pass number and a position within that pass, then has the subclass
 * show it. For top-level tweens, Advance uses up the delay and hands the new total to MoveTo,
 * which crosses loop ends and runs callbacks. A sequence instead drives its tweens through Goto,
 * in either direction, and Rewind. EnsureStarted must come before the first position is shown.
 * Callbacks and subclass code can end the tween at many points, so the killed and complete flags
 * are tested again before play goes on.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Event.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {
/// Passes shown per step at most: a very short endless tween in a long
/// frame skips the rest rather than looping for ever.
constexpr int MAX_PASSES_PER_STEP = 1000;

// NaN, infinite and negative times become 0, so later arithmetic on durations and delays stays
// finite.
float ValidSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }
}  // namespace

Tween::Tween(float duration, Ease ease)
    : _duration(ValidSeconds(duration)), _ease(ease), _createdFrame(Time::frameCount()) {}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (!_started) _delay = ValidSeconds(seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    // A destroyed target and no target both leave the handle empty; this flag lets TargetGone tell
    // them apart.
    _hasTarget = target != nullptr;
    _target = const_cast<Object*>(target);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    _onStepComplete = std::move(callback);
    return *this;
}

double Tween::fullDuration() const {
    if (_loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(_duration) * _loops;
}

bool Tween::HasTarget(const Object& object) const {
    return _hasTarget && _target == Handle<Object>(const_cast<Object*>(&object));
}

void Tween::Call(const std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> f = callback;  // the callback may replace itself
    try {
        f();
    } catch (...) {
        detail::LogHandlerException("tween callback");
        _killed = true;
    }
}

void Tween::Kill(bool complete) {
    if (!isActive()) return;
    // Must come before the killed flag is set, since Complete does nothing on an inactive tween.
    if (complete) Complete();
    _killed = true;
}

bool Tween::EnsureStarted() {
    if (_started) return true;
    // Set before OnStartup runs, so a nested call cannot start the tween twice and a failed start
    // is not tried again.
    _started = true;
    try {
        OnStartup();
    } catch (...) {
        detail::LogHandlerException("tween start");
        _killed = true;
        return false;
    }
    return true;
}

bool Tween::SafeApply(float position) {
    try {
        ApplyPosition(position);
        return true;
    } catch (...) {
        detail::LogHandlerException("tween update");
        _killed = true;
        return false;
    }
}

void Tween::Complete() {
    if (!isActive()) return;
    if (_parent || TargetGone()) {
        _killed = true;
        return;
    }
    if (!EnsureStarted()) return;
    if (_loops >= 0) {
        MoveTo(fullDuration());
        return;
    }
    // An endless tween ends on the end value of a forward pass.
    if (!SafeApply(_duration) || !isActive()) return;
    _complete = true;
    Call(_onComplete);
}

void Tween::Advance(float dt) {
    if (!isPlaying()) return;
    if (TargetGone()) {
        _killed = true;
        return;
    }
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    double step = dt;
    if (!_started && _delayElapsed < _delay) {
        _delayElapsed += step;
        if (_delayElapsed < _delay) return;
        // Time beyond the delay is not lost: with a delay of 0.5, 0.4 already waited and a step of
        // 0.2, the tween begins 0.1 in.
        step = _delayElapsed - _delay;
    }
    MoveTo(_elapsed + step);
}

bool Tween::ShowPass(double t) {
    if (TargetGone()) {
        _killed = true;
        return false;
    }
    // An odd count of completed loops means a backward yoyo pass: with duration 2 and one loop
    // done, t = 0.5 shows position 1.5.
    bool forward = _loopType == LoopType::Restart || _completedLoops % 2 == 0;
    auto position = static_cast<float>(forward ? t : _duration - t);
    SafeApply(std::clamp(position, 0.0f, _duration));
    return !_killed;
}

// Shows the end of each pass it crosses before the one it lands in. With duration 1, 3 loops and e
// = 2.5, a fresh tween finishes two passes with their step callbacks, then shows the third at 0.5.
void Tween::MoveTo(double e) {
    if (!isActive()) return;
    if (!EnsureStarted()) return;
    const double full = fullDuration();
    // Reaching the full duration ends the last pass whatever the rounding
    // of the pass arithmetic says.
    const bool toEnd = _loops >= 0 && e >= full;
    if (toEnd) e = full;
    int passes = 0;
    while (isActive()) {
        // Multiplied out afresh rather than summed, so rounding does not build up over many loops.
        double passStart = static_cast<double>(_completedLoops) * _duration;
        bool lastPass = _loops >= 0 && _completedLoops >= _loops - 1;
        bool ends = lastPass ? toEnd : e >= passStart + _duration;
        if (!ends) {
            _elapsed = e;
            ShowPass(std::clamp(e - passStart, 0.0, static_cast<double>(_duration)));
            return;
        }
        if (!ShowPass(_duration)) return;
        ++_completedLoops;
        Call(_onStepComplete);
        // The step callback may have killed or completed the tween, and then OnComplete must not
        // run from here.
        if (!isActive()) return;
        if (_loops >= 0 && _completedLoops >= _loops) {
            _elapsed = full;
            _complete = true;
            Call(_onComplete);
            return;
        }
        // A yoyo is not rewound, as its next pass begins where this one ended.
        if (_loopType == LoopType::Restart) {
            try {
                OnRewind();
            } catch (...) {
                detail::LogHandlerException("tween update");
                _killed = true;
                return;
            }
            if (!isActive()) return;
        }
        // With no length, the end test would hold for every pass and the loop would not leave by
        // itself.
        if (_duration <= 0 && _loops < 0) {
            // A zero-length endless tween plays one pass per step.
            _elapsed = e;
            return;
        }
        if (++passes >= MAX_PASSES_PER_STEP) {
            // For an endless tween with passes of 0.5 and e = 1000, 1000 passes are shown, reached
            // is 2000 and the other 1000 are skipped.
            double reached = _duration > 0 ? std::floor(e / _duration) : static_cast<double>(_loops - 1);
            // Stopping at the last pass leaves it to be played normally, so a finite tween still
            // completes with its callbacks.
            if (_loops >= 0) reached = std::min(reached, static_cast<double>(_loops - 1));
            // Whole passes skipped keep the direction of a yoyo.
            auto skip = static_cast<long long>(reached) - _completedLoops;
            if (_loopType == LoopType::Yoyo) skip -= skip % 2;
            if (skip > 0) _completedLoops += static_cast<int>(std::min<long long>(skip, 1 << 30));
            passes = 0;
        }
    }
}

void Tween::Goto(double t) {
    if (_killed) return;
    if (TargetGone()) {
        _killed = true;
        return;
    }
    double full = fullDuration();
    t = std::clamp(t, 0.0, full);
    // A tween that has not started takes the forward path even for time 0, because MoveTo is what
    // starts it.
    if (!_started || t >= _elapsed) {
        if (!_complete) MoveTo(t);
        return;
    }
    // Backwards (a yoyo sequence): no callbacks.
    _complete = false;
    int pass = 0;
    // With duration 1 and 3 loops, t = 1.25 falls in pass 1 at 0.25. The cap keeps the index on
    // the last pass when t lies at the very end.
    if (_duration > 0) pass = std::min(static_cast<int>(std::floor(t / _duration)), std::max(_loops - 1, 0));
    _completedLoops = pass;
    _elapsed = t;
    ShowPass(t - static_cast<double>(pass) * _duration);
}

void Tween::Rewind() {
    // A tween that never started has no start values to show, so it is left alone.
    if (!_started || _killed) return;
    _completedLoops = 0;
    _elapsed = 0;
    _complete = false;
    try {
        OnRewind();
    } catch (...) {
        detail::LogHandlerException("tween update");
        _killed = true;
    }
}

}  // namespace engine
