#pragma once
// Resumes suspended routines at their points of the frame.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Behaviour;

/// One started routine with the chain of routines it awaits.
struct RoutineTask {
    RoutineId id = 0;
    Handle<Behaviour> owner;
    Behaviour* ownerRaw = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost suspended routine
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(RoutineId id) const;
    std::size_t activeCount() const;

    /// Phase 5: frame, predicate, time and operation waits.
    void ResumeFrameWaits(std::uint64_t frame, double scaledTime, double unscaledTime);
    /// Phase 8: end-of-frame waits.
    void ResumeEndOfFrame();
    /// Destroys every routine (runtime shutdown).
    void Clear();

    /// The task whose routine is running now (for awaiters); nullptr outside.
    static RoutineTask* running() { return _running; }

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void MarkStopped(RoutineTask& task);
    /// Drops stopped tasks once they are at least half of the list, so that
    /// stopping many routines one by one stays linear.
    void Compact();
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    /// Tasks by owner, so that a destroyed behaviour finds its own at once.
    std::unordered_map<const Behaviour*, std::vector<RoutineTask*>> _byOwner;
    std::size_t _stoppedCount = 0;
    RoutineId _nextId = 1;
    int _iterating = 0;
    static inline RoutineTask* _running = nullptr;
};

}  // namespace engine
