#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/GeometryClip.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer)
    : _renderer(renderer),
      _software(renderer && IsSoftwareRenderer(renderer)),
      _rasterLimit(Sprite::MAX_TEXTURE_SIZE) {}

int TextureCache::RasterLimitFor(int outputWidth, int outputHeight) {
    // Twice the target keeps a sprite a little larger than the screen as
    // sharp as before, while a huge backdrop no longer costs a 4096 raster.
    return std::clamp(2 * std::max(outputWidth, outputHeight), 64, Sprite::MAX_TEXTURE_SIZE);
}

void TextureCache::SetRasterLimit(int maxSide) { _rasterLimit = std::clamp(maxSide, 1, Sprite::MAX_TEXTURE_SIZE); }

SDL_Texture* TextureCache::Get(Sprite& sprite, int level) {
    if (!sprite.isVector()) level = 0;
    const int maxSide = _rasterLimit;
    Key key{sprite.id(), level};
    auto [w, h] = sprite.RasterSize(level, maxSide);
    if (auto it = _textures.find(key); it != _textures.end()) {
        Entry& entry = it->second;
        // One made under a larger limit is as good (it is never larger
        // than its level); a smaller one is made again.
        if (!entry.texture || !sprite.isVector() || (entry.width >= w && entry.height >= h)) {
            entry.lastUsed = std::max(entry.lastUsed, _frame);
            return entry.texture;
        }
        SDL_DestroyTexture(entry.texture);
        _textures.erase(it);
    }
    SDL_Surface* pixels = sprite.Pixels(level, maxSide);
    SDL_Texture* texture = pixels ? SDL_CreateTextureFromSurface(_renderer, pixels) : nullptr;
    if (pixels && !texture)
        Log::Error("Sprite: cannot make a texture of \"" + sprite.filePath() + "\": " + SDL_GetError());
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // A failure is remembered too, so it is reported once.
    _textures[key] = Entry{texture, pixels ? pixels->w : w, pixels ? pixels->h : h, _frame};
    // The texture is a copy: keeping both would double the memory.
    if (texture) sprite.ReleasePixels(level);
    TrimLevels(key.first, level);
    return texture;
}

void TextureCache::TrimLevels(std::uint64_t spriteId, int keep) {
    std::vector<std::pair<std::uint64_t, int>> older;  // (last used, level)
    auto first = _textures.lower_bound({spriteId, std::numeric_limits<int>::min()});
    for (auto it = first; it != _textures.end() && it->first.first == spriteId; ++it)
        if (it->first.second != keep && it->second.texture && it->second.lastUsed < _frame)
            older.emplace_back(it->second.lastUsed, it->first.second);
    if (older.size() <= Sprite::KEEP_OTHER_LEVELS) return;
    std::sort(older.begin(), older.end(), std::greater<>());
    for (std::size_t i = Sprite::KEEP_OTHER_LEVELS; i < older.size(); ++i) {
        auto it = _textures.find({spriteId, older[i].second});
        SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
    }
}

void TextureCache::BeginFrame(std::uint64_t frame) {
    _frame = frame;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Failures stay remembered (one entry each, no texture).
        if (it->second.texture && it->second.lastUsed + Sprite::KEEP_FRAMES < frame) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, entry] : _textures)
        if (entry.texture) total += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    return total;
}

void TextureCache::Clear() {
    for (auto& [key, entry] : _textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    _textures.clear();
}

}  // namespace engine
