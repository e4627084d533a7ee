/*
 * Translates SDL events into calls on an InputState, with Apply as the entry point. The stored
 * window size drives both the y flip of mouse positions and the scaling of touches, so it has to
 * be set before positions are translated and follow each resize. The finger table lives across
 * events: a finger going down adds an entry, motion looks it up, and lifting the finger or losing
 * focus removes it.
 */
#include "engine/platform/SdlEvents.hpp"

#include <SDL_touch.h>

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/ui/events/EventSystem.hpp"

namespace engine {

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
    // The cast relies on KeyCode using the ASCII values, so 'a' stays 97. SDLK_UNKNOWN is 0, fails
    // this test and ends as None.
    if (key > 0 && key < 128) return static_cast<KeyCode>(key);
    // Needs F1 to F12 to be consecutive in KeyCode as they are in SDL: F5 becomes F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        // Both Enter keys share one code, so the input state cannot tell them apart.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

void SdlEventTranslator::SetWindowSize(int width, int height) {
    // At least 1 each way, because these values also become the application's screen size, from
    // which the camera computes its aspect.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

Vector2 SdlEventTranslator::FromWindow(int x, int y) const {
    // Rows run from 0 to height - 1, hence the extra 1: in a window 720 high, y 0 becomes 719 and
    // y 719 becomes 0.
    return {static_cast<float>(x), static_cast<float>(_height - 1 - y)};
}

// Finds the engine's id for an SDL finger, comparing device and finger so that equal finger ids on
// two devices stay apart. An unknown finger gets a new id if allocate is set, otherwise -1.
int SdlEventTranslator::FingerIdFor(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
    for (const Finger& f : _fingers)
        if (f.touch == touch && f.finger == finger) return f.id;
    if (!allocate) return -1;
    // Counts up to the first unused id: with 0 and 2 taken, the next finger gets 1.
    int id = 0;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    _fingers.push_back({touch, finger, id});
    return id;
}

void SdlEventTranslator::ReleaseFinger(SDL_TouchID touch, SDL_FingerID finger) {
    std::erase_if(_fingers, [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

void SdlEventTranslator::Apply(const SDL_Event& event, InputState& state) {
    switch (event.type) {
        case SDL_QUIT:
            state.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SetWindowSize(event.window.data1, event.window.data2);
                    // Passes the clamped size rather than the event's raw numbers, so both sides
                    // agree.
                    Application::SetScreenSize(_width, _height);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The pressed UI element gets its release first, so the
                    // mouse-up that follows cannot count as a click.
                    if (EventSystem* events = EventSystem::current()) events->ReleaseAll();
                    state.ReleaseAll();
                    // Fingers still on the screen are forgotten too; their later motion and up
                    // events find no id and are ignored until they touch down again.
                    _fingers.clear();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    state.RequestQuit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = KeyCodeFromSdl(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            if (event.type == SDL_KEYDOWN)
                state.KeyDown(key);
            else
                state.KeyUp(key);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            state.MouseMove(FromWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            // Other buttons are dropped before they can move the pointer.
            if (button < 0) break;
            // The position goes first, so the press or release happens where the click was made
            // even if no motion event came before it.
            state.MouseMove(FromWindow(event.button.x, event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                state.MouseButtonDown(button);
            else
                state.MouseButtonUp(button);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports flipped wheels with reversed values; multiplying by -1 restores the
            // usual direction.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state.Scroll({event.wheel.preciseX * sign, event.wheel.preciseY * sign});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Touch positions are fractions from the top left, so no pixel row is subtracted: in a
            // 1280 by 720 window, (0.25, 0.25) becomes (320, 540).
            Vector2 position{f.x * static_cast<float>(_width), (1.0f - f.y) * static_cast<float>(_height)};
            if (event.type == SDL_FINGERDOWN) {
                state.TouchBegin(FingerIdFor(f.touchId, f.fingerId, true), position);
            } else if (event.type == SDL_FINGERMOTION) {
                int id = FingerIdFor(f.touchId, f.fingerId, false);
                // Motion never allocates an id, since that would move a touch that had no
                // TouchBegin.
                if (id >= 0) state.TouchMove(id, position);
            } else {
                int id = FingerIdFor(f.touchId, f.fingerId, false);
                if (id < 0) break;
                // The last position is recorded while the touch is still active, and the id is
                // freed only after TouchEnd, ready for the next finger.
                state.TouchMove(id, position);
                state.TouchEnd(id);
                ReleaseFinger(f.touchId, f.fingerId);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
