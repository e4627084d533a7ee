#pragma once
// Scripted input: a text file of events by frame, played into the input
// state exactly as a device would, so runs can be repeated bit for bit.
//
// Format, one event per line:
//
//     FRAME EVENT ARGS...
//
// FRAME is the 1-based frame at whose start the event applies. Events of one
// frame apply in file order; lines need not be sorted by frame. Fields are
// separated by spaces or tabs; '#' starts a comment that runs to the end of
// the line; blank lines are ignored.
//
//     key_down KEY          key_up KEY
//     mouse_move X Y        pointer position in pixels, origin bottom left
//     mouse_down BUTTON     mouse_up BUTTON      BUTTON: 0, 1 or 2
//     scroll DY             wheel notches, positive away from the user
//     touch_begin ID X Y    touch_move ID X Y    ID: finger number, 0 or more
//     touch_end ID          touch_cancel ID
//     quit                  stop after this frame
//
// KEY is one letter or digit (w, W, 7), one of up down left right space
// return escape backspace tab, or a numeric key code of two or more digits
// (273 is up). Numbers are decimal; X, Y and DY may have a fraction.
//
// Example:
//
//     # hold D for a second, then tap at the centre of the screen
//     10 key_down d
//     70 key_up d
//     80 touch_begin 0 640 360
//     82 touch_end 0
//     120 quit

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

struct ScriptedInputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Quit,
    };
    std::uint64_t frame = 1;
    Type type = Type::Quit;
    KeyCode key = KeyCode::None;
    /// Mouse button, or finger id for touches.
    int index = 0;
    /// Pointer or touch position; for scroll, (0, DY).
    Vector2 position;
    /// Line in the script (1-based).
    int line = 0;

    /// Applies the event to a state.
    void ApplyTo(InputState& state) const;
};

/// A malformed script: the message is "FILE:LINE: what is wrong" (or
/// "FILE: ..." when the file cannot be read), one line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses a whole script. fileName only names the source in messages.
/// Throws InputScriptError at the first bad line.
std::vector<ScriptedInputEvent> ParseInputScript(std::string_view text, std::string_view fileName);
/// Reads and parses a file; a missing or unreadable file is an InputScriptError too.
std::vector<ScriptedInputEvent> LoadInputScript(const std::string& path);

/// Plays parsed events: at each frame's poll, every event of that frame in
/// file order. Events of frames already past when it is first polled are dropped.
class ScriptedInputSource : public InputSource {
public:
    explicit ScriptedInputSource(std::vector<ScriptedInputEvent> events);
    void Poll(std::uint64_t frame, InputState& state) override;
    /// Events not played yet.
    std::size_t remaining() const { return _events.size() - _next; }

private:
    std::vector<ScriptedInputEvent> _events;
    std::size_t _next = 0;
};

}  // namespace engine
