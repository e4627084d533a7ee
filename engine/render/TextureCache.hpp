#pragma once
// The textures of sprites on one SDL renderer, made on first use. A cache,
// bounded like the sprites' pixels: per sprite the levels used in the
// current frame plus the last other one, and BeginFrame destroys textures
// not used for Sprite::KEEP_FRAMES frames. Rasters are no larger than the
// raster limit (about twice the target's size). The cache must be destroyed
// before its renderer.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Sprite;

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }
    /// The sprite's texture at a raster level (see Sprite::LevelFor), its
    /// longest side at most the raster limit, or nullptr when its pixels
    /// cannot be had (logged by the sprite). One made larger under an
    /// earlier limit is reused. The sprite's pixels are freed once uploaded.
    SDL_Texture* Get(Sprite& sprite, int level);
    void Clear();
    std::size_t size() const { return _textures.size(); }
    /// Bytes of the textures held (four per texel).
    std::size_t bytes() const;

    /// Starts a drawn frame: textures used later count as used in `frame`;
    /// those last used more than Sprite::KEEP_FRAMES frames before go.
    void BeginFrame(std::uint64_t frame);
    /// The longest raster side made for this renderer from now on.
    void SetRasterLimit(int maxSide);
    int rasterLimit() const { return _rasterLimit; }
    /// Whether the renderer is SDL's software one (which draws cut, magnified sprites from their pixels).
    bool isSoftware() const { return _software; }
    /// A raster limit for a target of this many output pixels: twice its
    /// longer side, within the sprites' limits.
    static int RasterLimitFor(int outputWidth, int outputHeight);

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: failed, remembered to log once
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    using Key = std::pair<std::uint64_t, int>;  // (sprite id, level)
    /// Destroys the sprite's other levels beyond those used this frame and the last other one.
    void TrimLevels(std::uint64_t spriteId, int keep);

    SDL_Renderer* _renderer;
    bool _software = false;
    int _rasterLimit;
    std::uint64_t _frame = 0;
    std::map<Key, Entry> _textures;
};

}  // namespace engine
