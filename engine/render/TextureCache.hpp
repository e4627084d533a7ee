#pragma once
// The textures of sprites on one SDL renderer, made on first use and kept
// until the cache is destroyed (which must happen before the renderer is).

#include <cstdint>
#include <map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    /// The sprite's texture at a raster level (see Sprite::LevelFor), or
    /// nullptr when its pixels cannot be had (logged by the sprite).
    SDL_Texture* Get(Sprite& sprite, int level);
    void Clear();
    std::size_t size() const { return _textures.size(); }

private:
    SDL_Renderer* _renderer;
    std::map<std::pair<std::uint64_t, int>, SDL_Texture*> _textures;  // (sprite id, level)
};

}  // namespace engine
