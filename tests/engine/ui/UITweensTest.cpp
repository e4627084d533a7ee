#include "engine/ui/UITweens.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"

namespace engine::testing {
namespace {

class UITweensTest : public UITest {
protected:
    UITweensTest() {
        runtime.AddSystem(std::make_unique<TweenSystem>());
        canvas = &MakeCanvas("Canvas");
        image = &MakeImage("Image", canvas->transform(), {0, 0}, {100, 100}, {1, 0, 0, 1});
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) Frame();
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(UITweensTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    RectTransform& r = image->rectTransform();
    auto group = image->sceneObject().AddComponent<CanvasGroup>();
    Time::SetTimeScale(0);
    UITweens::AnchorPosTo(r, {100, 50}, 0.5f, true)->SetEase(Ease::Linear);
    UITweens::FadeTo(*group, 0, 0.5f, true);
    UITweens::ScaleTo(r, {2, 2, 1}, 0.5f);  // scaled time: stays put
    Seconds(1);
    EXPECT_EQ(r.anchoredPosition(), (Vector2{100, 50}));
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_EQ(r.localScale(), Vector3::one());
    Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(r.localScale(), (Vector3{2, 2, 1}));
}

TEST_F(UITweensTest, TweensAreTiedToWhatTheyMove) {
    RectTransform& r = image->rectTransform();
    UITweens::AnchorPosXTo(r, 200, 1)->From(-200).SetEase(Ease::Linear);
    UITweens::ColorTo(*image, {0, 0, 1, 1}, 1);
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, -200);  // From sets the start at once
    Seconds(0.5f);
    float halfway = r.anchoredPosition().x;
    EXPECT_GT(halfway, -100);
    EXPECT_LT(halfway, 100);
    EXPECT_EQ(Tweens::Kill(r), 1);  // the colour tween belongs to the image, not the rectangle
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, halfway);
    EXPECT_EQ(image->color(), (Color{0, 0, 1, 1}));

    auto fade = UITweens::FadeTo(*image, 0, 1);
    Destroy(image->sceneObject());
    Seconds(0.2f);  // the tween of a destroyed graphic stops quietly
    EXPECT_FALSE(fade->isActive());
    EXPECT_FALSE(fade->isComplete());
}

// An off-screen indicator's bob: anchored x from a given value, in-out sine,
// back and forth for ever, until every tween of its rectangle is stopped.
TEST_F(UITweensTest, AnEndlessAnchoredXYoyoFromAGivenValueStopsWithItsTarget) {
    RectTransform& r = image->rectTransform();
    r.SetAnchoredPosition({7, 33});
    auto bob = UITweens::AnchorPosXTo(r, 40, 0.5f);
    bob->From(-40).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, -40);
    for (int quarter = 1; quarter <= 6; ++quarter) {
        Seconds(0.25f);
        // 0 at every quarter period's odd end, +-40 at the even ones.
        const float expected[] = {0, 40, 0, -40, 0, 40};
        EXPECT_NEAR(r.anchoredPosition().x, expected[quarter - 1], 1.0f) << "after " << quarter << " quarters";
        EXPECT_FLOAT_EQ(r.anchoredPosition().y, 33) << "y stays";
    }
    EXPECT_TRUE(bob->isActive());
    EXPECT_EQ(Tweens::Kill(r), 1);
    float stopped = r.anchoredPosition().x;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(r.anchoredPosition().x, stopped);
    EXPECT_FALSE(bob->isActive());
    EXPECT_FALSE(bob->isComplete());
}

}  // namespace
}  // namespace engine::testing
