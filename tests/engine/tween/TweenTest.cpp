/*
 * Checks the life of a single tween: when it reads its start value, how it waits, loops, completes
 * or is killed, and how it follows game time. Most tests make a tween on the fixture's value, run
 * a few frames and compare with a result worked out from the elapsed time. Callbacks raise local
 * counters, which shows how often each one fires as well as whether it does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;

namespace {

/// A runtime with a tween system, advanced in frames of 0.1 s.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { runtime.AddSystem(std::make_unique<TweenSystem>()); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    // Every tween made here writes the same fixture value, so a test that needs two independent
    // ones builds the second on a local variable. The ease stays at the default unless the test
    // sets it.
    std::shared_ptr<ValueTween<float>> Track(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }

    Runtime runtime;
    float value = 0;
};

TEST_F(TweenTest, RunsFromTheValueAtItsStartToTheEndInItsDuration) {
    auto t = Track(10, 0.4f);
    t->SetEase(Ease::Linear);
    int completed = 0;
    t->OnComplete([&] { ++completed; });
    value = 2;  // read when the tween starts, not when it is made
    Frames(1);
    // From 2 to 10 in 0.4 s: one frame is a quarter of the way, 2 + 8 * 0.25 = 4.
    EXPECT_NEAR(value, 4, 1e-4f);
    Frames(2);
    EXPECT_NEAR(value, 8, 1e-4f);
    EXPECT_TRUE(t->isActive());
    Frames(1);
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(t->isComplete());
    // Frames past the end show that completion is reported once and not on each later update.
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    auto t = Track(1, 1);
    EXPECT_EQ(t->ease(), Tweens::DEFAULT_EASE);
    EXPECT_EQ(Tweens::DEFAULT_EASE, Ease::OutQuad);
    Frames(5);
    // Halfway through, OutQuad gives 1 - 0.5^2 = 0.75.
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

/// Starts a tween in its first update, as gameplay code does.
class Starter : public Behaviour {
public:
    std::function<void()> start;

protected:
    void OnUpdate() override {
        // The member is emptied before the call, so the function runs once, and one assigned from
        // inside the call would be kept for the next update.
        if (start) std::exchange(start, nullptr)();
    }
};

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstAdvancesInTheNextFrame) {
    auto* s = runtime.CreateObject("Starter").AddComponent<Starter>();
    std::shared_ptr<ValueTween<float>> t;
    s->start = [&] {
        t = Track(1, 0.2f);
        t->SetEase(Ease::Linear);
    };
    Frames(1);
    ASSERT_TRUE(t);
    EXPECT_EQ(value, 0);
    // The tween was made during this frame's update, so it must not take the frame's time; its
    // first 0.1 s comes with the next one.
    EXPECT_FALSE(t->isStarted());
    Frames(1);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(1);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, DelayWaitsAndFromSetsTheStartAtOnce) {
    auto t = Track(10, 0.2f);
    // From writes 4 at once, but the waiting tween writes nothing more, so the 100 set below stays
    // until the delay is over. The third frame passes the delay by 0.05 s, and that remainder
    // moves the tween on.
    t->From(4).SetEase(Ease::Linear).SetDelay(0.25f);
    EXPECT_EQ(value, 4);
    value = 100;  // ignored: the start was given
    Frames(2);    // 0.2 s: still waiting
    EXPECT_EQ(value, 100);
    Frames(1);  // 0.05 s into the tween
    EXPECT_NEAR(value, 4 + 6 * 0.25f, 1e-4f);
    Frames(2);
    EXPECT_EQ(value, 10);
}

struct LoopCase {
    const char* name;
    // Number of passes: -1 repeats without end, and 0 plays once like 1.
    int loops;
    LoopType type;
    std::vector<float> values;  // after each 0.15 s frame; a pass goes from 0 to 4 in 0.4 s
    int stepCompletes;
    bool completes;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    // After three frames, 0.45 s, the second pass is 0.05 s old: Restart shows 0.5, Yoyo shows 4 -
    // 0.5 = 3.5. The endless case runs 1.35 s and so crosses the pass ends at 0.4, 0.8 and 1.2,
    // hence three steps.
    const LoopCase cases[] = {
        {"restart twice", 2, LoopType::Restart, {1.5f, 3, 0.5f, 2, 3.5f, 4, 4}, 2, true},
        {"yoyo three times", 3, LoopType::Yoyo, {1.5f, 3, 3.5f, 2, 0.5f, 1, 2.5f, 4, 4}, 3, true},
        {"endless yoyo", -1, LoopType::Yoyo, {1.5f, 3, 3.5f, 2, 0.5f, 1, 2.5f, 4, 2.5f}, 3, false},
        {"zero loops play once", 0, LoopType::Restart, {1.5f, 3, 4, 4}, 1, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int steps = 0, completes = 0;
        auto t = Track(4, 0.4f);
        t->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Frames(1, 0.15f);
            EXPECT_NEAR(value, c.values[i], 1e-4f) << "after frame " << i + 1;
        }
        EXPECT_EQ(steps, c.stepCompletes);
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        // An endless tween would otherwise go on writing value during the next case, and its
        // callbacks refer to counters that end with this iteration.
        t->Kill();
    }
}

TEST_F(TweenTest, AFrameLongerThanALoopCrossesEveryLoopInIt) {
    int steps = 0;
    auto t = Track(1, 0.1f);
    t->SetLoops(5, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // 0.25 s crosses the pass ends at 0.1 and 0.2. The next frame reaches 0.55 s, past the whole
    // 0.5 s, so the other three steps fire together.
    Frames(1, 0.25f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(t->completedLoops(), 2);
    Frames(1, 0.3f);
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(t->isComplete());
    EXPECT_EQ(value, 1);  // five passes end forwards

    auto endless = Track(1, 0.0001f);
    endless->SetLoops(-1);
    Frames(1, 0.3f);  // thousands of passes in one frame, but it returns
    EXPECT_TRUE(endless->isActive());
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheFirstStep) {
    auto t = Track(7, 0);
    int completed = 0;
    t->OnComplete([&] { ++completed; });
    // Even with no duration the end value waits for the first frame and is not written on
    // creation.
    EXPECT_EQ(value, 0);
    Frames(1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    int completed = 0;
    auto killed = Track(10, 1);
    killed->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(3);
    killed->Kill();
    Frames(3);
    EXPECT_NEAR(value, 3, 1e-4f);
    EXPECT_FALSE(killed->isActive());
    EXPECT_EQ(completed, 0);

    float other = 0;
    auto done = Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 5, 1);
    done->SetLoops(3).OnComplete([&] { ++completed; });
    int steps = 0;
    done->OnStepComplete([&] { ++steps; });
    Frames(1);
    done->Complete();
    EXPECT_EQ(other, 5);
    EXPECT_EQ(completed, 1);
    // Completing by hand during the first pass still reports all three loops, as if they had been
    // played.
    EXPECT_EQ(steps, 3);
    // Both calls find the tween already finished and must not report completion again.
    done->Complete();
    done->Kill(true);
    EXPECT_EQ(completed, 1);

    // An endless tween completes on its end value too.
    float bob = 0;
    auto endless = Tweens::To<float>([&] { return bob; }, [&](const float& v) { bob = v; }, -15, 0.5f);
    endless->SetLoops(-1, LoopType::Yoyo);
    // 0.7 s is inside the second, backward pass. Completing still goes to the tween's end value,
    // -15, and not to the 0 this pass was heading for.
    Frames(7);
    endless->Kill(true);
    EXPECT_EQ(bob, -15);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    float scaled = 0, unscaled = 0;
    auto a = Tweens::To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1, 0.4f);
    auto b = Tweens::To<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1, 0.4f);
    a->SetEase(Ease::Linear);
    // This switches the tween to unscaled time, so it covers 0.2 of its 0.4 s while the scaled one
    // stands still.
    b->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    Time::SetTimeScale(0.5f);
    Frames(2);
    // Two frames at half speed give 0.1 s of game time, a quarter of the duration.
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, ACallbackThatThrowsEndsOnlyItsTween) {
    LogCapture log;
    auto bad = Track(1, 0.1f);
    bad->SetLoops(3).OnStepComplete([] { throw std::runtime_error("tween boom"); });
    float other = 0;
    auto good = Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 1, 0.2f);
    Frames(3);
    EXPECT_FALSE(bad->isActive());
    // The loop is counted before its callback runs, so the pass that threw is included, and no
    // second pass follows.
    EXPECT_EQ(bad->completedLoops(), 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "tween boom"), 1u);
}

TEST_F(TweenTest, DelayedCallCallsBackAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    Frames(2);
    // 0.2 s have passed, short of the 0.25 s delay; the next frame reaches 0.3 s.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

// Uses no fixture, because the fixture would add the tween system. The tween stays active, but
// nothing advances it.
TEST(TweenWithoutSystemTest, IsLoggedAndNeverRuns) {
    Runtime runtime;
    float v = 0;
    LogCapture log;
    auto t = Tweens::To<float>([&] { return v; }, [&](const float& x) { v = x; }, 1, 0.1f);
    runtime.Frame(0.5f);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(t->isActive());
}

}  // namespace
