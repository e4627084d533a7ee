/*
 * Turns the text of a key into a KeyCode by trying, in order, a single letter or digit, a name
 * from the table, and a decimal code.
 */
#include "engine/input/KeyCode.hpp"

#include <array>
#include <charconv>
#include <string>

namespace engine {

namespace {

struct KeyName {
    std::string_view name;
    KeyCode key;
};

constexpr std::array<KeyName, 9> KEY_NAMES{{
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"space", KeyCode::Space},
    {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
}};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<KeyCode> ParseKeyName(std::string_view text) {
    if (text.size() == 1) {
        char c = Lower(text[0]);
        // The lower-case ASCII code is the key code itself, so "W" gives 119 and "7" gives 55, not
        // code 7.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
        return std::nullopt;
    }
    std::string lowered(text);
    for (char& c : lowered) c = Lower(c);
    for (const KeyName& entry : KEY_NAMES)
        if (entry.name == lowered) return entry.key;

    // A single digit is that digit's key, so numeric codes have two or more digits.
    int code = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, code);
    // Empty text fails here: from_chars reports an error, and as ec is tested first, text[0] is
    // not read. "273" gives Up, while "512" is above MAX_KEY_CODE and gives nothing.
    if (ec == std::errc() && ptr == end && text[0] != '-' && code >= 1 && code <= MAX_KEY_CODE)
        return static_cast<KeyCode>(code);
    return std::nullopt;
}

}  // namespace engine
