/*
 * Drives InputState by hand: a BeginFrame call opens each simulated frame, raw key, mouse and
 * touch events follow, and the queries are checked before the next frame opens. Edges, deltas and
 * ended touches last until the next BeginFrame, so where that call stands is part of what is
 * tested. The touch tests cover events that crowd one frame, the single-touch mode that applies
 * until SetMultiTouchEnabled(true), and a finger acting as the mouse pointer. The last two tests
 * read through the static Input functions, whose state outlives a test, so they reset it before
 * use.
 */
#include "engine/input/InputState.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"

namespace engine {
namespace {

// The expected answers for one key in one frame. The order matters because the tests fill it by
// position: {true, true, false} is a key pressed in this frame, {false, false, true} one released
// in it.
struct KeyFrame {
    bool held, down, up;
};

// The checks do not stop at the first mismatch, so a failure shows the state of all three flags.
// The trace carries the frame number because the failing line would otherwise point into this
// helper for every caller.
void ExpectKey(const InputState& s, KeyCode key, KeyFrame expected, int frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    EXPECT_EQ(s.GetKey(key), expected.held);
    EXPECT_EQ(s.GetKeyDown(key), expected.down);
    EXPECT_EQ(s.GetKeyUp(key), expected.up);
}

TEST(InputStateKeys, DownHeldUpAcrossFrames) {
    InputState s;
    s.BeginFrame();
    s.KeyDown(KeyCode::W);
    ExpectKey(s, KeyCode::W, {true, true, false}, 1);
    EXPECT_TRUE(s.anyKeyDown());
    s.BeginFrame();
    s.KeyDown(KeyCode::W);  // auto-repeat: no second down
    ExpectKey(s, KeyCode::W, {true, false, false}, 2);
    EXPECT_TRUE(s.anyKey());
    EXPECT_FALSE(s.anyKeyDown());
    s.BeginFrame();
    s.KeyUp(KeyCode::W);
    ExpectKey(s, KeyCode::W, {false, false, true}, 3);
    // The held state drops as soon as the release arrives, while the up edge stays readable until
    // the next BeginFrame.
    EXPECT_FALSE(s.anyKey());
    s.BeginFrame();
    ExpectKey(s, KeyCode::W, {false, false, false}, 4);
    EXPECT_FALSE(s.GetKey(KeyCode::S));
}

TEST(InputStateKeys, PressAndReleaseInOneFrameReportsBothEdges) {
    InputState s;
    s.BeginFrame();
    s.KeyDown(KeyCode::Space);
    s.KeyUp(KeyCode::Space);
    // The key is no longer held when the frame is read, but both edges are kept. A press shorter
    // than a frame would otherwise be lost to code that polls once per frame.
    ExpectKey(s, KeyCode::Space, {false, true, true}, 1);
    s.BeginFrame();
    ExpectKey(s, KeyCode::Space, {false, false, false}, 2);
}

TEST(InputStateKeys, CodesOutsideTheTableAreIgnored) {
    InputState s;
    s.BeginFrame();
    // One code past the upper bound and one below zero, so both ends of the range check are
    // exercised. The query further down must also answer false for such a code.
    s.KeyDown(static_cast<KeyCode>(MAX_KEY_CODE + 1));
    s.KeyDown(static_cast<KeyCode>(-5));
    EXPECT_FALSE(s.anyKey());
    EXPECT_FALSE(s.GetKey(static_cast<KeyCode>(MAX_KEY_CODE + 1)));
}

TEST(InputStateMouse, ButtonsEdgesPositionAndAxes) {
    InputState s;
    s.BeginFrame();
    EXPECT_FALSE(s.mousePresent());
    s.MouseMove({100, 50});  // first sighting: no movement
    EXPECT_TRUE(s.mousePresent());
    EXPECT_EQ(s.mouseDelta(), Vector2(0, 0));
    s.MouseButtonDown(1);
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_FALSE(s.GetMouseButton(0));

    s.BeginFrame();
    s.MouseMove({110, 40});
    s.MouseMove({130, 45});
    s.Scroll({0, 1});
    s.Scroll({0, 0.5f});
    // Several moves in a frame add up. The frame started at (100, 50) and ends at (130, 45), so
    // the delta is (30, -5) and not the last step of (20, 5). Scrolling sums in the same way: 1 +
    // 0.5 = 1.5.
    EXPECT_EQ(s.mousePosition(), Vector2(130, 45));
    EXPECT_EQ(s.mouseDelta(), Vector2(30, -5));
    EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, 1.5f);
    EXPECT_TRUE(s.GetMouseButton(1));
    EXPECT_FALSE(s.GetMouseButtonDown(1));
    s.MouseButtonUp(1);
    EXPECT_TRUE(s.GetMouseButtonUp(1));

    s.BeginFrame();
    // A new frame clears the delta, the scroll and the button edges, but the position stays where
    // the mouse was last seen.
    EXPECT_EQ(s.mouseDelta(), Vector2(0, 0));
    EXPECT_EQ(s.mouseScrollDelta(), Vector2(0, 0));
    EXPECT_EQ(s.mousePosition(), Vector2(130, 45));
    EXPECT_FALSE(s.GetMouseButtonUp(1));
    // Buttons 0 to 2 are valid, so -1 and 3 sit just outside the range. Both the press and the
    // queries must tolerate them.
    for (int bad : {-1, 3, 99}) {
        s.MouseButtonDown(bad);
        EXPECT_FALSE(s.GetMouseButton(bad));
        EXPECT_FALSE(s.GetMouseButtonDown(bad));
    }
}

TEST(InputStateTouch, PhasesOverALifetime) {
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    s.TouchBegin(0, {10, 10});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, Vector2(0, 0));

    s.BeginFrame();
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);

    s.BeginFrame();
    s.TouchMove(0, {15, 12});
    s.TouchMove(0, {20, 20});
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.GetTouch(0).position, Vector2(20, 20));
    // The delta is measured from the start of the frame: (20, 20) minus (10, 10), not minus the
    // intermediate (15, 12).
    EXPECT_EQ(s.GetTouch(0).deltaPosition, Vector2(10, 10));

    s.BeginFrame();
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.GetTouch(0).deltaPosition, Vector2(0, 0));
    // An ended touch stays in the list with its last position for the rest of this frame, so that
    // the game can see the Ended phase. The next BeginFrame removes it.
    s.TouchEnd(0);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.GetTouch(0).position, Vector2(20, 20));

    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_THROW(s.GetTouch(0), std::out_of_range);
}

TEST(InputStateTouch, NoPhaseIsSkippedWhenEventsCrowdOneFrame) {
    InputState s;
    s.BeginFrame();
    // A tap inside one frame, then the same finger again right away.
    s.TouchBegin(0, {5, 5});
    s.TouchEnd(0);
    s.TouchBegin(0, {50, 50});
    s.TouchCancel(0);
    std::vector<TouchPhase> seen;
    std::vector<Vector2> positions;
    // The events above belong to the frame that is already open, so the first pass reads it
    // without calling BeginFrame. Four frames are expected; the limit of six lets a surplus phase
    // show up in the comparison without risking an endless loop.
    for (int frame = 0; frame < 6; ++frame) {
        if (frame > 0) s.BeginFrame();
        if (s.touchCount() == 0) break;
        ASSERT_EQ(s.touchCount(), 1);
        seen.push_back(s.GetTouch(0).phase);
        positions.push_back(s.GetTouch(0).position);
    }
    EXPECT_EQ(seen,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Canceled}));
    // The first touch keeps (5, 5) through its Ended frame even though the begin at (50, 50) has
    // already arrived, so the waiting touch must not overwrite the one being reported.
    EXPECT_EQ(positions, (std::vector<Vector2>{{5, 5}, {5, 5}, {50, 50}, {50, 50}}));
}

TEST(InputStateTouch, MultiTouchOffReportsOnlyTheFirstTouchForItsWholeLife) {
    InputState s;
    s.BeginFrame();
    s.TouchBegin(0, {1, 1});
    s.TouchBegin(1, {2, 2});
    EXPECT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);

    s.BeginFrame();
    s.TouchEnd(0);
    s.TouchMove(1, {3, 3});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Ended);

    // The second finger never began as far as the game knows: it stays hidden.
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
    // Finger 1 lifts without having been reported. A finger that lands afterwards is a new touch
    // and is reported normally.
    s.TouchEnd(1);
    s.BeginFrame();
    s.TouchBegin(2, {4, 4});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 2);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
}

TEST(InputStateTouch, MultiTouchOffDelaysABeginWhileTheReportedTouchEnds) {
    InputState s;
    s.BeginFrame();
    s.TouchBegin(0, {1, 1});
    s.BeginFrame();
    s.TouchEnd(0);
    // Unlike a finger that lands while the reported touch is held, this one lands after that touch
    // has ended. It is therefore postponed to the next frame instead of hidden, and the count
    // stays at one meanwhile.
    s.TouchBegin(1, {2, 2});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
    s.BeginFrame();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).fingerId, 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Began);
}

TEST(InputStateTouch, MultiTouchOnReportsEveryTouchInBeginOrder) {
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    s.TouchBegin(3, {1, 1});
    s.TouchBegin(1, {2, 2});
    ASSERT_EQ(s.touchCount(), 2);
    // The index follows the order of landing, not the finger id: finger 3 came first, so it is at
    // index 0.
    EXPECT_EQ(s.GetTouch(0).fingerId, 3);
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_THROW(s.GetTouch(2), std::out_of_range);
    EXPECT_THROW(s.GetTouch(-1), std::out_of_range);
}

TEST(InputStateTouch, ManyTouchesKeepTheirOwnPhasesAsOthersLeave) {
    // Fingers are found by id, not by their place: ends, cancels and
    // re-begins spread over many held touches must each reach their own.
    constexpr int FINGERS = 200;
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    for (int f = 0; f < FINGERS; ++f) s.TouchBegin(f, {static_cast<float>(f), 0});
    ASSERT_EQ(s.touchCount(), FINGERS);

    s.BeginFrame();
    // Walking down from 199 sends the events in the reverse of the list order, so a lookup that
    // relied on position would hit the wrong touch. It also queues the new begins as 198, 195, ...
    // 0, which is checked in the next frame.
    for (int f = FINGERS - 1; f >= 0; --f) {
        if (f % 3 == 0) {
            s.TouchEnd(f);
            s.TouchBegin(f, {static_cast<float>(f), 9});  // waits: the finger's touch is ending
        } else if (f % 3 == 1) {
            s.TouchCancel(f);
        } else {
            s.TouchMove(f, {static_cast<float>(f), 5});
        }
    }
    ASSERT_EQ(s.touchCount(), FINGERS);
    // Ends, cancels and waiting begins leave the list as it is for this frame, so index i still
    // holds finger i.
    for (int i = 0; i < FINGERS; ++i) {
        const Touch& t = s.GetTouch(i);
        EXPECT_EQ(t.fingerId, i);
        const TouchPhase expected = i % 3 == 0   ? TouchPhase::Ended
                                    : i % 3 == 1 ? TouchPhase::Canceled
                                                 : TouchPhase::Moved;
        EXPECT_EQ(t.phase, expected) << "finger " << i;
    }

    s.BeginFrame();
    std::vector<int> stayed, again;
    for (int f = 0; f < FINGERS; ++f)
        if (f % 3 == 2) stayed.push_back(f);
    for (int f = FINGERS - 1; f >= 0; --f)  // the waiting begins, in the order they came
        if (f % 3 == 0) again.push_back(f);
    // 66 held fingers and 67 waiting ones make 133; the 67 canceled touches are gone. The held
    // ones keep their order at the front and the new begins follow them.
    ASSERT_EQ(s.touchCount(), static_cast<int>(stayed.size() + again.size()));
    for (std::size_t i = 0; i < stayed.size(); ++i) {
        EXPECT_EQ(s.GetTouch(static_cast<int>(i)).fingerId, stayed[i]);
        EXPECT_EQ(s.GetTouch(static_cast<int>(i)).phase, TouchPhase::Stationary);
    }
    for (std::size_t i = 0; i < again.size(); ++i) {
        const Touch& t = s.GetTouch(static_cast<int>(stayed.size() + i));
        EXPECT_EQ(t.fingerId, again[i]);
        EXPECT_EQ(t.phase, TouchPhase::Began);
        EXPECT_EQ(t.position, Vector2(static_cast<float>(again[i]), 9));
    }
    // Every touch can still end, each once.
    s.BeginFrame();
    // The fingers canceled earlier have no touch any more, so this loop also sends ends for
    // unknown fingers, which must have no effect.
    for (int f = 0; f < FINGERS; ++f) s.TouchEnd(f);
    s.BeginFrame();
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputStateTouch, PrimaryTouchDrivesThePointer) {
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    s.TouchBegin(0, {200, 100});
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_EQ(s.mousePosition(), Vector2(200, 100));
    EXPECT_EQ(s.mouseDelta(), Vector2(0, 0));  // landing is not a drag
    // A finger moves the pointer and presses button 0, but it does not count as a mouse being
    // present.
    EXPECT_FALSE(s.mousePresent());

    s.BeginFrame();
    s.TouchBegin(1, {500, 500});  // a second finger does not take the pointer
    s.TouchMove(0, {210, 90});
    EXPECT_EQ(s.mousePosition(), Vector2(210, 90));
    EXPECT_EQ(s.mouseDelta(), Vector2(10, -10));
    EXPECT_TRUE(s.GetMouseButton(0));
    EXPECT_FALSE(s.GetMouseButtonDown(0));

    s.BeginFrame();
    s.TouchEnd(0);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));

    // Touch 1 is still down, so it never becomes the pointer.
    s.BeginFrame();
    s.TouchMove(1, {510, 510});
    EXPECT_FALSE(s.GetMouseButton(0));
    // The pointer stays where finger 0 last was. Handing it to a finger that is already down would
    // make it jump to (510, 510).
    EXPECT_EQ(s.mousePosition(), Vector2(210, 90));
}

TEST(InputStateTouch, QuickTapPressesThePointerForOneFrame) {
    InputState s;
    s.BeginFrame();
    s.TouchBegin(0, {1, 2});
    s.TouchEnd(0);
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    // The end of the tap waits for the next frame, just as its Ended phase does, so press and
    // release fall in separate frames. A key pressed and released within a frame instead reports
    // both edges at once.
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    s.BeginFrame();
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.GetMouseButton(0));
}

TEST(InputStateTouch, HeldMouseButtonKeepsTouchesOffThePointer) {
    InputState s;
    s.BeginFrame();
    s.MouseMove({10, 10});
    s.MouseButtonDown(0);
    s.BeginFrame();
    s.TouchBegin(0, {300, 300});
    // The mouse held button 0 when the finger landed, so the finger must not pull the pointer to
    // (300, 300).
    EXPECT_EQ(s.mousePosition(), Vector2(10, 10));
    s.BeginFrame();
    s.MouseButtonUp(0);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    // The finger is still down here. It does not take over button 0 when the mouse lets go, since
    // the pointer is claimed at landing.
    EXPECT_FALSE(s.GetMouseButton(0));
    s.BeginFrame();
    s.TouchEnd(0);
    EXPECT_FALSE(s.GetMouseButtonUp(0));  // the touch never held the pointer
}

TEST(InputStateTouch, MouseAndPrimaryTouchShareButtonZeroWithoutDoubleEdges) {
    InputState s;
    s.BeginFrame();
    s.TouchBegin(0, {1, 1});
    s.BeginFrame();
    s.MouseButtonDown(0);
    // Button 0 is down while either the mouse or the touch holds it, and an edge appears only when
    // that combined state changes. The touch already holds it, so the mouse press adds no second
    // down edge.
    EXPECT_FALSE(s.GetMouseButtonDown(0));
    s.TouchEnd(0);
    // The mouse still holds the button, so the lifted finger causes no release. The up edge comes
    // with the last holder, in the next frame.
    EXPECT_FALSE(s.GetMouseButtonUp(0));
    EXPECT_TRUE(s.GetMouseButton(0));
    s.BeginFrame();
    s.MouseButtonUp(0);
    EXPECT_TRUE(s.GetMouseButtonUp(0));
}

TEST(InputStateFocus, ReleaseAllLiftsKeysButtonsAndCancelsTouches) {
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    s.KeyDown(KeyCode::A);
    s.TouchBegin(0, {1, 1});
    s.TouchBegin(1, {2, 2});
    s.MouseButtonDown(2);
    // A fresh frame separates the presses from the release, so the up edges and Canceled phases
    // below can come only from ReleaseAll.
    s.BeginFrame();
    s.ReleaseAll();
    EXPECT_TRUE(s.GetKeyUp(KeyCode::A));
    EXPECT_FALSE(s.anyKey());
    EXPECT_TRUE(s.GetMouseButtonUp(2));
    // Button 0 was pressed by touch 0, not by the mouse, so canceling the touch has to release the
    // pointer too.
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Canceled);
    s.BeginFrame();
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(InputAxes, NamedAxesReadTheFrameAndUnknownNamesThrow) {
    Input::Reset();
    InputState& s = Input::mutableState();
    s.BeginFrame();
    // The first move only sets the starting position and gives no delta. The move in the next
    // frame then yields exactly (4, -3).
    s.MouseMove({0, 0});
    s.BeginFrame();
    s.MouseMove({4, -3});
    s.Scroll({0, -2});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -2);
    EXPECT_EQ(Input::mousePosition(), Vector3(4, -3, 0));
    EXPECT_THROW(Input::GetAxis("Horizontal"), std::invalid_argument);
    // Axis names are matched with their case, so this spelling of a known axis is as unknown as a
    // made-up name.
    EXPECT_THROW(Input::GetAxis("mouse x"), std::invalid_argument);
    Input::Reset();
}

// Adds one sample per update, so index i in both vectors belongs to frame i + 1. This shows what a
// behaviour sees during its update, after the frame's input has been applied.
class RecordingBehaviour : public Behaviour {
public:
    std::vector<bool> dHeld;
    std::vector<bool> dDown;

protected:
    void OnUpdate() override {
        dHeld.push_back(Input::GetKey(KeyCode::D));
        dDown.push_back(Input::GetKeyDown(KeyCode::D));
    }
};

TEST(InputSystemTest, ScriptedEventsReachBehavioursAtTheirFrame) {
    Application::Reset();
    Input::Reset();
    {
        Runtime runtime;
        runtime.AddSystem(std::make_unique<InputSystem>(std::make_unique<ScriptedInputSource>(
            ParseInputScript("2 key_down d\n4 key_up d\n5 quit\n", "test.input"))));
        auto* probe = runtime.CreateObject("Probe").AddComponent<RecordingBehaviour>();
        // Script frames count from 1. D goes down in frame 2 and up in frame 4, so it is held in
        // frames 2 and 3, with the down edge in frame 2 alone. The quit flag is checked before
        // each frame runs: it must still be clear before frame 5 and set after it.
        for (int frame = 1; frame <= 5; ++frame) {
            EXPECT_FALSE(Application::quitRequested()) << "frame " << frame;
            runtime.Frame(1.0f / 60);
        }
        EXPECT_TRUE(Application::quitRequested());
        EXPECT_EQ(probe->dHeld, (std::vector<bool>{false, true, true, false, false}));
        EXPECT_EQ(probe->dDown, (std::vector<bool>{false, true, false, false, false}));
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Application::Reset();
}

}  // namespace
}  // namespace engine
