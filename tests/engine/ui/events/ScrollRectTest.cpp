#include "engine/ui/events/ScrollRect.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/graphics/Mask.hpp"

namespace engine::testing {
namespace {

// A 200 x 100 viewport centred on the screen ((300, 250) to (500, 350)),
// scrolling a 600 x 100 content sideways; the content's left edge starts at
// the viewport's.
class ScrollRectTest : public UITest {
protected:
    ScrollRectTest() {
        Canvas& canvas = MakeCanvas("Canvas");
        Image& view = MakeImage("View", canvas.transform(), {0, 0}, {200, 100});
        view.sceneObject().AddComponent<RectMask2D>();
        scroll = view.sceneObject().AddComponent<ScrollRect>();
        content = &MakeRect("Content", view.rectTransform(), {0, 0}, {600, 100}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
        scroll->SetContent(content);
        scroll->SetVertical(false);
        scroll->SetInertia(false);
    }
    static PointerEventData At(float x, float y) {
        PointerEventData e;
        e.position = {x, y};
        return e;
    }
    float x() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragEventsPassedOnByHandMoveTheContent) {
    PointerEventData e = At(400, 300);
    scroll->OnBeginDrag(e);
    e.position = {350, 310};
    scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(x(), -50);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);  // not vertical
    e.position = {250, 300};
    scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(x(), -150);
    scroll->OnEndDrag(e);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, DragStepsWithoutABeginAreIgnored) {
    PointerEventData e = At(400, 300);
    scroll->OnDrag(e);
    e.position = {300, 300};
    scroll->OnDrag(e);
    scroll->OnEndDrag(e);
    EXPECT_FLOAT_EQ(x(), 0);

    // After an end, further steps are ignored again until the next begin.
    PointerEventData d = At(400, 300);
    scroll->OnBeginDrag(d);
    d.position = {380, 300};
    scroll->OnDrag(d);
    scroll->OnEndDrag(d);
    d.position = {200, 300};
    scroll->OnDrag(d);
    EXPECT_FLOAT_EQ(x(), -20);
}

TEST_F(ScrollRectTest, ClampedAndElasticMovementAtTheEdges) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    PointerEventData e = At(400, 300);
    scroll->OnBeginDrag(e);
    e.position = {500, 300};  // would pull the content's left edge into the view
    scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(x(), 0);
    e.position = {-200, 300};  // past the right end: at most 600 - 200
    scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(x(), -400);
    scroll->OnEndDrag(e);

    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    scroll->SetHorizontalNormalizedPosition(0);
    EXPECT_NEAR(x(), 0, 0.01);
    PointerEventData f = At(400, 300);
    scroll->OnBeginDrag(f);
    f.position = {500, 300};
    scroll->OnDrag(f);
    EXPECT_GT(x(), 0);    // stretched past the edge...
    EXPECT_LT(x(), 100);  // ...with resistance
    scroll->OnEndDrag(f);
    for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60);
    EXPECT_NEAR(x(), 0, 0.5);  // sprung back
}

TEST_F(ScrollRectTest, InertiaCoastsAfterADragOnRealTime) {
    scroll->SetInertia(true);
    scroll->SetVelocity({-300, 0});
    Time::SetTimeScale(0);  // a paused game still scrolls
    Frame();
    Frame();
    EXPECT_LT(x(), -5);
    EXPECT_GT(scroll->velocity().x, -300);  // slowing down
    Time::SetTimeScale(1);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsAcrossTheHiddenPart) {
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(x(), -400, 0.01);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4);
    scroll->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(x(), -100, 0.01);
}

TEST_F(ScrollRectTest, TheEventSystemDragsTheViewDirectly) {
    MouseMove(450, 300);
    MouseDown();
    Frame();
    MouseMove(430, 300);  // past the threshold: the drag begins here
    Frame();
    MouseMove(330, 300);
    Frame();
    EXPECT_FLOAT_EQ(x(), -100);
    MouseUp();
    Frame();
    EXPECT_FALSE(scroll->isDragging());
}

}  // namespace
}  // namespace engine::testing
