#include "framework/Time/TimeModule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"

namespace Tavelic::Time {
namespace {

constexpr float FRAME = 0.1f;  // 100 ms exactly once rounded

TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

class TimeModuleTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    TimeModule* module = Helpers::SceneObjectHelper::CreateDontDestroy<TimeModule>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(FRAME);
    }
};

TEST_F(TimeModuleTest, StartsReadyOnInitializeAndNamesItsObject) {
    EXPECT_FALSE(module->isInitialized());
    bool completed = false;
    module->Initialize([&] { completed = true; });
    EXPECT_TRUE(module->isInitialized());
    EXPECT_TRUE(completed);
    EXPECT_EQ(module->sceneObject().name(), "TimeModule");
}

TEST_F(TimeModuleTest, ScaledTimersStopAtTimeScaleZeroWhileUnscaledOnesRunOnRealTime) {
    auto scaled = module->Schedule(1.0f, false, true);
    auto unscaled = module->Schedule(Seconds(1), true, true);
    int scaledEvents = 0;
    scaled->changed().Subscribe([&](TimeSpan) { ++scaledEvents; });

    engine::Time::SetTimeScale(0);
    Frames(9);
    EXPECT_EQ(scaled->timeLeft(), Seconds(1));
    EXPECT_EQ(scaledEvents, 0);
    EXPECT_EQ(unscaled->timeLeft(), Seconds(0.1));
    Frames(1);
    EXPECT_EQ(unscaled->currentState(), TimerState::Completed);
    Frames(20);
    EXPECT_EQ(scaled->currentState(), TimerState::Started);
    EXPECT_EQ(scaled->timeLeft(), Seconds(1));

    // At half speed a scaled timer gets the scaled frame time.
    engine::Time::SetTimeScale(0.5f);
    unscaled->Restart();
    Frames(2);
    EXPECT_EQ(scaled->timeLeft(), Seconds(0.9));
    EXPECT_EQ(unscaled->timeLeft(), Seconds(0.8));
    EXPECT_EQ(scaledEvents, 2);
}

TEST_F(TimeModuleTest, OnlyStartedTimersAdvance) {
    auto scheduled = module->Schedule(1.0f, false, false);
    auto paused = module->Schedule(1.0f, false, true);
    paused->Pause(true);
    Frames(3);
    EXPECT_EQ(scheduled->currentState(), TimerState::Scheduled);
    EXPECT_EQ(scheduled->timeLeft(), TimeSpan::Zero());
    EXPECT_EQ(paused->timeLeft(), Seconds(1));
    EXPECT_EQ(module->timerCount(), 2u);

    scheduled->Start();
    paused->Pause(false);
    Frames(1);
    EXPECT_EQ(scheduled->timeLeft(), Seconds(0.9));
    EXPECT_EQ(paused->timeLeft(), Seconds(0.9));
}

TEST_F(TimeModuleTest, FinishedTimersLeaveTheListAtTheNextFrameAndComeBackWhenRestarted) {
    auto timer = module->Schedule(0.2f, false, true);
    auto canceled = module->Schedule(5.0f, false, true);
    canceled->Cancel();
    Frames(1);
    EXPECT_EQ(module->timerCount(), 1u);  // the canceled one went at this pass

    Frames(1);
    ASSERT_EQ(timer->currentState(), TimerState::Completed);
    EXPECT_EQ(module->timerCount(), 1u);  // completed in this pass: still listed
    Frames(1);
    EXPECT_EQ(module->timerCount(), 0u);

    // A restart after the drop counts down again from the full total.
    int completions = 0;
    timer->stateChanged().Subscribe([&](TimerState s) { completions += s == TimerState::Completed; });
    timer->Restart();
    EXPECT_EQ(module->timerCount(), 1u);
    Frames(1);
    EXPECT_EQ(timer->timeLeft(), Seconds(0.1));
    Frames(1);
    EXPECT_EQ(completions, 1);

    canceled->Restart();
    Frames(1);
    EXPECT_EQ(canceled->timeLeft(), Seconds(4.9));
    EXPECT_EQ(module->timerCount(), 1u);  // the completed one went, the revived one stays
}

TEST_F(TimeModuleTest, HandlersDuringThePassMayRestartAndSchedule) {
    // first completes in frame 1 and is noted for removal in frame 2; in that
    // same pass the handler of second restarts it. It must keep counting.
    auto first = module->Schedule(0.1f, false, true);
    auto second = module->Schedule(0.2f, false, true);
    std::shared_ptr<ITimer> late;
    second->stateChanged().Subscribe([&](TimerState s) {
        if (s != TimerState::Completed) return;
        first->Restart();
        late = module->Schedule(1.0f, false, true);
    });
    Frames(2);
    ASSERT_TRUE(late);
    EXPECT_EQ(first->currentState(), TimerState::Started);
    EXPECT_EQ(late->timeLeft(), Seconds(1));  // scheduled during the pass: not updated yet

    Frames(1);
    EXPECT_EQ(first->currentState(), TimerState::Completed);
    EXPECT_EQ(late->timeLeft(), Seconds(0.9));

    // A handler that restarts its own timer on completion keeps it going.
    int laps = 0;
    auto lap = module->Schedule(0.1f, false, true);
    lap->stateChanged().Subscribe([&](TimerState s) {
        if (s == TimerState::Completed && ++laps < 3) lap->Restart();
    });
    Frames(5);
    EXPECT_EQ(laps, 3);
}

TEST_F(TimeModuleTest, RestartAfterTheModuleIsGoneIsHarmless) {
    auto timer = module->Schedule(0.1f, false, true);
    Frames(2);
    engine::DestroyImmediate(module->sceneObject());
    timer->Restart();
    EXPECT_EQ(timer->currentState(), TimerState::Started);
}

}  // namespace
}  // namespace Tavelic::Time
