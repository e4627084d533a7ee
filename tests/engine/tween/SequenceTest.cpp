/*
 * Plays sequences in a runtime with a tween system and checks that nested tweens, intervals and
 * callbacks happen at their places on the timeline. Tests build the timeline first and then
 * advance frames, since a sequence that has started takes no more items. Expected values come from
 * working out where the elapsed time falls in the current pass.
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

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() { runtime.AddSystem(std::make_unique<TweenSystem>()); }
    /// Runs frames until `seconds` of game time have passed since the start.
    void AdvanceTo(double seconds) {
        // Times are absolute, so a time already passed runs no frames. The last frame is cut short
        // to land on the target, and the clock adds the same float the runtime received, so the
        // two do not drift apart. The 1e-9 stops the loop once the remainder is only rounding.
        while (_clock < seconds - 1e-9) {
            auto dt = static_cast<float>(std::min(seconds - _clock, 0.1));
            runtime.Frame(dt);
            _clock += dt;
        }
    }
    // The lambdas hold v by reference, so it must outlive the tween's updates. Linear is the
    // default here so that expected values are plain fractions of the duration.
    template <typename T>
    std::shared_ptr<ValueTween<T>> Track(T& v, T end, float duration, Ease ease = Ease::Linear) {
        auto t = Tweens::To<T>([&v] { return v; }, [&v](const T& x) { v = x; }, end, duration);
        t->SetEase(ease);
        return t;
    }

    Runtime runtime;
    double _clock = 0;
};

// A hand that fades in, slides, and fades out during a closing interval, for ever.
TEST_F(SequenceTest, InsertedTweensAndAnIntervalLoopFromTheirStartValues) {
    float alpha = 0;
    Vector2 pos{50, 50};
    const Vector2 start{0, 0}, end{100, 200};
    auto s = Tweens::CreateSequence();
    // Fade in from 0 to 0.3 s, slide from 0.3 to 1.8, and fade out inside the closing interval
    // from 1.8 to 2.1. The zero-length tween puts pos back at the start on each pass.
    s->Insert(0, Track(alpha, 1.0f, 0.3f))
        .Insert(0, Track(pos, start, 0))
        .Insert(0.3f, Track(pos, end, 1.5f, Ease::InOutCubic))
        .AppendInterval(0.3f)
        .Insert(1.8f, Track(alpha, 0.0f, 0.3f));
    s->SetLoops(-1, LoopType::Restart);
    EXPECT_NEAR(s->duration(), 2.1f, 1e-5f);
    EXPECT_EQ(s->ease(), Ease::Linear);

    struct Sample {
        double time;
        float alpha;
        float along;  // fraction of the way from start to end
    } samples[] = {
        {0.15, 0.5f, 0},     {0.6, 1, 0.032f}, {1.05, 1, 0.5f}, {1.95, 0.5f, 1},
        {2.05, 1.0f / 6, 1}, {2.25, 0.5f, 0},  {3.15, 1, 0.5f}, {4.35, 0.5f, 0},
    };
    // At 0.6 s the slide is (0.6 - 0.3) / 1.5 = 0.2 through, and InOutCubic gives 4 * 0.2^3 =
    // 0.032. The last sample, 4.35 s, is 0.15 s into the third pass, hence two completed loops.
    for (const Sample& x : samples) {
        AdvanceTo(x.time);
        EXPECT_NEAR(alpha, x.alpha, 1e-4f) << "at " << x.time;
        EXPECT_NEAR(pos.x, 100 * x.along, 1e-3f) << "at " << x.time;
        EXPECT_NEAR(pos.y, 200 * x.along, 1e-3f) << "at " << x.time;
    }
    EXPECT_EQ(s->completedLoops(), 2);
    EXPECT_TRUE(s->isActive());
}

TEST_F(SequenceTest, AppendJoinIntervalsAndCallbacksKeepTheirTimes) {
    std::vector<std::string> trace;
    // Stamps each entry with the frame number, so one comparison checks both order and timing.
    auto mark = [&](const char* what) {
        return [&trace, what] { trace.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
    };
    float a = 0, b = 0, c = 0;
    auto s = Tweens::CreateSequence();
    // Join starts b together with a; the interval then runs from 0.2 to 0.5 s, where cb1 fires and
    // c begins. The five items are three tweens and two callbacks, as the interval adds length but
    // no item.
    s->Append(Track(a, 1.0f, 0.2f)).Join(Track(b, 1.0f, 0.1f)).AppendInterval(0.3f).AppendCallback(mark("cb1"));
    s->Append(Track(c, 1.0f, 0.2f)).InsertCallback(0.1f, mark("cb0")).OnComplete(mark("done"));
    EXPECT_NEAR(s->duration(), 0.7f, 1e-5f);
    EXPECT_EQ(s->itemCount(), 5u);
    // Frames of 0.03 s: 0.1 s is passed in frame 4, 0.2 in 7, 0.5 in 17, 0.7 in 24.
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(0.03f);
        if (i == 3) {
            EXPECT_EQ(b, 1);
        }
        if (i == 5) {
            EXPECT_LT(a, 1);
        }
        if (i == 15) {
            EXPECT_EQ(c, 0);
        }
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"cb0@4", "cb1@17", "done@24"}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 1);
}

TEST_F(SequenceTest, ANestedDelayShiftsItsTween) {
    float v = 0;
    auto s = Tweens::CreateSequence();
    auto t = Track(v, 1.0f, 0.2f);
    // Set before the append, so it counts in the length: 0.3 + 0.2 + 0.2 = 0.7 s.
    t->SetDelay(0.3f);
    s->Append(t).Append(Track(v, 5.0f, 0.2f));
    EXPECT_NEAR(s->duration(), 0.7f, 1e-5f);
    AdvanceTo(0.25);
    EXPECT_EQ(v, 0);
    AdvanceTo(0.4);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    AdvanceTo(0.6);
    // Halfway through the second tween, which started from the 1 the first one left: 1 + 4 * 0.5 =
    // 3.
    EXPECT_NEAR(v, 3, 1e-4f);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    float v = 0;
    auto s = Tweens::CreateSequence();
    // One pass lasts 2 s and the second runs backwards, so 2.5 s falls at 1.5 on the timeline, in
    // the interval, and 3.25 s falls at 0.75.
    s->Append(Track(v, 1.0f, 1)).AppendInterval(1);
    s->SetLoops(2, LoopType::Yoyo);
    AdvanceTo(0.5);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    AdvanceTo(2.5);  // back through the interval
    EXPECT_EQ(v, 1);
    AdvanceTo(3.25);
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    AdvanceTo(4.5);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(s->isComplete());
}

TEST_F(SequenceTest, TweensThatCannotJoinAreRefused) {
    float v = 0;
    auto started = Track(v, 1.0f, 1);
    runtime.Frame(0.1f);
    auto s = Tweens::CreateSequence();
    auto other = Tweens::CreateSequence();
    auto fresh = Track(v, 2.0f, 1);
    LogCapture log;
    // Each refusal logs one warning: a tween already started, a null one, the sequence itself, and
    // below, a tween that already belongs to another sequence.
    s->Append(started).Append(nullptr).Append(s);
    other->Append(fresh);
    s->Append(fresh);
    EXPECT_EQ(s->itemCount(), 0u);
    EXPECT_EQ(other->itemCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    runtime.Frame(0.1f);
    s->AppendInterval(1);  // too late: it has started
    EXPECT_EQ(s->duration(), 0);
}

}  // namespace
