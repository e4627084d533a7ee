#pragma once
// Draws the world each frame (the runtime's render phase): clears with the
// main camera's background colour, draws every visible sprite on a layer of
// the main camera's culling mask in draw order (SpriteRenderer.hpp), then
// the overlays in ascending sorting order (the UI's canvases), then shows
// the frame. Follow cameras are applied in the late phase, before drawing.
//
// Two backends:
//   window    draws into the window's SDL renderer every frame and presents
//   headless  draws nothing, except in a frame with a screenshot due: then
//             it draws into an off-screen surface of the screen size with
//             SDL's software renderer and writes the PNG. It never opens a
//             window and needs no display.
// Screenshots are taken in the render phase of their frame (the engine's
// frame count, the first frame being 1), after the overlays.
//
// Drawing uses screen pixels: the renderer's scale maps them onto the
// output, so overlays draw in screen pixels too, in SDL's orientation (y
// down from the top: y_sdl = screen height - y).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Runtime.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class Sprite;
class TextureCache;

class RenderSystem : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Render; }
    using OverlayId = std::uint64_t;
    using OverlayDrawer = std::function<void(SDL_Renderer*)>;

    /// Draws into a window's renderer, which must outlive this system.
    static std::unique_ptr<RenderSystem> ForWindow(SDL_Renderer* renderer);
    static std::unique_ptr<RenderSystem> Headless();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    bool isHeadless() const { return _window == nullptr; }

    /// Writes a PNG of the given frame (repeatable; several may share a
    /// frame). Failures are logged.
    void ScheduleScreenshot(std::uint64_t frame, std::string path);
    /// Screenshots not taken yet.
    std::size_t pendingScreenshotCount() const { return _screenshots.size(); }
    /// One line per screenshot that could not be taken or written (also logged as errors).
    const std::vector<std::string>& screenshotErrors() const { return _screenshotErrors; }

    /// Adds a drawer called after the sprites; lower orders first, equal
    /// orders in the order added. A drawer that throws is logged.
    OverlayId AddOverlay(int sortingOrder, OverlayDrawer draw);
    void RemoveOverlay(OverlayId id);

    /// The renderer being drawn into, for overlays; nullptr outside drawing.
    SDL_Renderer* currentRenderer() const { return _drawing; }
    /// For overlays: the sprite's texture on the renderer being drawn,
    /// rasterised for `scale` output pixels per natural image pixel; nullptr
    /// outside drawing or when the sprite has no pixels.
    SDL_Texture* SpriteTexture(Sprite& sprite, float scale);
    /// Output pixels per screen pixel of the renderer being drawn (1 when
    /// headless; more on high-density displays).
    float outputScale() const { return _outputScale; }

    /// Draws the world as it is now into a new surface of the screen size,
    /// off-screen, as a headless screenshot does. The caller frees it with
    /// SDL_FreeSurface; nullptr (logged) on failure.
    SDL_Surface* CaptureFrame();

    /// Sprites drawn by the last drawing.
    int spritesDrawn() const { return _spritesDrawn; }
    /// Sprite textures held on this system's renderers, and their bytes.
    std::size_t cachedTextureCount() const;
    std::size_t cachedTextureBytes() const;

    /// Raised before a renderer this system draws into goes away (the
    /// off-screen one when the screen size changes, and every renderer when
    /// the system ends), so that overlays can drop their textures on it.
    Event<SDL_Renderer*> rendererReleased;

    void AfterLateUpdate() override;
    void Render() override;

private:
    explicit RenderSystem(SDL_Renderer* window);
    /// Clears, draws the sprites of the main camera and the overlays.
    void Draw(SDL_Renderer* renderer, TextureCache& textures, int outputWidth, int outputHeight);
    void DrawSprites(const Camera& camera, SDL_Renderer* renderer, TextureCache& textures);
    /// The off-screen renderer at the current screen size, made on demand.
    bool EnsureOffscreen();
    void SaveScreenshots(const std::vector<std::string>& paths, SDL_Surface* picture);
    void ScreenshotFailed(const std::string& error);

    struct Overlay {
        OverlayId id;
        int sortingOrder;
        OverlayDrawer draw;
    };
    struct Screenshot {
        std::uint64_t frame;
        std::string path;
    };

    SDL_Renderer* _window = nullptr;
    std::unique_ptr<TextureCache> _windowTextures;
    SDL_Surface* _offscreenSurface = nullptr;
    SDL_Renderer* _offscreen = nullptr;
    std::unique_ptr<TextureCache> _offscreenTextures;

    std::vector<Overlay> _overlays;  // kept sorted
    OverlayId _nextOverlayId = 1;
    std::vector<Screenshot> _screenshots;
    std::vector<std::string> _screenshotErrors;

    SDL_Renderer* _drawing = nullptr;
    TextureCache* _drawingTextures = nullptr;
    float _outputScale = 1.0f;
    int _spritesDrawn = 0;
};

}  // namespace engine
