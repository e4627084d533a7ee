#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

SDL_Texture* TextureCache::Get(Sprite& sprite, int level) {
    if (!sprite.isVector()) level = 0;
    auto key = std::make_pair(sprite.id(), level);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    SDL_Surface* pixels = sprite.Pixels(level);
    SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(_renderer, pixels) : nullptr;
    if (pixels && !texture)
        Log::Error("Sprite: cannot make a texture of \"" + sprite.filePath() + "\": " + SDL_GetError());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // A failure is remembered too, so it is reported once.
    _textures.emplace(key, texture);
    return texture;
}

void TextureCache::Clear() {
    for (auto& [key, texture] : _textures)
        if (texture) SDL_DestroyTexture(texture);
    _textures.clear();
}

}  // namespace engine
