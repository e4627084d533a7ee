#pragma once
// The engine's key codes. They follow the classic SDL 1.2 numbering: keys
// that type an ASCII character use that character's code (letters in lower
// case), the rest sit above 255. Codes not named here (punctuation) are still
// valid values of the enum.

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Digit0 = 48,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Up = 273,
    Down = 274,
    Right = 275,
    Left = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
};

/// Highest code the input state tracks; larger values are ignored.
inline constexpr int MAX_KEY_CODE = 511;

/// Reads a key as written in input scripts and tools: one letter or digit
/// ("w", "W", "7"), a name ("up", "down", "left", "right", "space",
/// "return", "escape", "backspace", "tab", any case), or a numeric code of
/// two or more digits ("273"). std::nullopt when it names no key.
std::optional<KeyCode> ParseKeyName(std::string_view text);

}  // namespace engine
