#include "engine/platform/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.hpp"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // Touches reach the input state as touches; SDL's own touch-to-mouse
    // emulation would press the pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot initialise SDL video: ") + SDL_GetError();
        return nullptr;
    }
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
    SDL_GetWindowSize(w->_window, &width, &height);
    w->_translator.SetWindowSize(width, height);
    Application::SetScreenSize(w->_translator.windowWidth(), w->_translator.windowHeight());
    return w;
}

SdlWindow::~SdlWindow() {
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
    SDL_SetRenderDrawColor(_renderer, Color::ToByte(_clearColor.r), Color::ToByte(_clearColor.g),
                           Color::ToByte(_clearColor.b), Color::ToByte(_clearColor.a));
    SDL_RenderClear(_renderer);
}

void SdlWindow::Present() { SDL_RenderPresent(_renderer); }

}  // namespace engine
