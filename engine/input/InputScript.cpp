/*
 * Turns script text into a list of input events and plays them into an InputState frame by frame.
 * ParseInputScript cuts the text into lines and hands the fields of each non-blank line to a
 * LineParser, which looks the event name up in EVENTS, checks the argument count and converts the
 * arguments. A malformed line leaves as an InputScriptError, so no partial list is returned.
 * ScriptedInputSource then sorts the events by frame and keeps a cursor that only moves forward,
 * so it expects to be polled with rising frame numbers.
 */
#include "engine/input/InputScript.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/io/Files.hpp"

namespace engine {

namespace {

using Type = ScriptedInputEvent::Type;

// The shape of an event's argument list. It fixes both the count given by ArgCount and the fields
// that LineParser::Parse reads, so the two switches must agree for each value.
enum class Args { None, Key, Button, Point, Value, Id, IdPoint };

struct EventSpec {
    std::string_view name;
    Type type;
    Args args;
    std::string_view usage;  // the arguments, for messages
};

constexpr std::array<EventSpec, 11> EVENTS{{
    {"key_down", Type::KeyDown, Args::Key, "KEY"},
    {"key_up", Type::KeyUp, Args::Key, "KEY"},
    {"mouse_move", Type::MouseMove, Args::Point, "X Y"},
    {"mouse_down", Type::MouseDown, Args::Button, "BUTTON"},
    {"mouse_up", Type::MouseUp, Args::Button, "BUTTON"},
    {"scroll", Type::Scroll, Args::Value, "DY"},
    {"touch_begin", Type::TouchBegin, Args::IdPoint, "ID X Y"},
    {"touch_move", Type::TouchMove, Args::IdPoint, "ID X Y"},
    {"touch_end", Type::TouchEnd, Args::Id, "ID"},
    {"touch_cancel", Type::TouchCancel, Args::Id, "ID"},
    {"quit", Type::Quit, Args::None, ""},
}};

std::size_t ArgCount(Args args) {
    switch (args) {
        case Args::None:
            return 0;
        case Args::Key:
        case Args::Button:
        case Args::Value:
        case Args::Id:
            return 1;
        case Args::Point:
            return 2;
        case Args::IdPoint:
            return 3;
    }
    return 0;
}

// The fields are views into line, so they live only as long as the script text. A run of blanks is
// one separator, and the length test keeps trailing blanks from adding an empty field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Succeeds only when the whole token is a number that fits T. from_chars stops at the first
// character it can't use, so "12x" leaves ptr short of end; empty text and overflow come back
// through ec.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no '+'; allow it for symmetric scripts.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The general format reads "0x10" as 0 and stops at the x, which the ptr test rejects.
    // from_chars also accepts "inf" and "nan", so the finite test is needed to keep them out.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// A token as a message shows it: quoted, at most QUOTED_MAX bytes of it,
/// anything but printable ASCII as \xNN, "..." after a cut. A script is
/// outside input: its bytes must not reach a terminal or a log raw.
std::string Quoted(std::string_view text) {
    constexpr std::size_t QUOTED_MAX = 40;
    constexpr char HEX[] = "0123456789abcdef";
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "\"" + string.
    std::string quoted(1, '"');
    // The limit counts input bytes, not output, since one byte can grow to four characters: 0x1b
    // becomes \x1b.
    for (std::size_t i = 0; i < text.size() && i < QUOTED_MAX; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            quoted.append(1, '\\').append(1, static_cast<char>(c));
        } else if (c >= 0x20 && c < 0x7f) {
            quoted.append(1, static_cast<char>(c));
        } else {
            quoted.append("\\x").append(1, HEX[c >> 4]).append(1, HEX[c & 0xf]);
        }
    }
    quoted.append(1, '"');
    if (text.size() > QUOTED_MAX) quoted.append("...");
    return quoted;
}

class LineParser {
public:
    LineParser(std::string_view fileName, int line) : _fileName(fileName), _line(line) {}

    [[noreturn]] void Fail(const std::string& message) const {
        throw InputScriptError(std::string(_fileName) + ":" + std::to_string(_line) + ": " + message);
    }

    float Number(std::string_view text) const {
        std::optional<float> v = ParseFloat(text);
        if (!v) Fail("expected a number, got " + Quoted(text));
        return *v;
    }
    int Button(std::string_view text) const {
        std::optional<int> v = ParseInteger<int>(text);
        if (!v || *v < 0 || *v >= InputState::MOUSE_BUTTON_COUNT)
            Fail("mouse button must be 0, 1 or 2, got " + Quoted(text));
        return *v;
    }
    int Id(std::string_view text) const {
        std::optional<int> v = ParseInteger<int>(text);
        if (!v || *v < 0) Fail("touch id must be a whole number, 0 or more, got " + Quoted(text));
        return *v;
    }

    // Needs at least one field, which ParseInputScript ensures by skipping blank lines. f[0] is
    // the frame, f[1] the event name, and the arguments start at f[2].
    ScriptedInputEvent Parse(const std::vector<std::string_view>& f) const {
        ScriptedInputEvent e;
        e.line = _line;
        std::optional<std::uint64_t> frame = ParseInteger<std::uint64_t>(f[0]);
        if (!frame || *frame < 1) Fail("expected a frame number (1 or more), got " + Quoted(f[0]));
        e.frame = *frame;
        if (f.size() < 2) Fail("missing event after the frame number");

        auto spec = std::find_if(EVENTS.begin(), EVENTS.end(), [&](const EventSpec& s) { return s.name == f[1]; });
        if (spec == EVENTS.end()) Fail("unknown event " + Quoted(f[1]));
        e.type = spec->type;
        std::size_t expected = ArgCount(spec->args);
        // The subtraction is unsigned and relies on the size check above. Past this point the
        // switch can index its arguments: "80 touch_begin 0 640 360" has 5 fields, 5 - 2 = 3
        // matches IdPoint, so f[2] to f[4] exist.
        if (f.size() - 2 != expected) {
            std::string message = std::string(spec->name) + " takes " + std::to_string(expected) +
                                  (expected == 1 ? " argument" : " arguments");
            if (expected > 0) message += " (" + std::string(spec->usage) + ")";
            Fail(message + ", got " + std::to_string(f.size() - 2));
        }

        switch (spec->args) {
            case Args::None:
                break;
            case Args::Key: {
                std::optional<KeyCode> key = ParseKeyName(f[2]);
                if (!key) Fail("unknown key " + Quoted(f[2]));
                e.key = *key;
                break;
            }
            case Args::Button:
                e.index = Button(f[2]);
                break;
            case Args::Point:
                // A braced list is evaluated left to right, so when both numbers are bad the error
                // names the first.
                e.position = {Number(f[2]), Number(f[3])};
                break;
            case Args::Value:
                e.position = {0, Number(f[2])};
                break;
            case Args::Id:
                e.index = Id(f[2]);
                break;
            case Args::IdPoint:
                e.index = Id(f[2]);
                e.position = {Number(f[3]), Number(f[4])};
                break;
        }
        return e;
    }

private:
    std::string_view _fileName;
    int _line;
};

}  // namespace

// Fields that the type does not use keep their defaults and are not read here.
void ScriptedInputEvent::ApplyTo(InputState& state) const {
    switch (type) {
        case Type::KeyDown:
            state.KeyDown(key);
            break;
        case Type::KeyUp:
            state.KeyUp(key);
            break;
        case Type::MouseMove:
            state.MouseMove(position);
            break;
        case Type::MouseDown:
            state.MouseButtonDown(index);
            break;
        case Type::MouseUp:
            state.MouseButtonUp(index);
            break;
        case Type::Scroll:
            state.Scroll(position);
            break;
        case Type::TouchBegin:
            state.TouchBegin(index, position);
            break;
        case Type::TouchMove:
            state.TouchMove(index, position);
            break;
        case Type::TouchEnd:
            state.TouchEnd(index);
            break;
        case Type::TouchCancel:
            state.TouchCancel(index);
            break;
        case Type::Quit:
            state.RequestQuit();
            break;
    }
}

std::vector<ScriptedInputEvent> ParseInputScript(std::string_view text, std::string_view fileName) {
    std::vector<ScriptedInputEvent> events;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With <= a final empty line still gets its pass, after which pos is size + 1 and the loop
    // ends. For "5 quit" plus a newline (7 characters) the second pass starts at 7 and sets pos to
    // 8.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        // The '\r' of a CRLF ending either goes with the comment or is removed on the next line;
        // left in place it would stick to the last field, and "quit" would be an unknown event.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty()) continue;
        events.push_back(LineParser(fileName, lineNumber).Parse(fields));
    }
    return events;
}

std::vector<ScriptedInputEvent> LoadInputScript(const std::string& path) {
    ReadResult file = File::TryReadAllText(path);
    if (!file.ok()) {
        // The file layer's message already names the path.
        throw InputScriptError(file.status == ReadStatus::NotFound ? path + ": no such input file" : file.error);
    }
    return ParseInputScript(file.content, path);
}

ScriptedInputSource::ScriptedInputSource(std::vector<ScriptedInputEvent> events) : _events(std::move(events)) {
    // Stable, because events of one frame must stay in file order: a key_up moved ahead of its
    // key_down would be ignored and leave the key held.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
}

// The first loop drops events whose frame has passed, the second applies those of this frame. With
// events at 3, 5, 5 and 9, a first poll at frame 5 skips one, applies two and leaves remaining()
// at 1. Polling frame 5 again applies nothing, since _next has moved on.
void ScriptedInputSource::Poll(std::uint64_t frame, InputState& state) {
    while (_next < _events.size() && _events[_next].frame < frame) ++_next;
    while (_next < _events.size() && _events[_next].frame == frame) _events[_next++].ApplyTo(state);
}

}  // namespace engine
