#pragma once
// The game's window on SDL2: opening it, pumping its events into the input
// state and presenting each frame. Headless runs never create one, so SDL's
// video (and audio) are never initialised there.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/Input.hpp"
#include "engine/platform/SdlEvents.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowSettings {
    std::string title = "Haulstead";
    /// Window size in pixels.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    /// Background of every frame before anything is drawn (a calm dark blue-grey).
    Color clearColor{0.09f, 0.10f, 0.12f, 1.0f};
};

/// Whether SDL's current video driver shows nothing on screen ("offscreen",
/// "dummy"; any case) without having been asked for by name: `requested` is
/// the video driver hint or SDL_VIDEODRIVER, a comma-separated list of names.
bool IsUnseenVideoDriver(const std::string& current, const std::string& requested);

class SdlWindow {
public:
    /// Initialises SDL video, opens the window and its renderer
    /// (accelerated, software as a fallback) and sets the application's
    /// screen size. Returns nullptr with a message when that fails, and when
    /// SDL found no display and fell back to a driver that shows nothing
    /// (unless that driver was asked for by name); that message ends by
    /// pointing to --headless.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Feeds every pending SDL event into the state.
    void PumpEvents(InputState& state);
    /// Fills the frame with the clear colour.
    void Clear();
    /// Shows the frame drawn since Clear.
    void Present();

    int width() const { return _translator.windowWidth(); }
    int height() const { return _translator.windowHeight(); }
    /// For the rendering backend.
    SDL_Window* sdlWindow() const { return _window; }
    SDL_Renderer* sdlRenderer() const { return _renderer; }

private:
    SdlWindow() = default;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    Color _clearColor;
    SdlEventTranslator _translator;
};

/// An input source that pumps the window's events.
class SdlInputSource : public InputSource {
public:
    explicit SdlInputSource(SdlWindow& window) : _window(window) {}
    void Poll(std::uint64_t /*frame*/, InputState& state) override { _window.PumpEvents(state); }

private:
    SdlWindow& _window;
};

}  // namespace engine
