/*
 * Opens the SDL window with its renderer, pumps events into the input state and clears and
 * presents frames. Open brings video up first, then checks the driver, then creates the window and
 * renderer, and last passes the actual size to the event translator and the application. Once the
 * SdlWindow object exists, its destructor undoes whatever was reached; a failure before that has
 * to clean up by itself.
 */
#include "engine/platform/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Application.hpp"

namespace engine {

// Compares the driver with each name in the list, ignoring case and surrounding blanks. With
// current "dummy" and requested "x11, Dummy", the second name matches and the result is false.
bool IsUnseenVideoDriver(const std::string& current, const std::string& requested) {
    auto lower = [](std::string text) {
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF, which a plain char can hold.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string driver = lower(current);
    if (driver != "offscreen" && driver != "dummy") return false;
    // Asked for by name (tests run windows on the dummy driver): fine.
    std::string names = lower(requested);
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        // For a blank entry both searches return npos: the first erase empties the name, and npos
        // + 1 wraps to 0, so the second stays in range.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        if (name == driver) return false;
        start = end + 1;
    }
    return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // Touches reach the input state as touches; SDL's own touch-to-mouse
    // emulation would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot initialise SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to a driver that shows nothing, and
    // the game would run unseen until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (IsUnseenVideoDriver(driver ? driver : "", requested ? requested : "")) {
        // driver cannot be null here, because a null one was checked as "" and does not count as
        // unseen.
        error = std::string("there is no display to open a window on (SDL's video driver is \"") + driver +
                "\"); use --headless to run without a window";
        // No SdlWindow exists yet whose destructor would release video.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    Uint32 flags = SDL_WINDOW_SHOWN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!w->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor shuts video down again
    }
    w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED);
    if (!w->_renderer) w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    w->_clearColor = settings.clearColor;
    int width = 0, height = 0;
    // The size is read back because the window system may not grant the one requested.
    SDL_GetWindowSize(w->_window, &width, &height);
    w->_translator.SetWindowSize(width, height);
    Application::SetScreenSize(w->_translator.windowWidth(), w->_translator.windowHeight());
    return w;
}

SdlWindow::~SdlWindow() {
    // The renderer draws into the window, so it is destroyed first.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    // Only video: other parts of the engine may still use SDL.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PumpEvents(InputState& state) {
    state.SetMousePresent(true);
    SDL_Event event;
    while (SDL_PollEvent(&event)) _translator.Apply(event, state);
}

void SdlWindow::Clear() {
    // SDL_RenderClear fills with the current draw colour, which other drawing may have changed, so
    // it is set on each call.
    SDL_SetRenderDrawColor(_renderer, Color::ToByte(_clearColor.r), Color::ToByte(_clearColor.g),
                           Color::ToByte(_clearColor.b), Color::ToByte(_clearColor.a));
    SDL_RenderClear(_renderer);
}

void SdlWindow::Present() { SDL_RenderPresent(_renderer); }

}  // namespace engine
