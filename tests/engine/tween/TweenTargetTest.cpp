/*
 * Checks how tweens follow the object they act on: killing or completing by target, destroying the
 * target, and several tweens writing to one property. The fixture makes two objects, so a test can
 * act on one and see that tweens of the other carry on. Tweens advance only when a test runs
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"

using namespace engine;

namespace {

class TweenTargetTest : public ::testing::Test {
protected:
    TweenTargetTest() {
        runtime.AddSystem(std::make_unique<TweenSystem>());
        a = &runtime.CreateObject("A").transform();
        b = &runtime.CreateObject("B").transform();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }

    Runtime runtime;
    // Both point into objects held by the runtime, so a test must not use one after destroying its
    // object.
    Transform* a = nullptr;
    Transform* b = nullptr;
};

TEST_F(TweenTargetTest, KillOfATargetStopsItsTweensOnlyAndDoesNotComplete) {
    int completed = 0;
    auto move = Tweens::MoveTo(*a, {10, 0, 0}, 1);
    auto scale = Tweens::ScaleTo(*a, {2, 2, 2}, 1);
    auto other = Tweens::MoveTo(*b, {0, 10, 0}, 1);
    auto s = Tweens::CreateSequence();
    auto nested = Tweens::ScaleYTo(*a, 5, 1);
    s->Append(nested).Append(Tweens::ScaleXTo(*b, 3, 1));
    // The casts give the braced list a single element type. Tweens inside the sequence get no
    // callback, so they cannot raise the count.
    for (auto* t :
         {static_cast<Tween*>(move.get()), static_cast<Tween*>(scale.get()), static_cast<Tween*>(other.get())})
        t->OnComplete([&] { ++completed; });
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(*a));
    Vector3 where = a->position();

    // The three are move, scale and the tween nested in the sequence.
    EXPECT_EQ(Tweens::Kill(*a), 3);
    EXPECT_FALSE(Tweens::IsTweening(*a));
    EXPECT_FALSE(move->isActive());
    EXPECT_TRUE(nested->isKilled());
    // With the two earlier frames this makes 2.2 s, enough to outlast the 2 s sequence.
    Frames(20);
    EXPECT_EQ(a->position(), where);
    EXPECT_EQ(completed, 1);  // only b's own tween
    EXPECT_EQ(b->position(), Vector3(0, 10, 0));
    EXPECT_FLOAT_EQ(b->localScale().x, 3);  // the sequence went on without the nested tween
    EXPECT_TRUE(s->isComplete());
    EXPECT_EQ(Tweens::Kill(*a), 0);
}

TEST_F(TweenTargetTest, KillWithCompleteJumpsEveryTweenOfTheTargetToItsEnd) {
    int completed = 0;
    Tweens::MoveTo(*a, {10, 0, 0}, 1)->OnComplete([&] { ++completed; });
    Tweens::ScaleTo(*a, {2, 2, 2}, 1)->SetDelay(5);
    Frames(1);
    // The scale tween counts too, though it is still waiting out its 5 s delay; completing skips
    // the wait.
    EXPECT_EQ(Tweens::Complete(*a), 2);
    EXPECT_EQ(a->position(), Vector3(10, 0, 0));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTargetTest, ADestroyedTargetStopsItsTweensQuietly) {
    int completed = 0;
    auto t = Tweens::MoveTo(*a, {10, 0, 0}, 1);
    t->OnComplete([&] { ++completed; });
    auto s = Tweens::CreateSequence();
    float after = 0;
    s->Append(Tweens::ScaleTo(*a, {3, 3, 3}, 0.2f))
        .Append(Tweens::To<float>([&] { return after; }, [&](const float& v) { after = v; }, 1, 0.2f));
    Frames(1);
    runtime.Destroy(a->sceneObject());
    Frames(10);
    // Neither active nor complete: the tween ended without reaching its end, so its completion
    // callback stays silent.
    EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(t->isComplete());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(after, 1);  // the rest of the sequence played
}

TEST_F(TweenTargetTest, ATargetDestroyedInItsOwnCallbackEndsItsTween) {
    int steps = 0, completed = 0;
    Transform* doomed = a;
    auto t = Tweens::MoveTo(*a, {1, 0, 0}, 0.1f);
    t->SetLoops(5)
        .OnStepComplete([&] {
            ++steps;
            runtime.DestroyImmediate(doomed->sceneObject());
        })
        .OnComplete([&] { ++completed; });
    auto unrelated = Tweens::MoveTo(*b, {2, 0, 0}, 0.3f);
    // The frame covers three passes of 0.1 s, but the first step callback destroys the target, so
    // the remaining passes must not run or write to it.
    Frames(1, 0.35f);  // several loops in one step
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(b->position(), Vector3(2, 0, 0));
    // Nothing is checked after these frames; they only have to run with the target gone.
    Frames(2);
}

TEST_F(TweenTargetTest, AReleasedButtonScalesBackFromWhereThePressLeftIt) {
    Tweens::ScaleYTo(*a, 0.8f, 0.1f)->SetEase(Ease::Linear);
    Frames(1, 0.05f);
    EXPECT_NEAR(a->localScale().y, 0.9f, 1e-5f);
    // Without this the first tween would go on writing the same y scale. The next one starts from
    // the 0.9 left behind, so halfway to 1 is 0.95.
    Tweens::Kill(*a);
    Tweens::ScaleYTo(*a, 1, 0.1f)->SetEase(Ease::Linear);
    Frames(1, 0.05f);
    EXPECT_NEAR(a->localScale().y, 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(a->localScale().x, 1);
}

TEST_F(TweenTargetTest, AColourFlashStartsAtItsColourAndFadesToWhite) {
    auto* sprite = a->sceneObject().AddComponent<SpriteRenderer>();
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
    auto first = Tweens::ColorTo(*sprite, Color::white(), 0.3f);
    first->From(green);
    // No frame has run yet: From writes the start value at once.
    EXPECT_EQ(sprite->color(), green);
    Frames(1);
    EXPECT_GT(sprite->color().r, 0.0f);
    // A second flash does not stop the first; the later one shows.
    auto second = Tweens::ColorTo(*sprite, Color::white(), 0.3f);
    second->From(red);
    EXPECT_EQ(sprite->color(), red);
    Frames(1);
    EXPECT_TRUE(first->isActive());
    EXPECT_TRUE(second->isActive());
    // The first flash goes from green to white and keeps g at 1 throughout, so a lower g shows
    // that the second one's write came last.
    EXPECT_LT(sprite->color().g, 1.0f);
    Frames(3);
    EXPECT_EQ(sprite->color(), Color::white());
    EXPECT_FALSE(Tweens::IsTweening(*sprite));
}

TEST_F(TweenTargetTest, AnEndlessYoyoBobsBetweenItsEnds) {
    float x = 0;
    // The last argument ties the tween to a target although it writes a local variable, which is
    // how Kill on that target finds it below.
    auto bob = Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, -15, 0.5f, a);
    bob->From(0).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // A pass takes 0.5 s and samples are 0.25 s apart, so they alternate between midpoints and
    // ends; InOutSine is 0.5 at its midpoint, giving -7.5.
    const float expected[] = {-7.5f, -15, -7.5f, 0, -7.5f};
    for (float e : expected) {
        Frames(1, 0.25f);
        EXPECT_NEAR(x, e, 1e-4f);
    }
    Tweens::Kill(*a);
    Frames(1, 0.25f);
    EXPECT_NEAR(x, -7.5f, 1e-4f);
}

}  // namespace
