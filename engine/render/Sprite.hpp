#pragma once
// An image to draw in the world: an SVG or PNG file (or pixels made in
// code), its size in image pixels, pixels per world unit and pivot.
//
// Sprites of files are shared: Load gives the same object for the same file
// for the whole run. Only the size is read when a sprite is loaded; pixels
// are decoded the first time something draws it, so headless runs without
// screenshots never decode an image. SVG is rasterised at a power-of-two
// scale of its natural size chosen by the drawing code, no side longer than
// the caller's limit (the drawing code passes about twice its target's
// size). Decoded pixels are a cache: a sprite keeps the levels used in the
// current frame plus the last other one, and BeginFrame frees the pixels of
// every sprite not used for KEEP_FRAMES frames (pixels made in code, which
// cannot be decoded again, are kept). Failures are logged once per file,
// never thrown.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Math.hpp"

struct SDL_Surface;

namespace engine {

class SpriteRef;

class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;
    /// Scales at which vector images are rasterised: 2^MIN_LEVEL .. 2^MAX_LEVEL.
    static constexpr int MIN_LEVEL = -3;
    static constexpr int MAX_LEVEL = 3;
    /// No rasterised side is made larger than this.
    static constexpr int MAX_TEXTURE_SIZE = 4096;
    /// Decoded pixels not used for this many frames are freed by BeginFrame.
    static constexpr std::uint64_t KEEP_FRAMES = 600;
    /// Levels kept per sprite besides those used in the current frame.
    static constexpr std::size_t KEEP_OTHER_LEVELS = 1;

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// The shared sprite of an image file, or nullptr when the file is
    /// missing or unreadable (logged the first time).
    static std::shared_ptr<Sprite> Load(const std::string& filePath);
    /// The same for an asset reference; null for an empty reference.
    static std::shared_ptr<Sprite> Load(const SpriteRef& ref);
    /// An unshared sprite of a file with explicit settings, or nullptr.
    static std::shared_ptr<Sprite> Create(const std::string& filePath, float pixelsPerUnit, Vector2 pivot);
    /// A sprite of pixels made in code; takes the surface. Null surface: nullptr.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                               Vector2 pivot = {0.5f, 0.5f});
    /// Forgets the shared sprites (sprites in use stay valid).
    static void ClearCache();

    /// Unique for the run, never reused (texture caches key on it).
    std::uint64_t id() const { return _id; }
    /// The file, or empty for pixels made in code.
    const std::string& filePath() const { return _filePath; }
    /// The extension-less asset path when loaded through a reference.
    const std::string& assetPath() const { return _assetPath; }
    bool isVector() const { return _vector; }

    /// Natural size in image pixels.
    float width() const { return _width; }
    float height() const { return _height; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    /// Normalised; (0, 0) is the bottom-left corner, (0.5, 0.5) the centre.
    Vector2 pivot() const { return _pivot; }
    /// Size in world units.
    Vector2 size() const { return {_width / _pixelsPerUnit, _height / _pixelsPerUnit}; }
    /// The rectangle in the sprite's own space (pivot at the origin).
    Vector2 localMin() const { return {-_pivot.x * size().x, -_pivot.y * size().y}; }
    Vector2 localMax() const { return {(1 - _pivot.x) * size().x, (1 - _pivot.y) * size().y}; }

    /// The raster level that gives at least `scale` image pixels per natural
    /// pixel: 0 for bitmaps, otherwise ceil(log2(scale)) within the limits.
    int LevelFor(float scale) const;
    /// The size in pixels of the raster at a level whose longest side is
    /// at most `maxSide` (bitmaps: their natural size).
    std::pair<int, int> RasterSize(int level, int maxSide = MAX_TEXTURE_SIZE) const;
    /// Pixels at a raster level (decoded or rasterised on first use, again
    /// when `maxSide` asks for another size), or nullptr when the image
    /// cannot be decoded (logged once). The surface stays the sprite's and
    /// is valid until the next Pixels or BeginFrame call.
    SDL_Surface* Pixels(int level, int maxSide = MAX_TEXTURE_SIZE);
    /// Drops decoded pixels that can be decoded again.
    void ReleasePixels();
    /// Drops one level's pixels if they can be decoded again.
    void ReleasePixels(int level);
    /// How many raster levels are decoded now.
    std::size_t decodedLevels() const { return _pixels.size(); }
    /// Whether the pixels come from a file (and so can be freed and decoded again).
    bool canDecodeAgain() const { return !_filePath.empty(); }

    /// Starts a drawn frame: later Pixels calls count as used in `frame`,
    /// and every sprite's pixels last used more than KEEP_FRAMES frames
    /// before it are freed.
    static void BeginFrame(std::uint64_t frame);
    /// Decoded rasters held by all sprites, and their bytes.
    static std::size_t cachedRasterCount();
    static std::size_t cachedRasterBytes();

private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Open(const std::string& filePath, const float* pixelsPerUnit, const Vector2* pivot);

    std::uint64_t _id = 0;
    std::string _filePath;
    std::string _assetPath;
    bool _vector = false;
    float _width = 0;
    float _height = 0;
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Vector2 _pivot{0.5f, 0.5f};
    struct Raster {
        SDL_Surface* surface = nullptr;
        std::uint64_t lastUsed = 0;  // frame
    };
    void Forget(std::map<int, Raster>::iterator it);
    /// Frees levels beyond those used this frame and the last other one.
    void TrimLevels(int keep);

    std::map<int, Raster> _pixels;  // by level
    bool _decodeFailed = false;
};

}  // namespace engine
