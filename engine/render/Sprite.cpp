#include "engine/render/Sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/References.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageInfo.hpp"

namespace engine {

namespace {

std::uint64_t g_nextSpriteId = 1;

struct SpriteCache {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> byFile;
    std::unordered_set<std::string> failed;  // logged once each
};
SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

bool ValidPivot(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

Sprite::~Sprite() { ReleasePixels(); }

void Sprite::ReleasePixels() {
    for (auto& [level, surface] : _pixels) SDL_FreeSurface(surface);
    _pixels.clear();
}

std::shared_ptr<Sprite> Sprite::Open(const std::string& filePath, const float* pixelsPerUnit, const Vector2* pivot) {
    std::string error;
    std::optional<detail::ImageInfo> info = detail::ReadImageInfo(filePath, error);
    std::shared_ptr<Sprite> sprite(new Sprite());
    if (info && info->kind == detail::ImageKind::Other) {
        // A format whose header we do not read: the decoder tells the size.
        SDL_Surface* surface = IMG_Load(filePath.c_str());
        if (!surface) {
            error = IMG_GetError();
            info.reset();
        } else {
            info->width = static_cast<float>(surface->w);
            info->height = static_cast<float>(surface->h);
            sprite->_pixels[0] = surface;
        }
    }
    if (!info) {
        Log::Error("Sprite: cannot read \"" + filePath + "\": " + error);
        return nullptr;
    }
    sprite->_id = g_nextSpriteId++;
    sprite->_filePath = filePath;
    sprite->_vector = info->kind == detail::ImageKind::Svg;
    sprite->_width = info->width;
    sprite->_height = info->height;
    if (pixelsPerUnit)
        sprite->_pixelsPerUnit = *pixelsPerUnit;
    else if (info->pixelsPerUnit)
        sprite->_pixelsPerUnit = *info->pixelsPerUnit;
    if (pivot)
        sprite->_pivot = *pivot;
    else if (info->pivot)
        sprite->_pivot = *info->pivot;
    if (!(sprite->_pixelsPerUnit > 0) || !std::isfinite(sprite->_pixelsPerUnit)) {
        Log::Warning("Sprite: \"" + filePath + "\" has an unusable pixels-per-unit; using 100");
        sprite->_pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    }
    if (!ValidPivot(sprite->_pivot)) sprite->_pivot = {0.5f, 0.5f};
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& filePath) {
    SpriteCache& cache = Cache();
    if (auto it = cache.byFile.find(filePath); it != cache.byFile.end()) return it->second;
    if (cache.failed.contains(filePath)) return nullptr;
    std::shared_ptr<Sprite> sprite = Open(filePath, nullptr, nullptr);
    if (!sprite) {
        cache.failed.insert(filePath);
        return nullptr;
    }
    cache.byFile.emplace(filePath, sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(const SpriteRef& ref) {
    if (ref.filePath().empty()) return nullptr;
    std::shared_ptr<Sprite> sprite = Load(ref.filePath());
    if (sprite && sprite->_assetPath.empty()) sprite->_assetPath = ref.path();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(const std::string& filePath, float pixelsPerUnit, Vector2 pivot) {
    return Open(filePath, &pixelsPerUnit, &pivot);
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot) {
    if (!surface) return nullptr;
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->_id = g_nextSpriteId++;
    sprite->_width = static_cast<float>(surface->w);
    sprite->_height = static_cast<float>(surface->h);
    sprite->_pixelsPerUnit = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    sprite->_pivot = ValidPivot(pivot) ? pivot : Vector2{0.5f, 0.5f};
    sprite->_pixels[0] = surface;
    return sprite;
}

void Sprite::ClearCache() {
    Cache().byFile.clear();
    Cache().failed.clear();
}

int Sprite::LevelFor(float scale) const {
    if (!_vector) return 0;
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    int level = static_cast<int>(std::ceil(std::log2(scale) - 1e-4f));
    return std::clamp(level, MIN_LEVEL, MAX_LEVEL);
}

SDL_Surface* Sprite::Pixels(int level) {
    if (!_vector) level = 0;
    if (auto it = _pixels.find(level); it != _pixels.end()) return it->second;
    if (_decodeFailed || _filePath.empty()) return nullptr;
    SDL_Surface* surface = nullptr;
    if (_vector) {
        float scale = std::ldexp(1.0f, level);
        float longest = std::max(_width, _height) * scale;
        if (longest > static_cast<float>(MAX_TEXTURE_SIZE)) scale *= static_cast<float>(MAX_TEXTURE_SIZE) / longest;
        int w = std::max(1, static_cast<int>(std::lround(_width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(_height * scale)));
        if (SDL_RWops* rw = SDL_RWFromFile(_filePath.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(_filePath.c_str());
    }
    if (!surface) {
        _decodeFailed = true;
        Log::Error("Sprite: cannot decode \"" + _filePath + "\": " + IMG_GetError());
        return nullptr;
    }
    _pixels[level] = surface;
    return surface;
}

}  // namespace engine
