#pragma once
// One frame of semantic input: keys, the mouse pointer, touches. Input
// sources (the SDL event pump, a scripted file) call the event methods at
// the start of a frame; gameplay reads the result through engine::Input.
//
// Frame rules:
// - "Down" and "Up" flags last for the frame in which the change happened.
//   A key pressed and released within one frame reports both, and is not
//   held afterwards. Repeated downs of a held key are ignored.
// - A touch's phase is Began in its first frame, then Moved (it moved this
//   frame) or Stationary, then Ended or Canceled for one frame, after which
//   it is gone. No phase is ever skipped: an end that arrives in the frame
//   the touch began (a quick tap), or a begin for a finger whose previous
//   touch is ending this frame, waits for the next frame, and so do the
//   later events for that finger.
// - Multi-touch off: a touch that begins while another one is reported is
//   ignored for its whole life, and a begin waits a frame while a reported
//   touch is ending. Only one touch is reported at a time.
// - Touch as the primary pointer: a touch that begins while no other touch
//   is down and no mouse button is held becomes the primary touch. Until it
//   ends or is cancelled it holds mouse button 0 (down and up flags
//   included) and moves mousePosition and the "Mouse X"/"Mouse Y" axes. A
//   touch that begins while others are down never becomes primary. Mouse
//   button 0 is held while the real button or the primary touch is down.
// - Positions are screen pixels, origin at the bottom left, y up.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    /// Small number naming the finger while it is down.
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vector2 position;
    /// Movement since the previous frame, in pixels (0 in the Began frame).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    /// Ends the previous frame: clears the per-frame flags and axes, drops
    /// finished touches, advances phases and replays waiting events.
    void BeginFrame();
    /// Back to the start-up state (nothing held, no touches); the
    /// multi-touch switch is kept.
    void Clear();

    // Events.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void MouseMove(Vector2 position);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    /// Wheel movement in notches; y positive away from the user.
    void Scroll(Vector2 delta);
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId);
    void TouchCancel(int fingerId);
    /// Focus lost: every held key and button goes up, every touch is cancelled.
    void ReleaseAll();
    void RequestQuit() { _quitRequested = true; }
    void SetMousePresent(bool present) { _mousePresent = present; }

    // Settings.
    bool multiTouchEnabled() const { return _multiTouchEnabled; }
    void SetMultiTouchEnabled(bool enabled);

    // Queries.
    bool GetKey(KeyCode key) const { return Flag(_keyHeld, key); }
    bool GetKeyDown(KeyCode key) const { return Flag(_keyDown, key); }
    bool GetKeyUp(KeyCode key) const { return Flag(_keyUp, key); }
    /// Keyboard keys only.
    bool anyKey() const { return _heldCount > 0; }
    bool anyKeyDown() const { return _anyKeyDown; }

    /// Buttons 0 (primary), 1 (secondary), 2 (middle); others are never held.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return _pointerPosition; }
    /// Pointer movement this frame, in pixels.
    Vector2 mouseDelta() const { return _pointerDelta; }
    Vector2 mouseScrollDelta() const { return _scroll; }
    bool mousePresent() const { return _mousePresent; }

    int touchCount() const { return static_cast<int>(reported().size()); }
    /// Throws std::out_of_range for an index outside [0, touchCount()).
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return reported(); }

    /// A quit event arrived this frame.
    bool quitRequested() const { return _quitRequested; }

private:
    enum class TouchEventKind { Begin, Move, End, Cancel };
    struct TouchEvent {
        TouchEventKind kind;
        int fingerId;
        Vector2 position;
    };
    struct TouchRecord {
        Touch touch;
        bool suppressed = false;  // hidden for its whole life (multi-touch off)
        bool primary = false;     // drives the primary pointer
    };
    using KeyFlags = std::array<bool, MAX_KEY_CODE + 1>;

    static bool Flag(const KeyFlags& flags, KeyCode key) {
        int code = static_cast<int>(key);
        return code >= 0 && code <= MAX_KEY_CODE && flags[static_cast<std::size_t>(code)];
    }
    bool PrimaryHeld() const { return _mouseHeld[0] || _touchPointerHeld; }
    void SetTouchPointer(bool held);
    void ApplyTouch(const TouchEvent& event);
    TouchRecord* FindTouch(int fingerId, bool liveOnly);
    bool AnyReportedTouch(bool liveOnly) const { return (liveOnly ? _reportedLiveTouches : _reportedTouches) > 0; }
    void Wait(const TouchEvent& event);
    void Finish(TouchRecord& record, TouchPhase phase);
    void ReindexTouches();
    const std::vector<Touch>& reported() const;

    KeyFlags _keyHeld{};
    KeyFlags _keyDown{};
    KeyFlags _keyUp{};
    int _heldCount = 0;
    bool _anyKeyDown = false;

    std::array<bool, MOUSE_BUTTON_COUNT> _mouseHeld{};  // the real mouse
    std::array<bool, MOUSE_BUTTON_COUNT> _buttonDown{};
    std::array<bool, MOUSE_BUTTON_COUNT> _buttonUp{};
    bool _touchPointerHeld = false;
    Vector2 _pointerPosition;
    Vector2 _pointerDelta;
    Vector2 _scroll;
    bool _mousePresent = false;
    bool _pointerKnown = false;  // a position has been seen

    // Touches are looked up by finger and counted as they change, so a frame
    // costs time in proportion to its events, however many touches are down.
    // A finger has at most one record: a begin waits while its previous
    // touch is ending.
    std::vector<TouchRecord> _touches;               // in the order they began
    std::unordered_map<int, std::size_t> _byFinger;  // finger -> index in _touches
    int _liveTouches = 0;                            // not ended or cancelled
    int _reportedTouches = 0;                        // not suppressed
    int _reportedLiveTouches = 0;
    std::vector<TouchEvent> _waiting;         // touch events held back for the next frame
    std::unordered_set<int> _waitingFingers;  // fingers with an event in _waiting
    bool _multiTouchEnabled = false;
    mutable std::vector<Touch> _reported;
    mutable bool _reportedDirty = false;

    bool _quitRequested = false;
};

}  // namespace engine
