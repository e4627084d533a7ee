#pragma once
// What gameplay reads: this frame's keys, pointer and touches. The state is
// filled at the start of each frame by the InputSystem from its sources (the
// SDL event pump, a scripted file); gameplay never sees window events, which
// is what lets every input be scripted. Frame and touch rules: InputState.hpp.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

class Input {
public:
    Input() = delete;

    static bool GetKey(KeyCode key) { return state().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
    /// Any keyboard key held / went down this frame (mouse buttons do not count).
    static bool anyKey() { return state().anyKey(); }
    static bool anyKeyDown() { return state().anyKeyDown(); }

    /// Pointer position in screen pixels, origin at the bottom left; z is 0.
    static Vector3 mousePosition() { return Vector3(state().mousePosition()); }
    /// Buttons 0 (primary; also the primary touch), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }
    /// Wheel notches this frame (y positive away from the user).
    static Vector2 mouseScrollDelta() { return state().mouseScrollDelta(); }
    /// True once a mouse has been seen (any mouse event).
    static bool mousePresent() { return state().mousePresent(); }

    /// "Mouse X" / "Mouse Y": pointer movement this frame in pixels.
    /// "Mouse ScrollWheel": wheel notches this frame. Other names throw
    /// std::invalid_argument.
    static float GetAxis(std::string_view name);
    /// The same values; axes here are not smoothed.
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

    static int touchCount() { return state().touchCount(); }
    /// Throws std::out_of_range for an index outside [0, touchCount()).
    static Touch GetTouch(int index) { return state().GetTouch(index); }
    static std::span<const Touch> touches() { return state().touches(); }

    /// Off by default: only one touch is reported at a time.
    static bool multiTouchEnabled() { return state().multiTouchEnabled(); }
    static void SetMultiTouchEnabled(bool enabled) { mutableState().SetMultiTouchEnabled(enabled); }

    /// The state behind the static calls (sources write it; tests may too).
    static InputState& mutableState();
    static const InputState& state() { return mutableState(); }
    /// Start-up state: nothing held, no touches, multi-touch off.
    static void Reset();
};

/// Feeds events into the frame's input state.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Called at the start of each frame (frame numbers start at 1), after
    /// the previous frame's flags were cleared.
    virtual void Poll(std::uint64_t frame, InputState& state) = 0;
};

/// Polls its sources at the start of every frame into Input's state; a
/// quit event asks the application to stop after the frame.
class InputSystem : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Input; }
    InputSystem();
    explicit InputSystem(std::unique_ptr<InputSource> source);
    ~InputSystem() override;

    /// Sources poll in the order added.
    void AddSource(std::unique_ptr<InputSource> source);

    void BeginFrame() override;

private:
    std::vector<std::unique_ptr<InputSource>> _sources;
};

}  // namespace engine
