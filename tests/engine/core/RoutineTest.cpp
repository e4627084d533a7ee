/*
 * Checks when routines, which are coroutines owned by a behaviour, start, wait, resume and stop.
 * Starting one runs it at once up to its first wait, and later steps happen inside Runtime::Frame,
 * so the tests advance frames by hand and compare frame numbers or tick counts. The frame count is
 * 0 before the first Frame and 1 during it. Most helper routines write their result through a
 * reference, so the variable behind it must outlive the routine's last step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Must stay below runtime: members are initialised in the order of declaration, and creating
    // an object needs a live runtime.
    Host* host = CreateSceneObject("host").AddComponent<Host>();
    std::vector<std::string> trace;
    void Frame(float dt = 0.1f) { runtime.Frame(dt); }
    /// Frame number as text, for traces.
    static std::string F() { return std::to_string(Time::frameCount()); }
};

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAtOnce) {
    // The trace is passed as a parameter and not captured. A coroutine frame keeps its parameters,
    // but captures stay in the lambda object and would dangle if that went away before the routine
    // ended.
    auto r = [](std::vector<std::string>& t) -> Routine {
        t.push_back("a" + F());
        co_await NextFrame();
        t.push_back("b" + F());
    };
    RoutineId id = host->StartRoutine(r(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(host->IsRoutineRunning(id));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b1"}));
    EXPECT_FALSE(host->IsRoutineRunning(id));
}

// Each wait kind: the frame (of four frames of 0.1 s) in which the routine resumes.
struct WaitCase {
    const char* name;
    std::function<Routine(int&)> make;
    int expectedFrame;
};

Routine AfterNextFrame(int& at) {
    co_await NextFrame();
    at = static_cast<int>(Time::frameCount());
}
Routine AfterScaled(int& at) {
    // With frames of 0.1 s the waited time is 0.1, 0.2 and then 0.3 s, so the wait ends in frame
    // 3.
    co_await WaitForSeconds(0.25);
    at = static_cast<int>(Time::frameCount());
}
Routine AfterRealtime(int& at) {
    co_await WaitForSecondsRealtime(0.25);
    at = static_cast<int>(Time::frameCount());
}
Routine AfterPredicate(int& at) {
    co_await WaitUntil([] { return Time::frameCount() >= 2; });
    at = static_cast<int>(Time::frameCount());
}
Routine AfterWhile(int& at) {
    co_await WaitWhile([] { return Time::frameCount() < 3; });
    at = static_cast<int>(Time::frameCount());
}
Routine AfterSatisfiedPredicate(int& at) {
    // The condition already holds, so the next line runs inside StartRoutine, at frame 0.
    co_await WaitUntil([] { return true; });  // no suspension at all
    at = static_cast<int>(Time::frameCount());
}
Routine AfterEndOfFrame(int& at) {
    co_await NextFrame();
    // Reached in frame 1 and finished at the end of that same frame, so the result is 1 and not 2.
    co_await WaitForEndOfFrame();
    at = static_cast<int>(Time::frameCount());
}

TEST_F(RoutineTest, EachWaitResumesInItsFrame) {
    std::vector<WaitCase> cases = {
        {"next frame", AfterNextFrame, 1},       {"scaled 0.25 s", AfterScaled, 3},
        {"realtime 0.25 s", AfterRealtime, 3},   {"wait until frame 2", AfterPredicate, 2},
        {"wait while frame < 3", AfterWhile, 3}, {"already true", AfterSatisfiedPredicate, 0},
        {"end of frame", AfterEndOfFrame, 1},
    };
    // Sized before any routine starts, because the routines hold references to its elements and a
    // later growth would invalidate them. The value -1 marks a routine that has not resumed.
    std::vector<int> at(cases.size(), -1);
    for (std::size_t i = 0; i < cases.size(); ++i) host->StartRoutine(cases[i].make(at[i]));
    for (int f = 0; f < 4; ++f) Frame();
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(at[i], cases[i].expectedFrame) << cases[i].name;
}

TEST_F(RoutineTest, ScaledWaitsPauseAtTimeScaleZeroAndRealtimeWaitsDoNot) {
    int scaled = -1, realtime = -1;
    host->StartRoutine(AfterScaled(scaled));
    host->StartRoutine(AfterRealtime(realtime));
    Time::SetTimeScale(0);
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(scaled, -1);
    EXPECT_EQ(realtime, 3);
    Time::SetTimeScale(1);
    // Frames 1 to 5 added nothing to the scaled wait. Frames 6, 7 and 8 bring it to 0.3 s, past
    // the 0.25 s, hence the 8 below.
    for (int f = 0; f < 3; ++f) Frame();
    EXPECT_EQ(scaled, 8);
}

Routine Child(std::vector<std::string>& t) {
    t.push_back("child start " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    t.push_back("child end " + std::to_string(Time::frameCount()));
}
Routine Parent(std::vector<std::string>& t) {
    t.push_back("parent start");
    // Awaiting runs the child up to its own first wait straight away, and the parent continues
    // once the child has ended.
    co_await Child(t);
    // Resumed in the same frame as the child's end.
    t.push_back("parent resumed " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AwaitedChildStartsAtOnceAndParentResumesInTheSameFrame) {
    host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start 0"}));
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start 0", "child end 1", "parent resumed 1"}));
}

// Counts once when started and once in each later frame, so after n frames a running routine has n
// + 1 ticks.
Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    struct Cases {
        const char* name;
        std::function<void(Runtime&, SceneObject&)> stop;
    };
    std::vector<Cases> cases = {
        {"destroyed", [](Runtime& r, SceneObject& o) { r.Destroy(o); }},
        {"deactivated", [](Runtime&, SceneObject& o) { o.SetActive(false); }},
        {"stop all", [](Runtime&, SceneObject& o) { o.GetComponent<Host>()->StopAllRoutines(); }},
    };
    for (auto& c : cases) {
        SceneObject& o = CreateSceneObject(c.name);
        auto* h = o.AddComponent<Host>();
        int ticks = 0;
        h->StartRoutine(Forever(ticks));
        Frame();
        c.stop(runtime, o);
        Frame();
        Frame();
        // The start and the first frame give 2 ticks. Destroying the object may allow one more in
        // the next frame, which makes 3, while the other two ways stop it at 2.
        EXPECT_LE(ticks, 3) << c.name;  // the frame of a deferred destroy may still tick
        int frozen = ticks;
        Frame();
        EXPECT_EQ(ticks, frozen) << c.name;
    }
}

// Owners stopped one by one, while the survivors' list is compacted in
// between: every survivor keeps ticking and every stopped owner stays still.
TEST_F(RoutineTest, StoppingManyOwnersLeavesTheOthersRunning) {
    constexpr int OWNERS = 40;
    std::vector<Host*> hosts;
    // Given its full size up front, since every routine started below keeps a reference to an
    // element.
    std::vector<int> ticks(OWNERS, 0);
    for (int i = 0; i < OWNERS; ++i) {
        hosts.push_back(CreateSceneObject("owner" + std::to_string(i)).AddComponent<Host>());
        hosts.back()->StartRoutine(Forever(ticks[static_cast<std::size_t>(i)]));
        hosts.back()->StartRoutine(Forever(ticks[static_cast<std::size_t>(i)]));
    }
    // Stops owners 0, 3, 6 and so on up to 39, which is 14 of the 40.
    for (int i = 0; i < OWNERS; i += 3) hosts[static_cast<std::size_t>(i)]->StopAllRoutines();
    // A new owner after the compaction must still be found by its own stop.
    Host* late = CreateSceneObject("late").AddComponent<Host>();
    int lateTicks = 0;
    late->StartRoutine(Forever(lateTicks));
    std::vector<int> before = ticks;
    Frame();
    for (int i = 0; i < OWNERS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Each owner has two routines, so a surviving one gains 2 ticks in the frame and a stopped
        // one gains none.
        EXPECT_EQ(ticks[k] - before[k], i % 3 == 0 ? 0 : 2) << "owner " << i;
    }
    EXPECT_EQ(lateTicks, 2);
    late->StopAllRoutines();
    Frame();
    EXPECT_EQ(lateTicks, 2);
    // Of 40 owners (40 + 2) / 3 = 14 were stopped, which leaves 26 with two routines each, or 52.
    // The late owner's routine is gone too.
    EXPECT_EQ(runtime.routines().activeCount(), static_cast<std::size_t>(2 * (OWNERS - (OWNERS + 2) / 3)));
}
TEST_F(RoutineTest, DisablingTheOwnerDoesNotStopItsRoutines) {
    int ticks = 0;
    host->StartRoutine(Forever(ticks));
    host->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    LogCapture log;
    host->sceneObject().SetActive(false);
    int ticks = 0;
    EXPECT_EQ(host->StartRoutine(Forever(ticks)), 0u);
    // The routine object was created by the call to Forever, but its body must not have begun, not
    // even up to the first wait.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "inactive"), 1u);
}

Routine ThrowsLater(int& reached) {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
    reached = 1;  // never
}
Routine CatchesChild(std::string& caught) {
    // Lives in this routine's own frame, so the reference given to the child stays valid across
    // the wait.
    int dummy = 0;
    try {
        co_await ThrowsLater(dummy);
    } catch (const std::exception& e) {
        caught = e.what();
    }
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
    LogCapture log;
    int reached = 0, ticks = 0;
    RoutineId broken = host->StartRoutine(ThrowsLater(reached));
    host->StartRoutine(Forever(ticks));
    Frame();
    Frame();
    EXPECT_FALSE(host->IsRoutineRunning(broken));
    EXPECT_EQ(reached, 0);
    // One tick at the start and one in each of the two frames: the failure beside it cost this
    // routine nothing.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "routine broke"), 1u);
}

TEST_F(RoutineTest, AParentCanCatchItsChildsException) {
    LogCapture log;
    std::string caught;
    host->StartRoutine(CatchesChild(caught));
    Frame();
    EXPECT_EQ(caught, "routine broke");
    // The parent handled the exception, so it must not be logged as an error of the routine.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int after = 0;
    auto self = [](Host* h, int& a) -> Routine {
        co_await NextFrame();
        // Stops the routine while it is running. It may still run on to its next wait, but must
        // not come back from there.
        h->StopAllRoutines();
        co_await NextFrame();
        a = 1;
    };
    host->StartRoutine(self(host, after));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(runtime.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    int at = -1;
    auto r = [](std::shared_ptr<AsyncOperation> o, int& a) -> Routine {
        co_await o;
        a = static_cast<int>(Time::frameCount());
    };
    host->StartRoutine(r(op, at));
    Frame();
    Frame();
    op->Complete();
    // Completing the operation does not resume the routine on the spot. It is noticed in the
    // following frame, which is frame 3.
    EXPECT_EQ(at, -1);
    Frame();
    EXPECT_EQ(at, 3);
}

}  // namespace
