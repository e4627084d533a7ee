#pragma once
// Drawing of UI graphics into an SDL renderer: meshes through
// SDL_RenderGeometry in screen pixels (y flipped for SDL), clip rectangles,
// and the textures of texts, kept per renderer and keyed by what shapes
// their pixels (the lines, font, pixel size, alignment, spacing). Texts
// render white and take their colour from the vertices, so recolouring a
// text never makes a new texture. Textures unused for a while are dropped.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class RenderSystem;
class UIRenderer;
struct GraphicEntry;

struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    /// For sprite textures; may be null (images then draw as plain colour).
    RenderSystem* render = nullptr;
    UIRenderer* cache = nullptr;
    float screenHeight = 0;
    /// Output pixels per screen pixel.
    float outputScale = 1;
};

class UIRenderer {
public:
    /// Frames a text texture may stay unused before it is dropped.
    static constexpr std::uint64_t TEXT_TEXTURE_LIFETIME = 300;

    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Draws one graphic; false when nothing was drawn.
    bool Draw(const GraphicEntry& entry, UIDrawContext& context);

    /// The cached texture for a key on a renderer, made by `make` (which
    /// returns a surface the cache frees, or null) when missing.
    SDL_Texture* TextTexture(SDL_Renderer* renderer, const std::string& key, const std::function<SDL_Surface*()>& make);
    /// Drops every texture made on a renderer (before it goes away).
    void Release(SDL_Renderer* renderer);
    /// Drops textures not used since frame - TEXT_TEXTURE_LIFETIME.
    void Evict(std::uint64_t frame);
    std::size_t textTextureCount() const;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    std::map<SDL_Renderer*, std::unordered_map<std::string, Entry>> _text;
    std::vector<SDL_Vertex> _vertices;
};

}  // namespace engine
