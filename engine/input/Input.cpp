/*
 * Holds the one input state behind the static calls and refills it each frame from the sources.
 * Creating or destroying an InputSystem clears that shared state.
 */
#include "engine/input/Input.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"

namespace engine {

InputState& Input::mutableState() {
    static InputState state;
    return state;
}

void Input::Reset() {
    InputState& s = mutableState();
    s.Clear();
    s.SetMultiTouchEnabled(false);
}

float Input::GetAxis(std::string_view name) {
    const InputState& s = state();
    if (name == "Mouse X") return s.mouseDelta().x;
    if (name == "Mouse Y") return s.mouseDelta().y;
    // Only the vertical wheel movement is reported.
    if (name == "Mouse ScrollWheel") return s.mouseScrollDelta().y;
    throw std::invalid_argument("Input.GetAxis: no axis named \"" + std::string(name) + "\"");
}

InputSystem::InputSystem() { Input::mutableState().Clear(); }

// Delegates first, so the state is cleared before the source is added; a null source is ignored.
InputSystem::InputSystem(std::unique_ptr<InputSource> source) : InputSystem() { AddSource(std::move(source)); }

InputSystem::~InputSystem() { Input::mutableState().Clear(); }

void InputSystem::AddSource(std::unique_ptr<InputSource> source) {
    if (source) _sources.push_back(std::move(source));
}

void InputSystem::BeginFrame() {
    InputState& s = Input::mutableState();
    // Must precede polling, or last frame's flags would mix with new events. Quit is checked once
    // all sources have polled.
    s.BeginFrame();
    for (auto& source : _sources) source->Poll(Time::frameCount(), s);
    if (s.quitRequested()) Application::RequestQuit();
}

}  // namespace engine
