// Fuzz target: the scripted input reader (engine/input/InputScript) and the
// playing of what it read into the input state.
//
// For every input:
// - parsing either gives events or throws one InputScriptError whose message
//   is one short line of printable text naming the file and line;
// - the events play into an InputState, with multi-touch off and on, frame
//   by frame (only the frames that have events, then a few empty ones): the
//   touches reported are within bounds, never two for one finger, at most
//   one with multi-touch off, and once the events have caught up no touch
//   is beginning or finished.
// A broken rule aborts the process with a message on stderr.
//
// Built for libFuzzer with clang and HAULSTEAD_FUZZ=ON, otherwise as the
// plain corpus runner (FuzzSupport.hpp); corpus: tests/fuzz/corpus/inputscript.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputState.hpp"

const char* const fuzz::TARGET = "inputscript_fuzz";

namespace {

constexpr std::string_view FILE_NAME = "fuzz.input";
/// A message quotes at most a shortened token; anything longer is a leak of input.
constexpr std::size_t MAX_MESSAGE = 240;

void CheckTouches(const engine::InputState& state, bool multiTouch, std::string_view input) {
    const int count = state.touchCount();
    if (count < 0 || (!multiTouch && count > 1)) fuzz::Broken("touchCount out of bounds", input);
    std::set<int> fingers;
    for (int i = 0; i < count; ++i) {
        const engine::Touch& t = state.GetTouch(i);
        if (!fingers.insert(t.fingerId).second) fuzz::Broken("two touches of one finger are reported", input);
    }
}

void Play(const std::vector<engine::ScriptedInputEvent>& events, bool multiTouch, std::string_view input) {
    std::set<std::uint64_t> frames;
    for (const auto& e : events) frames.insert(e.frame);
    engine::ScriptedInputSource source(events);
    engine::InputState state;
    state.SetMultiTouchEnabled(multiTouch);
    for (std::uint64_t frame : frames) {
        state.BeginFrame();
        source.Poll(frame, state);
        CheckTouches(state, multiTouch, input);
    }
    if (source.remaining() != 0) fuzz::Broken("events are left after their frames were played", input);
    // Without new events, waiting touch events catch up (each takes at most
    // two frames), then finished touches leave.
    for (std::size_t i = 0; i < 2 * events.size() + 4; ++i) {
        state.BeginFrame();
        CheckTouches(state, multiTouch, input);
    }
    for (const engine::Touch& t : state.touches())
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            fuzz::Broken("a finished touch is still reported frames later", input);
        else if (t.phase == engine::TouchPhase::Began)
            fuzz::Broken("a touch began in a frame without events", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::vector<engine::ScriptedInputEvent> events;
    try {
        events = engine::ParseInputScript(input, FILE_NAME);
    } catch (const engine::InputScriptError& e) {
        const std::string_view message = e.what();
        if (!message.starts_with(std::string(FILE_NAME) + ":"))
            fuzz::Broken("the message does not name the file", input);
        if (message.size() > MAX_MESSAGE) fuzz::Broken("the message is too long: " + std::string(message), input);
        if (!fuzz::IsPrintable(message)) fuzz::Broken("the message holds raw bytes", input);
        return 0;
    }
    Play(events, false, input);
    Play(events, true, input);
    return 0;
}

HAULSTEAD_FUZZ_MAIN
