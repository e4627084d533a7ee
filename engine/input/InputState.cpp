/*
 * Turns a stream of key, mouse and touch events into the state of one frame. BeginFrame must run
 * before the frame's events, since it clears the one-frame flags, removes finished touches and
 * then replays touch events held back earlier. Touch events go through ApplyTouch, which applies
 * them or queues them in _waiting, so that a touch shows its Began and its end in separate frames.
 * Button 0 merges the real button with the primary touch. The touch counters and the _byFinger
 * index have to change together with _touches.
 */
#include "engine/input/InputState.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
bool ValidButton(int button) { return button >= 0 && button < InputState::MOUSE_BUTTON_COUNT; }
bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
std::size_t Index(int value) { return static_cast<std::size_t>(value); }
}  // namespace

void InputState::BeginFrame() {
    _keyDown.fill(false);
    _keyUp.fill(false);
    _anyKeyDown = false;
    _buttonDown.fill(false);
    _buttonUp.fill(false);
    _pointerDelta = {};
    _scroll = {};
    _quitRequested = false;

    const std::size_t erased = std::erase_if(_touches, [](const TouchRecord& r) { return Finished(r.touch.phase); });
    for (TouchRecord& r : _touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {};
    }
    // Erasing shifts the later records, so stored indices go stale. With nothing erased, no touch
    // was finished, and indices and counters still hold.
    if (erased > 0) ReindexTouches();
    _reportedDirty = true;

    // Taken out first, because ApplyTouch may queue events again. If one finger sends begin, end,
    // begin, end in frame 1, it shows Began in 1, Ended in 2 (the second pair waits once more),
    // Began in 3 and Ended in 4.
    std::vector<TouchEvent> waiting = std::move(_waiting);
    _waiting.clear();
    _waitingFingers.clear();
    for (const TouchEvent& e : waiting) ApplyTouch(e);
}

// Rebuilds index and counters from _touches. Say finger 5 at index 0 was erased and finger 7 moved
// from 1 to 0: entry 5 now leads to finger 7's record and entry 7 past the end, so both are
// removed, and the loop adds 7 again with index 0.
void InputState::ReindexTouches() {
    // Entries of fingers that are gone go; the others are overwritten in place.
    std::erase_if(_byFinger, [&](const auto& entry) {
        return entry.second >= _touches.size() || _touches[entry.second].touch.fingerId != entry.first;
    });
    _liveTouches = _reportedTouches = _reportedLiveTouches = 0;
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        const TouchRecord& r = _touches[i];
        _byFinger[r.touch.fingerId] = i;
        const bool live = !Finished(r.touch.phase);
        _liveTouches += live ? 1 : 0;
        _reportedTouches += r.suppressed ? 0 : 1;
        _reportedLiveTouches += (!r.suppressed && live) ? 1 : 0;
    }
}

void InputState::Clear() {
    bool multiTouch = _multiTouchEnabled;
    *this = InputState{};
    _multiTouchEnabled = multiTouch;
}

// -------------------------------------------------------------------- keys

void InputState::KeyDown(KeyCode key) {
    int code = static_cast<int>(key);
    // The held test drops repeats, so _heldCount counts each key once and anyKey() stays right.
    if (code <= 0 || code > MAX_KEY_CODE || _keyHeld[Index(code)]) return;
    _keyHeld[Index(code)] = true;
    _keyDown[Index(code)] = true;
    _anyKeyDown = true;
    ++_heldCount;
}

void InputState::KeyUp(KeyCode key) {
    int code = static_cast<int>(key);
    if (code <= 0 || code > MAX_KEY_CODE || !_keyHeld[Index(code)]) return;
    _keyHeld[Index(code)] = false;
    _keyUp[Index(code)] = true;
    --_heldCount;
}

// ------------------------------------------------------------------- mouse

void InputState::MouseMove(Vector2 position) {
    // The first position seen is a sighting, not a movement.
    if (_pointerKnown) _pointerDelta += position - _pointerPosition;
    _pointerPosition = position;
    _pointerKnown = true;
    _mousePresent = true;
}

void InputState::MouseButtonDown(int button) {
    _mousePresent = true;
    if (!ValidButton(button) || _mouseHeld[Index(button)]) return;
    // Asked through GetMouseButton because a touch may already hold button 0; the merged button
    // then does not change and no down flag is set. MouseButtonUp mirrors this.
    bool wasHeld = GetMouseButton(button);
    _mouseHeld[Index(button)] = true;
    if (!wasHeld) _buttonDown[Index(button)] = true;
}

void InputState::MouseButtonUp(int button) {
    _mousePresent = true;
    if (!ValidButton(button) || !_mouseHeld[Index(button)]) return;
    _mouseHeld[Index(button)] = false;
    if (!GetMouseButton(button)) _buttonUp[Index(button)] = true;
}

void InputState::Scroll(Vector2 delta) {
    _mousePresent = true;
    _scroll += delta;
}

// Only a change of the merged state sets a flag: while the real button 0 is down, the touch
// pointer can come and go without one.
void InputState::SetTouchPointer(bool held) {
    bool wasHeld = PrimaryHeld();
    _touchPointerHeld = held;
    bool isHeld = PrimaryHeld();
    if (!wasHeld && isHeld) _buttonDown[0] = true;
    if (wasHeld && !isHeld) _buttonUp[0] = true;
}

bool InputState::GetMouseButton(int button) const {
    if (button == 0) return PrimaryHeld();
    return ValidButton(button) && _mouseHeld[Index(button)];
}
bool InputState::GetMouseButtonDown(int button) const { return ValidButton(button) && _buttonDown[Index(button)]; }
bool InputState::GetMouseButtonUp(int button) const { return ValidButton(button) && _buttonUp[Index(button)]; }

// ----------------------------------------------------------------- touches

void InputState::TouchBegin(int fingerId, Vector2 position) { ApplyTouch({TouchEventKind::Begin, fingerId, position}); }
void InputState::TouchMove(int fingerId, Vector2 position) { ApplyTouch({TouchEventKind::Move, fingerId, position}); }
void InputState::TouchEnd(int fingerId) { ApplyTouch({TouchEventKind::End, fingerId, {}}); }
void InputState::TouchCancel(int fingerId) { ApplyTouch({TouchEventKind::Cancel, fingerId, {}}); }

// The result points into _touches and is good only until a record is added or removed. With
// liveOnly false it also finds a touch that is ending this frame, which ApplyTouch uses to hold
// back a new begin.
InputState::TouchRecord* InputState::FindTouch(int fingerId, bool liveOnly) {
    auto it = _byFinger.find(fingerId);
    if (it == _byFinger.end()) return nullptr;
    TouchRecord& r = _touches[it->second];
    return (!liveOnly || !Finished(r.touch.phase)) ? &r : nullptr;
}

void InputState::Wait(const TouchEvent& e) {
    _waiting.push_back(e);
    _waitingFingers.insert(e.fingerId);
}

// Call it once per touch, while it is live, or the counters drop twice. _reportedTouches stays
// unchanged because the record remains until BeginFrame erases it.
void InputState::Finish(TouchRecord& r, TouchPhase phase) {
    r.touch.phase = phase;
    --_liveTouches;
    if (!r.suppressed) --_reportedLiveTouches;
}

void InputState::ApplyTouch(const TouchEvent& e) {
    // Once one event of a finger waits, the later ones wait behind it.
    if (_waitingFingers.contains(e.fingerId)) {
        _waiting.push_back(e);
        return;
    }
    _reportedDirty = true;
    switch (e.kind) {
        case TouchEventKind::Begin: {
            if (FindTouch(e.fingerId, true)) {
                // A second begin for a finger that is down: take it as a move.
                ApplyTouch({TouchEventKind::Move, e.fingerId, e.position});
                return;
            }
            bool sameFingerEnding = FindTouch(e.fingerId, false) != nullptr;
            // True when multi-touch is off and the reported touches are all ending; the new touch
            // waits so that it does not appear beside them.
            bool reportedEnding = !_multiTouchEnabled && AnyReportedTouch(false) && !AnyReportedTouch(true);
            if (sameFingerEnding || reportedEnding) {
                Wait(e);
                return;
            }
            TouchRecord r;
            r.touch = Touch{e.fingerId, e.position, {}, TouchPhase::Began};
            // These tests run before the new record is counted, so they ask about the other
            // touches. _liveTouches includes suppressed ones, so a hidden finger still down also
            // keeps a new touch from becoming primary.
            r.suppressed = !_multiTouchEnabled && AnyReportedTouch(true);
            bool otherTouchDown = _liveTouches > 0;
            bool mouseHeld = std::any_of(_mouseHeld.begin(), _mouseHeld.end(), [](bool b) { return b; });
            r.primary = !r.suppressed && !otherTouchDown && !mouseHeld;
            _byFinger[e.fingerId] = _touches.size();
            _touches.push_back(r);
            ++_liveTouches;
            if (!r.suppressed) {
                ++_reportedTouches;
                ++_reportedLiveTouches;
            }
            if (r.primary) {
                // Landing somewhere is not a drag: the pointer jumps without a delta.
                _pointerPosition = e.position;
                _pointerKnown = true;
                SetTouchPointer(true);
            }
            return;
        }
        case TouchEventKind::Move: {
            TouchRecord* r = FindTouch(e.fingerId, true);
            if (!r) return;
            Vector2 delta = e.position - r->touch.position;
            r->touch.position = e.position;
            // In the Began frame the position follows but the touch's delta stays zero. Later
            // deltas add up within a frame: x going from 100 to 110 to 105 gives +5. A move to the
            // same place leaves the phase alone.
            if (r->touch.phase != TouchPhase::Began) {
                r->touch.deltaPosition += delta;
                if (delta != Vector2{}) r->touch.phase = TouchPhase::Moved;
            }
            if (r->primary) {
                _pointerDelta += delta;
                _pointerPosition = e.position;
            }
            return;
        }
        case TouchEventKind::End:
        case TouchEventKind::Cancel: {
            TouchRecord* r = FindTouch(e.fingerId, true);
            if (!r) return;
            // The end waits so that Began lasts its frame. BeginFrame sets the touch to Stationary
            // before the replay, so the same event then gets past this test.
            if (r->touch.phase == TouchPhase::Began) {
                Wait(e);
                return;
            }
            Finish(*r, e.kind == TouchEventKind::End ? TouchPhase::Ended : TouchPhase::Canceled);
            if (r->primary) {
                r->primary = false;
                SetTouchPointer(false);
            }
            return;
        }
    }
}

void InputState::ReleaseAll() {
    for (int code = 1; code <= MAX_KEY_CODE; ++code)
        if (_keyHeld[Index(code)]) KeyUp(static_cast<KeyCode>(code));
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b)
        if (_mouseHeld[Index(b)]) MouseButtonUp(b);
    // Queued ends and cancels stay, since a touch still in Began needs them to finish; begins and
    // moves would bring input back after the release. An end whose begin was dropped finds no live
    // touch on replay and does nothing.
    std::erase_if(_waiting, [](const TouchEvent& e) {
        return e.kind == TouchEventKind::Begin || e.kind == TouchEventKind::Move;
    });
    _waitingFingers.clear();
    for (const TouchEvent& e : _waiting) _waitingFingers.insert(e.fingerId);
    std::vector<int> live;
    for (const TouchRecord& r : _touches)
        if (!Finished(r.touch.phase)) live.push_back(r.touch.fingerId);
    // For a touch in its Began frame the cancel is queued, so the touch, and button 0 if it is
    // primary, lets go at the next BeginFrame.
    for (int id : live) TouchCancel(id);
}

void InputState::SetMultiTouchEnabled(bool enabled) {
    _multiTouchEnabled = enabled;
    _reportedDirty = true;
}

// The cached list is rebuilt in place after a change, so references from touches() or GetTouch()
// should not be kept across events or frames.
const std::vector<Touch>& InputState::reported() const {
    if (_reportedDirty) {
        _reportedDirty = false;
        _reported.clear();
        for (const TouchRecord& r : _touches) {
            if (r.suppressed) continue;
            _reported.push_back(r.touch);
            // Several touches can be unsuppressed if they began while multi-touch was on; only the
            // earliest is then shown.
            if (!_multiTouchEnabled) break;
        }
    }
    return _reported;
}

const Touch& InputState::GetTouch(int index) const {
    const std::vector<Touch>& list = reported();
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                                std::to_string(list.size()) + " touches)");
    return list[Index(index)];
}

}  // namespace engine
