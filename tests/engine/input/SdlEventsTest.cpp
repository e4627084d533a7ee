/*
 * Feeds hand-built SDL events through SdlEventTranslator into an InputState and checks the
 * resulting state, so no window or device is needed. The builders start from a zeroed SDL_Event
 * and fill the fields the tests depend on. The translator turns SDL's top-left coordinates into
 * pixels counted from the bottom left, which requires the window size, given by SetWindowSize or
 * by a size event. Size events also change Application's static state, so the test that sends one
 * resets it before and after.
 */
#include "engine/platform/SdlEvents.hpp"

#include <SDL_touch.h>
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"

namespace engine {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// The last parameter names the source device. Passing SDL_TOUCH_MOUSEID marks an event that SDL
// made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The coordinates are fractions of the window from 0 to 1, not pixels. The touch device is the
// same for all these events, so fingers differ by their finger id alone.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// For a size change, data1 and data2 carry the new width and height; the other window events sent
// here leave them at 0.
SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

TEST(SdlKeyMapping, MapsToEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode engine;
    };
    // Both Enter keys share one engine code, and a key without a counterpart gives None instead of
    // a made-up code.
    for (Case c :
         {Case{SDLK_a, KeyCode::A}, Case{SDLK_w, KeyCode::W}, Case{SDLK_0, KeyCode::Digit0},
          Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_RETURN, KeyCode::Return}, Case{SDLK_KP_ENTER, KeyCode::Return},
          Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_BACKSPACE, KeyCode::Backspace}, Case{SDLK_TAB, KeyCode::Tab},
          Case{SDLK_UP, KeyCode::Up}, Case{SDLK_DOWN, KeyCode::Down}, Case{SDLK_RIGHT, KeyCode::Right},
          Case{SDLK_LEFT, KeyCode::Left}, Case{SDLK_F1, KeyCode::F1}, Case{SDLK_F12, KeyCode::F12},
          Case{SDLK_LSHIFT, KeyCode::LeftShift}, Case{SDLK_VOLUMEUP, KeyCode::None}}) {
        EXPECT_EQ(KeyCodeFromSdl(c.sdl), c.engine) << "SDL key " << c.sdl;
    }
    // Pins the numeric values, so that reordering the enum cannot shift them unnoticed.
    EXPECT_EQ(static_cast<int>(KeyCode::Up), 273);
    EXPECT_EQ(static_cast<int>(KeyCode::Left), 276);
}

TEST(SdlEventTranslatorTest, KeysAndMouseWithBottomLeftOrigin) {
    SdlEventTranslator t;
    t.SetWindowSize(800, 600);
    InputState s;
    s.BeginFrame();
    t.Apply(Key(SDL_KEYDOWN, SDLK_RIGHT), s);
    t.Apply(Key(SDL_KEYDOWN, SDLK_VOLUMEUP), s);
    t.Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 0), s);
    EXPECT_TRUE(s.GetKeyDown(KeyCode::Right));
    // SDL numbers the right button 3 and the middle one 2, while the engine uses 1 for the right,
    // so the number cannot be passed through.
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    // Rows are flipped with height - 1 - y: 600 - 1 - 0 = 599 here, and 600 - 1 - 599 = 0 for the
    // motion below.
    EXPECT_EQ(s.mousePosition(), Vector2(10, 599));  // top row
    t.Apply(Motion(20, 599), s);
    EXPECT_EQ(s.mousePosition(), Vector2(20, 0));  // bottom row

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    // A flipped wheel reports its values with the opposite sign, so the translator has to negate
    // them: 1 becomes -1.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    t.Apply(wheel, s);
    EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, -1);
}

TEST(SdlEventTranslatorTest, MouseEventsMadeFromTouchesAreDropped) {
    SdlEventTranslator t;
    InputState s;
    s.BeginFrame();
    // The same touch also arrives as finger events. Letting its mouse copy through would count it
    // twice and report a mouse that is not there.
    t.Apply(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), s);
    t.Apply(Motion(30, 30, SDL_TOUCH_MOUSEID), s);
    EXPECT_FALSE(s.GetMouseButton(0));
    EXPECT_FALSE(s.mousePresent());
}

TEST(SdlEventTranslatorTest, FingersGetTheLowestFreeIdAndScreenPixels) {
    SdlEventTranslator t;
    t.SetWindowSize(1000, 500);
    InputState s;
    s.SetMultiTouchEnabled(true);
    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.0f), s);
    t.Apply(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), s);
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.GetTouch(0).fingerId, 0);
    // Fingers scale by the full window size: 0.25 * 1000 = 250, and the top edge gives 500 - 0 *
    // 500 = 500. The mouse, whose positions are whole pixel rows, would stop at 499.
    EXPECT_EQ(s.GetTouch(0).position, Vector2(250, 500));
    EXPECT_EQ(s.GetTouch(1).fingerId, 1);
    EXPECT_EQ(s.GetTouch(1).position, Vector2(500, 250));

    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERUP, 9001, 0.25f, 0.0f), s);
    s.BeginFrame();
    t.Apply(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), s);  // takes the freed id 0
    t.Apply(Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f), s);
    ASSERT_EQ(s.touchCount(), 2);
    // Finger 42 keeps id 1 and moves to index 0 because its older neighbour left. The newcomer
    // takes id 0 but is listed second, so id and index differ here.
    EXPECT_EQ(s.GetTouch(0).fingerId, 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.GetTouch(1).fingerId, 0);
    EXPECT_EQ(s.GetTouch(1).phase, TouchPhase::Began);
}

TEST(SdlEventTranslatorTest, WindowEventsResizeReleaseAndQuit) {
    Application::Reset();
    SdlEventTranslator t;
    InputState s;
    s.BeginFrame();
    t.Apply(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), s);
    EXPECT_EQ(Application::screenWidth(), 640);
    EXPECT_EQ(Application::screenHeight(), 480);
    // SetWindowSize was not called, so the flip to 480 - 1 - 0 = 479 shows that the size event
    // reached the translator as well as Application.
    t.Apply(Motion(0, 0), s);
    EXPECT_EQ(s.mousePosition(), Vector2(0, 479));

    t.Apply(Key(SDL_KEYDOWN, SDLK_d), s);
    t.Apply(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), s);
    // Opens a new frame so that the touch is past its Began phase and can report Canceled at once
    // when the focus is lost.
    s.BeginFrame();
    t.Apply(Window(SDL_WINDOWEVENT_FOCUS_LOST), s);
    EXPECT_FALSE(s.GetKey(KeyCode::D));
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(s.quitRequested());
    t.Apply(Window(SDL_WINDOWEVENT_CLOSE), s);
    EXPECT_TRUE(s.quitRequested());
    s.BeginFrame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    t.Apply(quit, s);
    EXPECT_TRUE(s.quitRequested());
    Application::Reset();
}

}  // namespace
}  // namespace engine
