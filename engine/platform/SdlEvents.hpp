#pragma once
// Turns SDL events into the engine's semantic input. Only the platform
// layer sees SDL events; everything above reads engine::Input.
//
// - Keys: SDL key codes of ASCII characters keep their value (letters are
//   lower case), arrows and the other named keys map to the engine's codes;
//   unknown keys are dropped.
// - Mouse: window pixels with y flipped so that the origin is the bottom
//   left (row r from the top becomes height - 1 - r). Buttons: left 0,
//   right 1, middle 2. Mouse events that SDL synthesises from touches are
//   dropped: the input state maps touches to the pointer itself.
// - Fingers: normalised positions scaled to the window; each SDL finger gets
//   the lowest finger id free while it is down.
// - Window: a resize sets the application's screen size; losing focus
//   releases every key and button and cancels every touch; closing the
//   window or SDL_QUIT asks to quit.

#include <SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/input/InputState.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

/// KeyCode::None for keys the engine does not know.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

class SdlEventTranslator {
public:
    /// The window's size in pixels (window coordinates, not drawable pixels).
    void SetWindowSize(int width, int height);
    int windowWidth() const { return _width; }
    int windowHeight() const { return _height; }

    void Apply(const SDL_Event& event, InputState& state);

private:
    Vector2 FromWindow(int x, int y) const;
    int FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate);
    void ReleaseFinger(SDL_TouchID touch, SDL_FingerID finger);

    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    int _width = 1280;
    int _height = 720;
    std::vector<Finger> _fingers;
};

}  // namespace engine
