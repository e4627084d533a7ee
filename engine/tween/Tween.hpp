#pragma once
// A timed change, advanced by the tween system after the frame's updates.
//
// Timing: a tween waits its delay, then plays its duration once per loop.
// Loops: 1 plays once (0 counts as 1), n plays n times, -1 never ends.
// Restart loops jump back to the start value; Yoyo loops play forwards and
// backwards in turn (the easing mirrored). A tween advances from the first
// tween update of the frame after the one in which it was made, so the
// frame that makes it still shows its start.
//
// Targets: a tween tied to an object (SetTarget; the shortcuts in Tweens.hpp
// tie theirs) stops quietly, with no callbacks, once that object is
// destroyed, and Tweens::Kill(target) stops every tween of it.
//
// Kill stops a tween where it is, with no callbacks; Complete jumps to its
// end (the end value of a forward pass for an endless tween) and calls
// OnComplete. Callbacks that throw are logged and end that tween.
//
// Tweens are shared objects: the system keeps them while they run; callers
// may keep a pointer to control them later. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Sequence;
class TweenSystem;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Meant for before the tween starts.
    Tween& SetEase(Ease ease);
    /// Seconds before the first loop (ignored once started; negative is 0).
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: advance by real (unscaled) time, so it runs at time scale 0.
    /// Default false: scaled game time.
    Tween& SetUpdate(bool unscaledTime);
    /// Ties the tween to an object; nullptr unties it.
    Tween& SetTarget(const Object* target);
    /// After the last loop (never for an endless tween unless completed).
    Tween& OnComplete(std::function<void()> callback);
    /// After every loop, the last one included (before OnComplete).
    Tween& OnStepComplete(std::function<void()> callback);

    // Control.
    /// Stops now, without callbacks; with complete, Complete() first.
    void Kill(bool complete = false);
    /// Jumps to the end and calls the callbacks; a nested tween is only
    /// killed (its sequence owns its time).
    void Complete();
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    // State.
    /// Neither killed nor complete.
    bool isActive() const { return !_killed && !_complete; }
    bool isPlaying() const { return isActive() && !_paused; }
    bool isComplete() const { return _complete; }
    bool isKilled() const { return _killed; }
    /// Whether the tween has begun (left its delay).
    bool isStarted() const { return _started; }
    /// Part of a sequence.
    bool isNested() const { return _parent != nullptr; }
    /// One loop, in seconds.
    float duration() const { return _duration; }
    /// Every loop (infinity when endless), without the delay.
    double fullDuration() const;
    float delay() const { return _delay; }
    Ease ease() const { return _ease; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    bool isUnscaled() const { return _unscaled; }
    int completedLoops() const { return _completedLoops; }
    /// Seconds played since the delay ended, over every loop.
    double elapsed() const { return _elapsed; }
    /// The target, or nullptr (also once it has been destroyed).
    Object* target() const { return _target.Get(); }
    bool HasTarget(const Object& object) const;

protected:
    Tween(float duration, Ease ease);
    /// The first time the tween begins (start values are read here).
    virtual void OnStartup() {}
    /// Shows the state `position` seconds into a forward pass (0..duration):
    /// a backward yoyo pass comes here mirrored. Not yet eased.
    virtual void ApplyPosition(float position) = 0;
    /// Back to the start (a restarting loop begins again): shows the start.
    virtual void OnRewind() { ApplyPosition(0); }
    /// Stops nested tweens of a target; returns how many.
    virtual int KillNested(const Object& /*target*/, bool /*complete*/) { return 0; }
    /// The target was given and is gone.
    bool TargetGone() const { return _hasTarget && !_target; }
    /// Sequences grow while they are built.
    void SetDuration(float seconds) { _duration = seconds; }

private:
    friend class Sequence;
    friend class TweenSystem;
    friend class Tweens;

    /// The top-level step: delay, then play.
    void Advance(float dt);
    /// Moves forward to elapsed time e (after the delay), crossing loops.
    /// Runs OnStartup once; false (and the tween killed) when it threw.
    bool EnsureStarted();
    /// ApplyPosition; false (and the tween killed) when it threw.
    bool SafeApply(float position);
    void MoveTo(double e);
    /// For sequences: shows local time t, forwards or backwards.
    void Goto(double t);
    /// Back to its start, keeping the start values read.
    void Rewind();
    /// Shows time t of the current pass; false when the tween died.
    bool ShowPass(double t);
    bool Alive() const { return !_killed; }
    /// Runs a callback; an exception is logged and kills the tween.
    void Call(const std::function<void()>& callback);

    float _duration;
    Ease _ease;
    float _delay = 0;
    double _delayElapsed = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _hasTarget = false;
    Handle<Object> _target;
    std::function<void()> _onComplete;
    std::function<void()> _onStepComplete;

    bool _started = false;
    bool _killed = false;
    bool _complete = false;
    bool _paused = false;
    int _completedLoops = 0;
    double _elapsed = 0;
    Sequence* _parent = nullptr;
    std::uint64_t _createdFrame = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
