/*
 * These tests drive a Timer by hand, with Update standing in for frames, and check its states, its
 * countdown and the events it raises. Start loads the total into the time left, Update takes the
 * frame time off it, and reaching zero completes the timer. The one-second tick is counted apart
 * from the countdown, on the unrounded deltas. Helpers bring a timer into a wanted state and
 * record its events as text, so that order can be compared as well as content.
 */
#include "framework/Time/Timer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavelic::Time {
namespace {

constexpr std::int64_t MS = TimeSpan::TICKS_PER_MILLISECOND;

TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

const char* Name(TimerState s) {
    switch (s) {
        case TimerState::Scheduled:
            return "Scheduled";
        case TimerState::Started:
            return "Started";
        case TimerState::Paused:
            return "Paused";
        case TimerState::Completed:
            return "Completed";
        case TimerState::Canceled:
            return "Canceled";
    }
    // Reached only for a value outside the enumerators. Without a default label, compilers can
    // warn when a new state is not handled above.
    return "?";
}

/// Records every event of a timer as text, in the order raised.
struct EventLog {
    // The handlers hold the address of this log, so it must stay in place and outlive the last
    // event the timer raises. Events raised before it was built are not in it.
    std::vector<std::string> lines;
    explicit EventLog(ITimer& timer) {
        timer.stateChanged().Subscribe([this](TimerState s) { lines.push_back(std::string("state ") + Name(s)); });
        timer.changed().Subscribe(
            [this](TimeSpan left) { lines.push_back("changed " + std::to_string(left.Ticks() / MS)); });
        timer.progressChanged().Subscribe([this](float p) { lines.push_back("progress " + std::to_string(p)); });
        timer.oneSecondPassed().Subscribe([this] { lines.push_back("second"); });
    }
};

/// A 10 s timer brought into the given state.
void Reach(Timer& timer, TimerState state) {
    switch (state) {
        case TimerState::Scheduled:
            break;
        case TimerState::Started:
            timer.Start();
            break;
        case TimerState::Paused:
            // Three seconds off the 10 s total leave 7, the figure the paused and canceled rows of
            // the state table rely on.
            timer.Start(), timer.Update(3.0f), timer.Pause(true);
            break;
        case TimerState::Completed:
            // Twice the total, so the countdown passes its end and must stop at zero.
            timer.Start(), timer.Update(20.0f);
            break;
        case TimerState::Canceled:
            timer.Start(), timer.Update(3.0f), timer.Cancel();
            break;
    }
    // ASSERT_EQ needs a function returning void, and a failure leaves only this helper: the
    // calling test goes on.
    ASSERT_EQ(timer.currentState(), state);
}

TEST(TimerTest, OperationsByState) {
    using S = TimerState;
    struct Case {
        S from;
        const char* operation;
        std::function<void(Timer&)> apply;
        S to;
        bool raises;
        double secondsLeftAfter;  // time left once the operation ran
    };
    auto start = [](Timer& t) { t.Start(); };
    auto restart = [](Timer& t) { t.Restart(); };
    auto pause = [](Timer& t) { t.Pause(true); };
    auto resume = [](Timer& t) { t.Pause(false); };
    auto cancel = [](Timer& t) { t.Cancel(); };
    // A timer that was never started has 0 s left, not 10, because only Start or Restart loads the
    // total. Start works from Scheduled alone, while Restart works from every state and raises an
    // event even from Started to Started. Cancel keeps the time left where it was and does nothing
    // to a completed timer.
    const Case cases[] = {
        {S::Scheduled, "Start", start, S::Started, true, 10},
        {S::Started, "Start", start, S::Started, false, 10},
        {S::Paused, "Start", start, S::Paused, false, 7},
        {S::Completed, "Start", start, S::Completed, false, 0},
        {S::Canceled, "Start", start, S::Canceled, false, 7},
        {S::Scheduled, "Restart", restart, S::Started, true, 10},
        {S::Started, "Restart", restart, S::Started, true, 10},
        {S::Paused, "Restart", restart, S::Started, true, 10},
        {S::Completed, "Restart", restart, S::Started, true, 10},
        {S::Canceled, "Restart", restart, S::Started, true, 10},
        {S::Scheduled, "Pause(true)", pause, S::Scheduled, false, 0},
        {S::Started, "Pause(true)", pause, S::Paused, true, 10},
        {S::Paused, "Pause(true)", pause, S::Paused, false, 7},
        {S::Completed, "Pause(true)", pause, S::Completed, false, 0},
        {S::Paused, "Pause(false)", resume, S::Started, true, 7},
        {S::Started, "Pause(false)", resume, S::Started, false, 10},
        {S::Completed, "Pause(false)", resume, S::Completed, false, 0},
        {S::Scheduled, "Cancel", cancel, S::Canceled, true, 0},
        {S::Started, "Cancel", cancel, S::Canceled, true, 10},
        {S::Paused, "Cancel", cancel, S::Canceled, true, 7},
        {S::Completed, "Cancel", cancel, S::Completed, false, 0},
        {S::Canceled, "Cancel", cancel, S::Canceled, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " on " + Name(c.from));
        Timer timer(10.0f, false);
        Reach(timer, c.from);
        std::vector<TimerState> raised;
        // Subscribing after Reach keeps the transitions of the setup out of the list, so it holds
        // only what the operation itself raised.
        timer.stateChanged().Subscribe([&](TimerState s) { raised.push_back(s); });

        c.apply(timer);
        EXPECT_EQ(timer.currentState(), c.to);
        EXPECT_EQ(raised, c.raises ? std::vector<TimerState>{c.to} : std::vector<TimerState>{});
        // An ignored operation leaves the previous state as the setup made it, which differs per
        // row, so it is compared only after a transition.
        if (c.raises) {
            EXPECT_EQ(timer.previousState(), c.from);
        }
        EXPECT_EQ(timer.timeLeft(), Seconds(c.secondsLeftAfter));
        EXPECT_EQ(timer.timeTotal(), Seconds(10));
    }
}

TEST(TimerTest, FrameDeltasCountInWholeMilliseconds) {
    // 1/60 s counts as 17 ms, so a minute is over after 3530 frames, not 3600.
    Timer timer(60.0f, false);
    timer.Start();
    int updates = 0;
    // The bound ends the loop if the timer never completes. After 3529 updates 3529 * 17 = 59,993
    // ms have gone and 7 are left, and the next update takes 17 and must stop at zero.
    while (timer.currentState() == TimerState::Started && updates < 4000) {
        timer.Update(1.0f / 60.0f);
        ++updates;
        if (updates == 3529) {
            EXPECT_EQ(timer.timeLeft(), TimeSpan(7 * MS));
        }
    }
    EXPECT_EQ(updates, 3530);
    EXPECT_EQ(timer.timeLeft(), TimeSpan::Zero());
    EXPECT_FLOAT_EQ(timer.progress(), 1.0f);
}

TEST(TimerTest, OneSecondTickFollowsTheSinglePrecisionSumOfDeltas) {
    struct Case {
        float delta;
        std::vector<int> tickAt;  // update numbers that raise oneSecondPassed
    };
    // Sixty additions of 1/60 in single precision stay just below 1; the excess
    // over a second is dropped at each tick.
    const Case cases[] = {
        {1.0f / 60.0f, {61, 122, 183}},
        {1.0f / 30.0f, {30, 60, 90}},
        {0.4f, {3, 6, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // The long total keeps the timer running through all updates, as a completed one would
        // stop ticking.
        Timer timer(1000.0f, false);
        timer.Start();
        std::vector<int> ticks;
        // Declared outside the loop because the handler reads it by reference to learn which
        // update raised the tick.
        int update = 0;
        timer.oneSecondPassed().Subscribe([&] { ticks.push_back(update); });
        for (update = 1; update <= c.tickAt.back(); ++update) timer.Update(c.delta);
        EXPECT_EQ(ticks, c.tickAt);
    }
}

TEST(TimerTest, TickCounterSurvivesRestartAndPause) {
    Timer timer(10.0f, false);
    timer.Start();
    int ticks = 0;
    timer.oneSecondPassed().Subscribe([&] { ++ticks; });
    // 0.6 + 0.5 passes one second only if the counter keeps its 0.6 across the pause and the
    // restart. Reset by either, it would stand at 0.5 and raise nothing.
    timer.Update(0.6f);
    timer.Pause(true);
    timer.Pause(false);
    timer.Restart();
    timer.Update(0.5f);
    EXPECT_EQ(ticks, 1);
}

TEST(TimerTest, FinalUpdateRaisesItsEventsInOrder) {
    Timer timer(1.0f, false);
    timer.Start();
    // Attached after Start, so no "state Started" line appears. Halves are exact in binary, so the
    // second 0.5 brings the tick counter to exactly 1 in the same update that ends the timer, and
    // the tick must come before the completed state.
    EventLog log(timer);
    timer.Update(0.5f);
    timer.Update(0.0f);  // an update of nothing still reports
    timer.Update(0.5f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "changed 500",
                             "progress 0.500000",  //
                             "changed 500",
                             "progress 0.500000",  //
                             "changed 0",
                             "progress 1.000000",
                             "second",
                             "state Completed",
                         }));
}

TEST(TimerTest, ZeroLengthTimerCompletesOnItsFirstUpdateWithFullProgress) {
    Timer timer(0.0f, false);
    timer.Start();
    std::vector<float> reported;
    timer.progressChanged().Subscribe([&](float p) { reported.push_back(p); });
    // Elapsed over total would be 0 / 0 here, so full progress has to be a case of its own instead
    // of NaN.
    timer.Update(1.0f / 60.0f);
    EXPECT_EQ(timer.currentState(), TimerState::Completed);
    EXPECT_EQ(reported, std::vector<float>{1.0f});
    EXPECT_EQ(timer.progress(), 1.0f);
}

TEST(TimerTest, TotalChangesLeaveTheRunningCountdownAlone) {
    // 10 s timer at 4 s left, then 10 s more: still 4 s left, measured against 20 s.
    Timer timer(10.0f, false);
    timer.Start();
    timer.Update(6.0f);
    timer.Add(10.0f);
    EXPECT_EQ(timer.timeLeft(), Seconds(4));
    EXPECT_EQ(timer.timeTotal(), Seconds(20));
    // Progress is measured from the time left against the new total: 3 s left of 20 is 17 / 20 =
    // 0.85.
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(timer.progress(), 0.85f);
    timer.Update(3.0f);
    EXPECT_EQ(timer.currentState(), TimerState::Completed);
    EXPECT_FLOAT_EQ(timer.progress(), 1.0f);

    // Once completed, only Subtract is ignored.
    timer.Subtract(5.0f);
    EXPECT_EQ(timer.timeTotal(), Seconds(20));
    timer.Add(5.0f);
    EXPECT_EQ(timer.timeTotal(), Seconds(25));
    timer.Set(Seconds(3));
    EXPECT_EQ(timer.timeTotal(), Seconds(3));
    // A changed total reaches the countdown only here, when the restart loads it.
    timer.Restart();
    EXPECT_EQ(timer.timeLeft(), Seconds(3));

    Timer running(10.0f, false);
    running.Start();
    // The time left may exceed the total after this: 10 s still to run against a total of 7.5 s.
    running.Subtract(Seconds(2.5));
    EXPECT_EQ(running.timeTotal(), Seconds(7.5));
    EXPECT_EQ(running.timeLeft(), Seconds(10));
}

TEST(TimerTest, BadDurationsFailWithDistinctErrors) {
    EXPECT_THROW(Timer(std::numeric_limits<float>::quiet_NaN(), false), std::invalid_argument);
    EXPECT_THROW(Timer(std::numeric_limits<float>::infinity(), true), std::overflow_error);

    Timer timer(10.0f, false);
    timer.Start();
    // A throwing call must leave the timer as it was, so the time left and the total are both
    // checked to be 10 s after the two failures.
    EXPECT_THROW(timer.Update(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(timer.Add(TimeSpan::MaxValue()), std::overflow_error);
    EXPECT_EQ(timer.timeLeft(), Seconds(10));
    EXPECT_EQ(timer.timeTotal(), Seconds(10));

    // A countdown far past its end is still just over.
    Timer longPast(TimeSpan::MinValue(), false);
    longPast.Start();
    longPast.Update(1.0f);
    EXPECT_EQ(longPast.timeLeft(), TimeSpan::Zero());
    EXPECT_EQ(longPast.currentState(), TimerState::Completed);
}

}  // namespace
}  // namespace Tavelic::Time
