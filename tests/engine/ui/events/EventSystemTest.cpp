/*
 * Drives the event system through scripted mouse and touch input and checks which element hears
 * what, in which order. Input queued by the helpers takes effect at the next Frame(), where the UI
 * system turns it into pointer events. The logging components append these to the shared events
 * list, which the tests compare whole or without hover entries. Raycasts, pointer-over-UI queries,
 * ReleaseAll and activation changes are called directly, and their results are checked without a
 * frame in between.
 */
#include "engine/ui/events/EventSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Mask.hpp"

namespace engine::testing {
namespace {

// An 800 x 600 screen; the button covers (300, 250) to (500, 350).
class EventSystemTest : public UITest {
protected:
    EventSystemTest()
        : canvas(MakeCanvas("Canvas")), button(MakeImage("Button", canvas.transform(), {0, 0}, {200, 100})) {
        Log(button, "b");
    }
    /// The logged events without the hover ones.
    std::vector<std::string> Presses() const {
        // Keeps the order of what remains. Labels must not contain ":Enter" or ":Exit" themselves,
        // or their presses would be dropped too.
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.find(":Enter") == std::string::npos && e.find(":Exit") == std::string::npos) out.push_back(e);
        return out;
    }
    EventSystem& events_() { return ui->eventSystem(); }

    // Must stay declared before button: members are initialised in this order, and button's
    // initialiser uses the canvas.
    Canvas& canvas;
    Image& button;
};

using Events = std::vector<std::string>;

TEST_F(EventSystemTest, PressAndReleaseOnAnElementClickIt) {
    ClickAt(400, 300);
    EXPECT_EQ(events, (Events{"b:Enter", "b:Down", "b:Up", "b:Click"}));

    // A press and release within one frame clicks too.
    events.clear();
    // No move is needed, since the pointer still rests at (400, 300) from ClickAt.
    MouseDown();
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up", "b:Click"}));
}

TEST_F(EventSystemTest, TheReleaseGoesToThePressedElementWhereverThePointerIs) {
    Destroy(button.GetComponent<EventLog>());
    // TapLog has no drag handlers. With an EventLog here, the long move below would begin a drag
    // and add its events to the list.
    Log<TapLog>(button, "b");
    // Centred at (400 + 300, 300 + 200), so it covers (650, 450) to (750, 550).
    Image& other = MakeImage("Other", canvas.transform(), {300, 200}, {100, 100});
    Log(other, "o");
    // Lets the removed EventLog go before the press; while it is there it writes "b:" entries of
    // its own.
    Frame();
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(700, 500);  // over the other element now
    Frame();
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));  // no click anywhere, nothing for the other
    // Hover keeps following the pointer during a press, even though the release does not.
    EXPECT_NE(std::find(events.begin(), events.end(), "o:Enter"), events.end());
}

TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndCancelsTheClick) {
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(406, 300);  // 6 px: still a press
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down"}));
    MouseMove(403, 312);  // 12.4 px from the press
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:BeginDrag", "b:Drag"}));
    // The frame before left the pointer at (406, 300), so the last step alone would be (-3, 12).
    // Only a delta measured from the press at (400, 300) gives (3, 12).
    auto* log = button.GetComponent<EventLog>();
    // The begin carries the whole movement since the press.
    EXPECT_EQ(log->lastBeginDrag.delta, (Vector2{3, 12}));
    EXPECT_EQ(log->lastBeginDrag.pressPosition, (Vector2{400, 300}));
    // The pointer is still over the button, yet the drag has used up the press: Up and EndDrag
    // follow, with no Click.
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:BeginDrag", "b:Drag", "b:Up", "b:EndDrag"}));
}

TEST_F(EventSystemTest, TheThresholdIsInReferencePixels) {
    canvas.SetScaleFactor(2);  // the button now covers (200, 200) to (600, 400)
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(415, 300);  // 15 screen px = 7.5 reference px
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down"}));
    // 25 screen px / 2 = 12.5 reference px, now far enough for a drag.
    MouseMove(425, 300);
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:BeginDrag", "b:Drag"}));
}

TEST_F(EventSystemTest, DeactivatingOrDestroyingThePressedElementReleasesIt) {
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(400, 330);
    Frame();  // dragging now
    // The release is delivered inside SetActive, so it is checked before another frame runs. As a
    // drag was under way, EndDrag follows Up.
    button.sceneObject().SetActive(false);
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:BeginDrag", "b:Drag", "b:Up", "b:EndDrag"}));
    MouseUp();
    Frame();
    EXPECT_EQ(Presses().size(), 5u);  // nothing more

    button.sceneObject().SetActive(true);
    events.clear();
    MouseMove(400, 300);
    MouseDown();
    Frame();
    // The button reference dangles once the coming frame has ended, so nothing below may use it.
    Destroy(button.sceneObject());
    EXPECT_EQ(Presses(), (Events{"b:Down"}));  // destruction waits for the frame's end
    Frame();
    // The pointer has not moved since this press, so there is no drag to end and Up comes alone.
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));
}

TEST_F(EventSystemTest, DeactivatingAnAncestorReleasesThePressedElementBeforeItIsDisabled) {
    // Centred at (400, 100); the panel has no graphic or handler of its own, so the press can only
    // land on the child.
    RectTransform& panel = MakeRect("Panel", canvas.transform(), {0, -200}, {300, 150});
    Image& child = MakeImage("Child", panel, {0, 0}, {100, 100});  // (350, 50) to (450, 150)
    auto& log = Log<PressOnly>(child, "c");
    MouseMove(400, 100);
    MouseDown();
    Frame();
    // Only the panel is switched off, yet the child still hears its Up during this call and is
    // inactive once it returns.
    panel.sceneObject().SetActive(false);
    EXPECT_EQ(events, (Events{"c:Down", "c:Up"}));
    EXPECT_FALSE(log.isActiveAndEnabled());
}

TEST_F(EventSystemTest, LosingFocusReleasesWithoutClicks) {
    MouseMove(400, 300);
    MouseDown();
    Frame();
    // Releases at once, without a frame. The mouse button is still down in the input state, so the
    // later MouseUp must find nothing pressed and add no second Up.
    events_().ReleaseAll();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));

    // A cancelled touch is a release without a click as well.
    events.clear();
    TouchBegin(0, 400, 300);
    Frame();
    // The fixture has no helper for cancelling, so the event is queued directly.
    input->Add([](InputState& s) { s.TouchCancel(0); });
    Frame();
    Frame();
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up"}));
}

TEST_F(EventSystemTest, EventsStopAtTheFirstElementThatHandlesThem) {
    // The parent hears everything; the child only presses and releases.
    auto& parentLog = Log(canvas, "p");
    (void)parentLog;
    Destroy(button.GetComponent<EventLog>());
    Log<PressOnly>(button, "c");
    // Lets the button's old EventLog go; the clear below then drops whatever was logged up to
    // here.
    Frame();
    events.clear();

    ClickAt(400, 300);
    // The click handler (the parent) is not the pressed element: no click.
    EXPECT_EQ(Presses(), (Events{"c:Down", "c:Up"}));

    // A drag goes to the parent, the nearest drag handler; the child lets go
    // when it begins.
    events.clear();
    MouseMove(400, 300);
    MouseDown();
    Frame();
    // 40 px up is past the threshold but still on the child, so its Up comes from the drag
    // beginning and not from the pointer leaving.
    MouseMove(400, 340);
    Frame();
    MouseUp();
    Frame();
    EXPECT_EQ(Presses(), (Events{"c:Down", "p:BeginDrag", "c:Up", "p:Drag", "p:EndDrag"}));
}

TEST_F(EventSystemTest, PointerOverUIPerTouchAndForTheMouse) {
    // Both touches are held at once below, with ids that need not be consecutive.
    Input::SetMultiTouchEnabled(true);
    TouchBegin(0, 400, 300);  // on the button
    TouchBegin(3, 50, 50);    // on nothing
    Frame();
    EXPECT_TRUE(events_().IsPointerOverUI(0));
    EXPECT_FALSE(events_().IsPointerOverUI(3));
    EXPECT_FALSE(events_().IsPointerOverUI(7));  // no such touch
    TouchEnd(0);
    TouchEnd(3);
    Frame();
    Frame();
    EXPECT_FALSE(events_().IsPointerOverUI(0));
    EXPECT_EQ(Presses(), (Events{"b:Down", "b:Up", "b:Click"}));

    MouseMove(450, 320);
    Frame();
    // Without an id the question is about the mouse.
    EXPECT_TRUE(events_().IsPointerOverUI());
    // The answer changes without a frame in between, so the query must not rely on what was found
    // during the last one.
    button.SetRaycastTarget(false);
    EXPECT_FALSE(events_().IsPointerOverUI());
    button.SetRaycastTarget(true);
    // The button is a raycast target again, so only the group on its ancestor can hide it here.
    canvas.sceneObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_FALSE(events_().IsPointerOverUI());
}

TEST_F(EventSystemTest, HitsGoToTheTopmostCanvasThenTheLastDrawnGraphic) {
    Canvas& top = MakeCanvas("Top", 5);
    // Covers x 375 to 425, while TieImage covers 415 to 465. So x = 400 meets only the cover, 420
    // meets both, and 480 only the button behind them.
    Image& cover = MakeImage("Cover", top.transform(), {0, 0}, {50, 50});
    Canvas& tie = MakeCanvas("Tie", 5);  // same order, later in the hierarchy: above Top
    Image& tieImage = MakeImage("TieImage", tie.transform(), {40, 0}, {50, 50});
    EXPECT_EQ(events_().Raycast({400, 300}).graphic.Get(), &cover);
    EXPECT_EQ(events_().Raycast({420, 300}).graphic.Get(), &tieImage);
    EXPECT_EQ(events_().Raycast({480, 300}).graphic.Get(), &button);

    std::vector<RaycastResult> all;
    // Results come topmost first: Tie above Top, and both above the canvas with order 0.
    events_().RaycastAll({420, 300}, all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].graphic.Get(), &tieImage);
    EXPECT_EQ(all[1].graphic.Get(), &cover);
    EXPECT_EQ(all[2].graphic.Get(), &button);

    // 10 against 5: the sorting order decides before the place in the hierarchy does.
    top.SetSortingOrder(10);
    EXPECT_EQ(events_().Raycast({420, 300}).graphic.Get(), &cover);
}

TEST_F(EventSystemTest, MasksClipHits) {
    RectTransform& view = MakeRect("View", canvas.transform(), {0, 200}, {100, 100});  // (350, 450) to (450, 550)
    view.sceneObject().AddComponent<RectMask2D>();
    // Covers x 200 to 600 unmasked, so (550, 500) lies on the image and only the mask rules it
    // out.
    Image& wide = MakeImage("Wide", view, {0, 0}, {400, 50});
    EXPECT_EQ(events_().Raycast({400, 500}).graphic.Get(), &wide);
    EXPECT_FALSE(events_().Raycast({550, 500}).isValid());  // outside the mask
}

TEST_F(EventSystemTest, TouchesPressAndReleaseLikeTheMouse) {
    TouchBegin(0, 400, 300);
    Frame();
    // About 2.2 px from the start, too little for a drag, so the click survives.
    TouchMove(0, 402, 301);
    Frame();
    TouchEnd(0);
    Frame();
    // Unlike the mouse, an ended touch is no longer over anything, hence the final Exit.
    EXPECT_EQ(events, (Events{"b:Enter", "b:Down", "b:Up", "b:Click", "b:Exit"}));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
    auto* b = button.sceneObject().AddComponent<Button>();
    int clicks = 0, others = 0;
    b->onClick().Subscribe([&] { ++clicks; });
    b->onClick().Subscribe([&] { ++others; });
    ClickAt(400, 300);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(others, 1);

    b->SetInteractable(false);
    ClickAt(400, 300);
    EXPECT_EQ(clicks, 1);
    // Switched back on first, so that the group on the canvas is the only thing stopping the next
    // click.
    b->SetInteractable(true);
    canvas.sceneObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    ClickAt(400, 300);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(EventSystemTest, ButtonsTintTheirGraphicByState) {
    auto* b = button.sceneObject().AddComponent<Button>();
    ColorBlock colors;
    colors.normalColor = {1, 1, 1, 1};
    colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    b->SetColors(colors);
    button.SetColor({0, 1, 0, 1});
    // Setting the colours applies the tint for the current state straight away, before any frame.
    EXPECT_EQ(button.tintColor(), colors.normalColor);
    MouseMove(400, 300);
    Frame();
    EXPECT_EQ(button.tintColor(), colors.highlightedColor);
    MouseDown();
    Frame();
    EXPECT_EQ(button.tintColor(), colors.pressedColor);
    MouseUp();
    // Release and move fall in the same frame. The pointer ends off the button, so the tint goes
    // back to normal and not to highlighted.
    MouseMove(10, 10);
    Frame();
    EXPECT_EQ(button.tintColor(), colors.normalColor);
    b->SetInteractable(false);
    EXPECT_EQ(button.tintColor(), colors.disabledColor);
    EXPECT_EQ(button.color(), (Color{0, 1, 0, 1}));  // the tint leaves the colour alone
}

}  // namespace
}  // namespace engine::testing
