/*
 * Runs chains of coroutines as tasks and resumes each when its wait is over. Start wraps a routine
 * in a heap-allocated task and runs it to its first wait; SuspendOn records that wait, and
 * ResumeFrameWaits or ResumeEndOfFrame later tests it and hands the task to Resume. Awaited
 * routines share their parent's task pointer, so one task follows the whole chain. Stopping marks
 * a task and frees its frames, while the task itself stays listed until Compact removes it.
 */
#include "engine/core/Routine.hpp"

#include <algorithm>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

// With a parent, returning its handle transfers control straight into it, where await_resume
// rethrows the child's stored exception. Without one, the noop handle returns control to
// RoutineScheduler::Resume, which sees finished and cleans up.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        // The parent resumes at once, in this frame and phase.
        if (p.task) {
            p.task->leaf = p.parent;
            p.task->wait = {};
        }
        return p.parent;
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

// The task pointer is copied down at each await, so a wait inside a nested child is still recorded
// on the one task the scheduler polls.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _h.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->leaf = _h;
    return _h;  // start the child now
}

namespace detail {
void SuspendOn(Routine::Handle h, RoutineWait wait) {
    RoutineTask* task = h.promise().task;
    // Without a task the chain was not started by the scheduler: no wait is recorded.
    if (!task) return;
    wait.frame = FrameNow();
    task->wait = std::move(wait);
    task->leaf = h;
}
double ScaledTimeNow() { return Time::timeAsDouble(); }
double UnscaledTimeNow() { return Time::unscaledTimeAsDouble(); }
std::uint64_t FrameNow() { return Time::frameCount(); }
bool IsOperationDone(const AsyncOperation& op) { return op.isDone(); }
}  // namespace detail

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

// Returns 0 for an empty or finished routine. The first step runs inside this call, so the
// returned id may belong to a routine that has already ended. The task is listed before that step,
// so the routine's own code can stop it.
RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = _nextId++;
    task->owner = Handle<Behaviour>(&owner);
    task->ownerRaw = &owner;
    task->root = std::move(routine);
    task->root._h.promise().task = task.get();
    task->leaf = task->root._h;
    RoutineTask& t = *task;
    _byOwner[&owner].push_back(&t);
    _tasks.push_back(std::move(task));
    RoutineId id = t.id;
    Resume(t);
    return id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.stopped || task.finished || !task.leaf) return;
    // Saved and restored because a step may call Start, which nests another Resume inside this
    // one.
    RoutineTask* outer = _running;
    _running = &task;
    // While this is set, MarkStopped leaves the frames alone: a coroutine must not be destroyed
    // while it executes.
    task.running = true;
    task.wait = {};
    task.leaf.resume();
    task.running = false;
    _running = outer;
    if (task.finished) Finish(task);
    if (task.stopped) {
        // Stopped from inside its own step: free the frames now that it has
        // suspended.
        task.root = Routine();
        task.leaf = {};
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    auto& p = task.root._h.promise();
    // Only the root's exception is left to report, since a child's is rethrown into its parent.
    // Rethrowing it lets the logger run while the exception is being handled.
    if (p.exception) {
        try {
            std::rethrow_exception(p.exception);
        } catch (...) {
            std::string where = "routine";
            if (Behaviour* b = task.owner.Get()) where += " of " + b->className() + " on " + b->name();
            detail::LogHandlerException(where.c_str());
        }
    }
    MarkStopped(task);
    // Needed when the routine stopped itself during its last step, as MarkStopped then returns
    // before freeing anything.
    task.root = Routine();
    task.leaf = {};
}

void RoutineScheduler::MarkStopped(RoutineTask& task) {
    if (task.stopped) return;
    task.stopped = true;
    ++_stoppedCount;
    if (!task.running) {
        task.root = Routine();
        task.leaf = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& t : _tasks)
        if (t->id == id) MarkStopped(*t);
    Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    auto found = _byOwner.find(&owner);
    if (found == _byOwner.end()) return;
    for (RoutineTask* t : found->second) MarkStopped(*t);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& t : _tasks)
        if (t->id == id) return !t->stopped && !t->finished;
    return false;
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return !t->stopped && !t->finished; }));
}

void RoutineScheduler::Compact() {
    // With 10 tasks, 4 stopped gives 8 < 10 and returns, while 5 stopped sweeps. The resume loops
    // hold indices into the list, so nothing is removed while _iterating is above 0.
    if (_iterating > 0 || _stoppedCount * 2 < _tasks.size()) return;
    auto removable = [](const std::unique_ptr<RoutineTask>& t) { return t->stopped && !t->running; };
    for (const auto& t : _tasks) {
        if (!removable(t)) continue;
        auto owned = _byOwner.find(t->ownerRaw);
        if (owned == _byOwner.end()) continue;
        std::erase(owned->second, t.get());
        if (owned->second.empty()) _byOwner.erase(owned);
    }
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(), removable), _tasks.end());
    _stoppedCount = 0;
    for (const auto& t : _tasks)
        if (t->stopped) ++_stoppedCount;
}

void RoutineScheduler::ResumeFrameWaits(std::uint64_t frame, double scaledTime, double unscaledTime) {
    ++_iterating;
    // Tasks started during this loop already ran to their first wait.
    std::size_t n = _tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.stopped || t.finished) continue;
        const RoutineWait& w = t.wait;
        if (w.frame >= frame) continue;  // suspended during this frame
        bool go = false;
        try {
            switch (w.kind) {
                case RoutineWait::Kind::NextFrame:
                    go = true;
                    break;
                case RoutineWait::Kind::Predicate:
                    go = !w.ready || w.ready();
                    break;
                case RoutineWait::Kind::ScaledTime:
                    go = scaledTime >= w.until;
                    break;
                case RoutineWait::Kind::UnscaledTime:
                    go = unscaledTime >= w.until;
                    break;
                case RoutineWait::Kind::Async:
                    go = !w.operation || w.operation->isDone();
                    break;
                case RoutineWait::Kind::EndOfFrame:
                case RoutineWait::Kind::None:
                    break;
            }
        } catch (...) {
            // A throwing condition ends its routine.
            detail::LogHandlerException("routine wait condition");
            Stop(t.id);
            continue;
        }
        if (go) Resume(t);
    }
    --_iterating;
    Compact();
}

// The frame of suspension is not tested, so a wait made in OnUpdate ends in the same frame. A
// routine that waits for the end of frame again is not revisited until the next call, as the loop
// passes each index once.
void RoutineScheduler::ResumeEndOfFrame() {
    ++_iterating;
    std::size_t n = _tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *_tasks[i];
        if (!t.stopped && !t.finished && t.wait.kind == RoutineWait::Kind::EndOfFrame) Resume(t);
    }
    --_iterating;
    Compact();
}

// _nextId keeps counting, so an id from before the call never matches a later routine.
void RoutineScheduler::Clear() {
    for (auto& t : _tasks) {
        t->stopped = true;
        t->root = Routine();
    }
    _tasks.clear();
    _byOwner.clear();
    _stoppedCount = 0;
}

}  // namespace engine
