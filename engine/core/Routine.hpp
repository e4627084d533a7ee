#pragma once
// Stepped routines: C++20 coroutines resumed by the engine's frame loop.
//
//   Routine Blink(Handle<Sprite> s) {
//       while (s) { ...; co_await WaitForSeconds(0.5f); }
//   }
//   behaviour.StartRoutine(Blink(sprite));
//
// Waits: NextFrame, WaitWhile / WaitUntil (tested when reached, then once
// per frame), WaitForSeconds (scaled time), WaitForSecondsRealtime
// (unscaled), WaitForEndOfFrame, an AsyncOperation, and another Routine.
//
// Awaiting another routine starts it at once; when it finishes, the parent
// resumes immediately, in the same frame and the same phase. An exception
// escaping a routine ends it, is rethrown into a parent that awaits it, and
// when it escapes the outermost routine it is logged; nothing else stops.
// Coroutine parameters are copied into the frame: take them by value.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class Behaviour;
struct RoutineTask;

/// Identifies a started routine; 0 means none.
using RoutineId = std::uint64_t;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(_h); }
    bool done() const { return !_h || _h.done(); }

    // Awaiting a routine from another routine.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
        if (_h && _h.promise().exception) std::rethrow_exception(_h.promise().exception);
    }

private:
    friend struct RoutineTask;
    friend class RoutineScheduler;
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Predicate, ScaledTime, UnscaledTime, Async };
    Kind kind = Kind::None;
    std::uint64_t frame = 0;  // frame of suspension: never resumed in that frame's routine phase
    double until = 0;
    std::function<bool()> ready;  // Predicate: resume when it returns true
    std::shared_ptr<AsyncOperation> operation;
};

namespace detail {
/// Records the wait on the task of the routine being suspended.
void SuspendOn(Routine::Handle h, RoutineWait wait);
double ScaledTimeNow();
double UnscaledTimeNow();
std::uint64_t FrameNow();
bool IsOperationDone(const AsyncOperation& op);
}  // namespace detail

struct WaitAwaiterBase {
    RoutineWait wait;
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

/// Resume in the next frame, after the OnUpdate calls.
struct NextFrame : WaitAwaiterBase {
    NextFrame() { wait.kind = RoutineWait::Kind::NextFrame; }
    bool await_ready() const noexcept { return false; }
};

/// Resume at the end of this frame (after rendering, before destruction).
struct WaitForEndOfFrame : WaitAwaiterBase {
    WaitForEndOfFrame() { wait.kind = RoutineWait::Kind::EndOfFrame; }
    bool await_ready() const noexcept { return false; }
};

/// Wait until the condition is true; tested when reached, then once a frame.
struct WaitUntil : WaitAwaiterBase {
    explicit WaitUntil(std::function<bool()> condition) {
        wait.kind = RoutineWait::Kind::Predicate;
        wait.ready = std::move(condition);
    }
    bool await_ready() const { return !wait.ready || wait.ready(); }
};

/// Wait while the condition is true; tested when reached, then once a frame.
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> condition)
        : WaitUntil(condition ? std::function<bool()>([c = std::move(condition)] { return !c(); })
                              : std::function<bool()>{}) {}
};

/// Scaled seconds: paused while the time scale is 0. Always at least one frame.
struct WaitForSeconds : WaitAwaiterBase {
    explicit WaitForSeconds(double seconds) {
        wait.kind = RoutineWait::Kind::ScaledTime;
        wait.until = detail::ScaledTimeNow() + seconds;
    }
    bool await_ready() const noexcept { return false; }
};

/// Unscaled (real) seconds. Always at least one frame.
struct WaitForSecondsRealtime : WaitAwaiterBase {
    explicit WaitForSecondsRealtime(double seconds) {
        wait.kind = RoutineWait::Kind::UnscaledTime;
        wait.until = detail::UnscaledTimeNow() + seconds;
    }
    bool await_ready() const noexcept { return false; }
};

/// Wait for an asynchronous operation (a scene load). Resumes in the
/// routine phase of the frame after the operation completed.
struct WaitForOperation : WaitAwaiterBase {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op) {
        wait.kind = RoutineWait::Kind::Async;
        wait.operation = std::move(op);
    }
    bool await_ready() const { return !wait.operation || detail::IsOperationDone(*wait.operation); }
};
inline WaitForOperation operator co_await(std::shared_ptr<AsyncOperation> op) {
    return WaitForOperation(std::move(op));
}

}  // namespace engine
