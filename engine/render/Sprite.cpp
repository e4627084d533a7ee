/*
 * Loads images as sprites and keeps their decoded pixels for as long as they are in use. Open
 * reads size and settings, while Pixels decodes on demand and stores one raster per level, a level
 * being a power-of-two scale for vector images and 0 for bitmaps. Each raster is stamped with the
 * frame of its last use; BeginFrame sets that frame and drops old rasters, and TrimLevels limits
 * the spare levels. A set of sprites holding pixels must match their raster maps, which is why
 * removal goes through Forget. None of this shared state is locked.
 */
#include "engine/render/Sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/References.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageInfo.hpp"

namespace engine {

namespace {

// Advanced only once a sprite is certain to be made, so failed loads use up no ids.
std::uint64_t g_nextSpriteId = 1;
// The frame drawn now, for Sprite::BeginFrame's ages.
std::uint64_t g_frame = 0;
// Sprites that hold decoded pixels (drawing is single-threaded).
std::unordered_set<Sprite*>& WithPixels() {
    // Holds bare pointers without owning them: a sprite must leave the set before it dies, as the
    // destructor sees to.
    static std::unordered_set<Sprite*> sprites;
    return sprites;
}

// Keyed by the path exactly as given, so two spellings of one file make two sprites. The shared
// pointers keep sprites alive until ClearCache.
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

Sprite::~Sprite() {
    for (auto& [level, raster] : _pixels) SDL_FreeSurface(raster.surface);
    _pixels.clear();
    WithPixels().erase(this);
}

// Invalidates the iterator, so a caller that is looping must fetch the next one first.
void Sprite::Forget(std::map<int, Raster>::iterator it) {
    SDL_FreeSurface(it->second.surface);
    _pixels.erase(it);
    if (_pixels.empty()) WithPixels().erase(this);
}

void Sprite::ReleasePixels() {
    // Pixels that could not be made again are kept, here and in the other trimming methods.
    if (!canDecodeAgain()) return;
    while (!_pixels.empty()) Forget(_pixels.begin());
}

void Sprite::ReleasePixels(int level) {
    if (!canDecodeAgain()) return;
    // Bitmaps are stored under 0 whatever level is asked for.
    if (auto it = _pixels.find(_vector ? level : 0); it != _pixels.end()) Forget(it);
}

void Sprite::TrimLevels(int keep) {
    if (!canDecodeAgain()) return;
    // Newest first among the levels not used this frame; `keep` stays.
    std::vector<std::pair<std::uint64_t, int>> older;
    for (auto& [level, raster] : _pixels)
        if (level != keep && raster.lastUsed < g_frame) older.emplace_back(raster.lastUsed, level);
    if (older.size() <= KEEP_OTHER_LEVELS) return;
    // Sorts by last use, latest first, so the entries past the allowance are the ones unused for
    // longest.
    std::sort(older.begin(), older.end(), std::greater<>());
    for (std::size_t i = KEEP_OTHER_LEVELS; i < older.size(); ++i) Forget(_pixels.find(older[i].second));
}

void Sprite::BeginFrame(std::uint64_t frame) {
    g_frame = frame;
    // A copy, because Forget takes a sprite out of the set when its last raster goes.
    std::vector<Sprite*> sprites(WithPixels().begin(), WithPixels().end());
    for (Sprite* sprite : sprites) {
        if (!sprite->canDecodeAgain()) continue;
        for (auto it = sprite->_pixels.begin(); it != sprite->_pixels.end();) {
            auto next = std::next(it);
            // A raster last used in frame 10 survives through frame 10 + KEEP_FRAMES and goes in
            // the one after.
            if (it->second.lastUsed + KEEP_FRAMES < frame) sprite->Forget(it);
            it = next;
        }
    }
}

std::size_t Sprite::cachedRasterCount() {
    std::size_t n = 0;
    for (const Sprite* sprite : WithPixels()) n += sprite->_pixels.size();
    return n;
}

std::size_t Sprite::cachedRasterBytes() {
    std::size_t bytes = 0;
    for (const Sprite* sprite : WithPixels())
        for (const auto& [level, raster] : sprite->_pixels)
            bytes += static_cast<std::size_t>(raster.surface->pitch) * static_cast<std::size_t>(raster.surface->h);
    return bytes;
}

// A null pointer means the caller gave no value: arguments win over the file's own settings, and
// those over the defaults.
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
            // The decoder had to run for the size, so its result is kept as the first raster
            // instead of being decoded again.
            sprite->_pixels[0] = {surface, g_frame};
            WithPixels().insert(sprite.get());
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
    // Written as a negation so that NaN, which fails every comparison, is caught as well.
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
    // A failed path is not tried again until ClearCache, even if the file appears in the meantime.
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
    // The sprite is shared by file, so the first reference to load it settles its asset path.
    if (sprite && sprite->_assetPath.empty()) sprite->_assetPath = ref.path();
    return sprite;
}

// Bypasses the cache: each call makes a new sprite, since its settings may differ from those of
// the shared one.
std::shared_ptr<Sprite> Sprite::Create(const std::string& filePath, float pixelsPerUnit, Vector2 pivot) {
    return Open(filePath, &pixelsPerUnit, &pivot);
}

// The sprite takes over the surface and frees it in its destructor. With no file path, Pixels has
// nothing to decode from.
std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, float pixelsPerUnit, Vector2 pivot) {
    if (!surface) return nullptr;
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->_id = g_nextSpriteId++;
    sprite->_width = static_cast<float>(surface->w);
    sprite->_height = static_cast<float>(surface->h);
    sprite->_pixelsPerUnit =
        pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT;
    sprite->_pivot = ValidPivot(pivot) ? pivot : Vector2{0.5f, 0.5f};
    sprite->_pixels[0] = {surface, g_frame};
    WithPixels().insert(sprite.get());
    return sprite;
}

// Sprites held elsewhere live on, but the next Load of their path makes a new one.
void Sprite::ClearCache() {
    Cache().byFile.clear();
    Cache().failed.clear();
}

int Sprite::LevelFor(float scale) const {
    if (!_vector) return 0;
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    // Rounds up so a raster is at least as fine as needed: scale 3 has log2 of about 1.58 and
    // gives level 2. The small slack keeps rounding noise from pushing a scale just over 2 up to
    // level 2.
    int level = static_cast<int>(std::ceil(std::log2(scale) - 1e-4f));
    return std::clamp(level, MIN_LEVEL, MAX_LEVEL);
}

std::pair<int, int> Sprite::RasterSize(int level, int maxSide) const {
    if (!_vector)
        return {std::max(1, static_cast<int>(std::lround(_width))),
                std::max(1, static_cast<int>(std::lround(_height)))};
    maxSide = std::clamp(maxSide, 1, MAX_TEXTURE_SIZE);
    float scale = std::ldexp(1.0f, std::clamp(level, MIN_LEVEL, MAX_LEVEL));
    float longest = std::max(_width, _height) * scale;
    // Shrinks both sides alike to fit the limit: 300 by 100 at level 2 would be 1200 by 400, and a
    // limit of 600 halves it to 600 by 200.
    if (longest > static_cast<float>(maxSide)) scale *= static_cast<float>(maxSide) / longest;
    return {std::max(1, static_cast<int>(std::lround(_width * scale))),
            std::max(1, static_cast<int>(std::lround(_height * scale)))};
}

// The surface stays the sprite's own; callers must not free it or keep it past the next trimming.
SDL_Surface* Sprite::Pixels(int level, int maxSide) {
    if (!_vector) level = 0;
    if (auto it = _pixels.find(level); it != _pixels.end()) {
        // Bitmaps have one size; a raster made under another limit is made again.
        auto [w, h] = RasterSize(level, maxSide);
        if (!_vector || !canDecodeAgain() || (it->second.surface->w == w && it->second.surface->h == h)) {
            it->second.lastUsed = std::max(it->second.lastUsed, g_frame);
            return it->second.surface;
        }
        Forget(it);
    }
    // One failed decode is final for this sprite, so a broken file is not read and logged again
    // every frame.
    if (_decodeFailed || _filePath.empty()) return nullptr;
    SDL_Surface* surface = nullptr;
    if (_vector) {
        auto [w, h] = RasterSize(level, maxSide);
        if (SDL_RWops* rw = SDL_RWFromFile(_filePath.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            // The SVG loader leaves the stream open, so it is closed here whether or not decoding
            // worked.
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
    _pixels[level] = {surface, g_frame};
    WithPixels().insert(this);
    // Runs after the new raster is stored and passes its level, so the surface about to be
    // returned is not freed.
    TrimLevels(level);
    return surface;
}

}  // namespace engine
