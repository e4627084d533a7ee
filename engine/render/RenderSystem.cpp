/*
 * Turns the enabled sprites and the overlays into a picture, then presents it or saves it as PNG.
 * Render picks out the screenshots due and sends window and headless output through the same Draw,
 * which runs DrawSprites and then the overlay drawers. Draw sets the current renderer and texture
 * cache for its own duration, and SpriteTexture depends on them. The off-screen surface, renderer
 * and cache are made together by EnsureOffscreen, which must succeed before anything draws there.
 * Pictures are encoded once in memory and then written to each path, with failures collected as
 * text.
 */
#include "engine/render/RenderSystem.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Application.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/GeometryClip.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

/// A growing memory buffer as an SDL stream, for encoding a PNG.
struct MemoryStream {
    // Not owned: the vector must outlive the stream.
    std::vector<unsigned char>* bytes;
    // Next write position. A seek may put it beyond the end of the vector, which grows only when
    // something is written.
    std::size_t at = 0;
};

Sint64 MemorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size());
}
// Turns the three SDL origins into an absolute position: in a 10-byte buffer, -4 from the end
// gives 6. A negative result is refused and leaves the position as it was.
Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->at)
                                          : static_cast<Sint64>(m->bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(m->at);
}
size_t MemoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    std::size_t n = size * count;
    // Grows but never shrinks, so going back to patch earlier bytes keeps what follows. Writing 4
    // bytes at position 8 of 10 makes the size 12 and overwrites the last two; a gap left by a
    // seek is filled with zeros.
    if (m->bytes->size() < m->at + n) m->bytes->resize(m->at + n);
    if (n > 0) std::memcpy(m->bytes->data() + m->at, data, n);
    m->at += n;
    // SDL expects the number of objects written here, not the number of bytes.
    return count;
}
// Frees only the SDL handle. The MemoryStream lives on EncodePng's stack and the bytes belong to
// its caller.
int MemoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Appends the encoded picture to png, which the caller passes in empty. On false, error holds the
// reason.
bool EncodePng(SDL_Surface* picture, std::vector<unsigned char>& png, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    MemoryStream stream{&png};
    rw->size = MemorySize;
    rw->seek = MemorySeek;
    rw->read = MemoryRead;
    rw->write = MemoryWrite;
    rw->close = MemoryClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    // The last argument makes SDL_image close the stream, on failure too, so rw must not be
    // touched or freed after this call.
    if (IMG_SavePNG_RW(picture, rw, 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    if (png.empty()) {
        error = "the encoder wrote nothing";
        return false;
    }
    return true;
}

/// Writes the bytes over the file; empty on success, else what went wrong.
/// A partly written regular file is removed rather than left torn.
std::string WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    auto reason = [] { return errno != 0 ? std::string(std::strerror(errno)) : std::string("the write failed"); };
    // Cleared first so that a failure which sets no errno is not reported with the reason of some
    // earlier call.
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return reason();
    std::string error;
    // The flush pushes buffered bytes out now, so a full disk shows up here. It is skipped after a
    // short write, whose own reason is kept.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0) error = reason();
    // The file is closed whatever happened before, but a close error is recorded only if there is
    // no earlier one.
    if (std::fclose(f) != 0 && error.empty()) error = reason();
    if (!error.empty()) {
        std::error_code ec;
        // The check keeps a path that names a device or a pipe from being deleted after a failed
        // write.
        if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    }
    return error;
}

// The sort keys are copied out once per sprite, so comparisons need not go back through the
// renderer and its transform.
struct DrawItem {
    int order;
    float z;
    std::uint64_t id;
    SpriteRenderer* renderer;
};

}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* window) : _window(window) {
#ifdef __GLIBC__
    // Rasters are megabytes each and come and go with what is drawn. glibc
    // raises its mmap threshold after the first such block is freed, and
    // later ones then fragment the heap, which keeps their memory; a fixed
    // threshold keeps every raster in its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    // A window's cache exists from the start; the off-screen one waits until a picture is asked
    // for.
    if (_window) _windowTextures = std::make_unique<TextureCache>(_window);
}

std::unique_ptr<RenderSystem> RenderSystem::ForWindow(SDL_Renderer* renderer) {
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<RenderSystem>(new RenderSystem(renderer));
}

std::unique_ptr<RenderSystem> RenderSystem::Headless() {
    return std::unique_ptr<RenderSystem>(new RenderSystem(nullptr));
}

RenderSystem::~RenderSystem() {
    for (const Screenshot& s : _screenshots)
        Log::Warning("RenderSystem: the screenshot \"" + s.path + "\" of frame " + std::to_string(s.frame) +
                     " was never taken (the run ended before that frame)");
    // Textures go before their renderers.
    if (_window) rendererReleased.Raise(_window);
    // Both events are raised while the renderers and their caches still exist, so handlers can
    // still destroy textures on them. The window's renderer is not destroyed below, since it
    // belongs to the caller.
    if (_offscreen) rendererReleased.Raise(_offscreen);
    _windowTextures.reset();
    _offscreenTextures.reset();
    if (_offscreen) SDL_DestroyRenderer(_offscreen);
    if (_offscreenSurface) SDL_FreeSurface(_offscreenSurface);
}

void RenderSystem::ScheduleScreenshot(std::uint64_t frame, std::string path) {
    _screenshots.push_back({frame, std::move(path)});
}

RenderSystem::OverlayId RenderSystem::AddOverlay(int sortingOrder, OverlayDrawer draw) {
    OverlayId id = _nextOverlayId++;
    // Finds the first overlay with a greater order, so a new one lands behind its equals: adding 5
    // to 0, 5, 10 gives 0, 5, new 5, 10.
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), sortingOrder,
                               [](int order, const Overlay& o) { return order < o.sortingOrder; });
    _overlays.insert(at, Overlay{id, sortingOrder, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

SDL_Texture* RenderSystem::SpriteTexture(Sprite& sprite, float scale) {
    // The cache pointer is set only while Draw runs; outside it there is no renderer to make a
    // texture for.
    if (!_drawingTextures) return nullptr;
    return _drawingTextures->Get(sprite, sprite.LevelFor(scale));
}

std::size_t RenderSystem::cachedTextureCount() const {
    return (_windowTextures ? _windowTextures->size() : 0) + (_offscreenTextures ? _offscreenTextures->size() : 0);
}

std::size_t RenderSystem::cachedTextureBytes() const {
    return (_windowTextures ? _windowTextures->bytes() : 0) + (_offscreenTextures ? _offscreenTextures->bytes() : 0);
}

// Moves the follow cameras after the late updates, so they see this frame's final positions before
// Render draws.
void RenderSystem::AfterLateUpdate() { FollowCamera::ApplyAll(Time::deltaTime()); }

void RenderSystem::Render() {
    std::uint64_t frame = Time::frameCount();
    std::vector<std::string> due;
    for (auto it = _screenshots.begin(); it != _screenshots.end();) {
        if (it->frame == frame) {
            due.push_back(std::move(it->path));
            // Taken off the list before the attempt: a screenshot that fails is reported once and
            // not tried again in a later frame.
            it = _screenshots.erase(it);
        } else {
            ++it;
        }
    }

    if (isHeadless()) {
        if (due.empty()) return;
        if (!EnsureOffscreen()) {
            for (const std::string& path : due)
                ScreenshotFailed("cannot take the screenshot \"" + path + "\": no off-screen renderer");
            return;
        }
        Draw(_offscreen, *_offscreenTextures, _offscreenSurface->w, _offscreenSurface->h);
        SaveScreenshots(due, _offscreenSurface);
        return;
    }

    int w = 0, h = 0;
    // A failed query or an empty output falls back to the screen size, which makes the scale in
    // Draw 1.
    if (SDL_GetRendererOutputSize(_window, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = Application::screenWidth();
        h = Application::screenHeight();
    }
    Draw(_window, *_windowTextures, w, h);
    if (!due.empty()) {
        // Draw leaves its screen-to-output scale on the renderer. Reading is done in plain output
        // pixels to match the w by h surface, and the next Draw sets the scale again.
        SDL_RenderSetScale(_window, 1.0f, 1.0f);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) {
            for (const std::string& path : due)
                ScreenshotFailed("cannot take the screenshot \"" + path + "\": no surface: " + SDL_GetError());
        } else if (SDL_RenderReadPixels(_window, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch) !=
                   0) {
            for (const std::string& path : due)
                ScreenshotFailed("cannot take the screenshot \"" + path +
                                 "\": cannot read the window's pixels: " + SDL_GetError());
        } else {
            SaveScreenshots(due, picture);
        }
        if (picture) SDL_FreeSurface(picture);
    }
    // Comes after the pixels are read, because the back buffer's contents are undefined once
    // presented.
    SDL_RenderPresent(_window);
}

void RenderSystem::SaveScreenshots(const std::vector<std::string>& paths, SDL_Surface* picture) {
    // Encoded in memory and written with every result checked: SDL_image
    // does not look at the result of closing the file, so a full disk
    // would pass for a written screenshot.
    std::vector<unsigned char> png;
    std::string encodeError;
    // One encoding serves all paths of the frame, so a failure here fails each of them, while a
    // write failure below affects only its own path.
    if (!EncodePng(picture, png, encodeError)) {
        for (const std::string& path : paths)
            ScreenshotFailed("cannot encode the screenshot \"" + path + "\": " + encodeError);
        return;
    }
    for (const std::string& path : paths) {
        if (std::string error = WriteWholeFile(path, png); !error.empty())
            ScreenshotFailed("cannot write the screenshot \"" + path + "\": " + error);
        else
            Log::Debug("RenderSystem: wrote the screenshot \"" + path + "\" (frame " +
                       std::to_string(Time::frameCount()) + ")");
    }
}

void RenderSystem::ScreenshotFailed(const std::string& error) {
    Log::Error("RenderSystem: " + error);
    _screenshotErrors.push_back(error);
}

bool RenderSystem::EnsureOffscreen() {
    int w = Application::screenWidth(), h = Application::screenHeight();
    // Kept between calls while the screen size is unchanged, along with the textures already made
    // on it.
    if (_offscreenSurface && _offscreenSurface->w == w && _offscreenSurface->h == h) return true;
    // Teardown runs from users to owners: overlays drop their textures, then the cache goes, then
    // the renderer, and last the surface it draws into.
    if (_offscreen) rendererReleased.Raise(_offscreen);
    _offscreenTextures.reset();
    if (_offscreen) SDL_DestroyRenderer(_offscreen);
    if (_offscreenSurface) SDL_FreeSurface(_offscreenSurface);
    // Must be null before the attempt, as the test below relies on it to notice that either
    // creation failed.
    _offscreen = nullptr;
    _offscreenSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the surface, so the finished picture can be saved
    // or copied without reading pixels back.
    if (_offscreenSurface) _offscreen = SDL_CreateSoftwareRenderer(_offscreenSurface);
    if (!_offscreen) {
        Log::Error(std::string("RenderSystem: cannot make the off-screen renderer: ") + SDL_GetError());
        if (_offscreenSurface) SDL_FreeSurface(_offscreenSurface);
        // A failure leaves surface, renderer and cache all null, so the next call starts afresh.
        _offscreenSurface = nullptr;
        return false;
    }
    _offscreenTextures = std::make_unique<TextureCache>(_offscreen);
    return true;
}

SDL_Surface* RenderSystem::CaptureFrame() {
    if (!EnsureOffscreen()) return nullptr;
    Draw(_offscreen, *_offscreenTextures, _offscreenSurface->w, _offscreenSurface->h);
    // The caller gets its own copy, because the off-screen surface is drawn over by the next
    // picture and freed when the screen size changes.
    SDL_Surface* copy = SDL_DuplicateSurface(_offscreenSurface);
    if (!copy) Log::Error(std::string("RenderSystem: cannot copy the frame: ") + SDL_GetError());
    return copy;
}

void RenderSystem::Draw(SDL_Renderer* renderer, TextureCache& textures, int outputWidth, int outputHeight) {
    _drawing = renderer;
    _drawingTextures = &textures;
    // Rasters and textures not drawn for a while go before this frame's are made.
    std::uint64_t frame = Time::frameCount();
    Sprite::BeginFrame(frame);
    // Both caches age whichever one is drawn into, since a system with a window also draws
    // off-screen for CaptureFrame.
    if (_windowTextures) _windowTextures->BeginFrame(frame);
    if (_offscreenTextures) _offscreenTextures->BeginFrame(frame);
    textures.SetRasterLimit(TextureCache::RasterLimitFor(outputWidth, outputHeight));
    auto screenW = static_cast<float>(Application::screenWidth());
    auto screenH = static_cast<float>(Application::screenHeight());
    // A 1600-pixel output for an 800-pixel screen gives a scale of 2, and drawing code goes on
    // using screen pixels.
    float sx = static_cast<float>(outputWidth) / screenW, sy = static_cast<float>(outputHeight) / screenH;
    // The larger axis decides raster detail, so sprites are not rasterised too coarsely when the
    // two scales differ.
    _outputScale = std::max(sx, sy);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetScale(renderer, sx, sy);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

    Camera* camera = Camera::main();
    SDL_Color bg = ToSdl(camera ? camera->backgroundColor() : Color::black());
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // Reset before the camera test, so a frame without a main camera reports zero sprites.
    _spritesDrawn = 0;
    if (camera) DrawSprites(*camera, renderer, textures);

    // Lifts the clip that DrawSprites may have set for a partial camera view; overlays cover the
    // whole screen.
    SDL_RenderSetClipRect(renderer, nullptr);
    // Index loop over a copy of the ids: a drawer may add or remove overlays.
    std::vector<OverlayId> ids;
    ids.reserve(_overlays.size());
    for (const Overlay& o : _overlays) ids.push_back(o.id);
    for (OverlayId id : ids) {
        auto it = std::find_if(_overlays.begin(), _overlays.end(), [id](const Overlay& o) { return o.id == id; });
        // An overlay removed by an earlier drawer in this frame is skipped here, and one added
        // meanwhile waits for the next drawing.
        if (it == _overlays.end() || !it->draw) continue;
        OverlayDrawer draw = it->draw;  // survives its own removal
        // Catching per overlay lets the others still draw and makes sure the current-drawing
        // pointers below are cleared.
        try {
            draw(renderer);
        } catch (...) {
            detail::LogHandlerException("render overlay");
        }
    }
    _drawing = nullptr;
    _drawingTextures = nullptr;
}

void RenderSystem::DrawSprites(const Camera& camera, SDL_Renderer* renderer, TextureCache& textures) {
    auto screenW = static_cast<float>(Application::screenWidth());
    auto screenH = static_cast<float>(Application::screenHeight());

    std::vector<DrawItem> items;
    for (SpriteRenderer* r : SpriteRenderer::enabledRenderers()) {
        if (!r->isVisible() || !camera.DrawsLayer(r->sceneObject().layer())) continue;
        items.push_back({r->sortingOrder(), r->transform().position().z, r->instanceId(), r});
    }
    // Within one sorting order, greater z is drawn first and so lies behind. The unique id settles
    // ties, which keeps equal sprites from swapping places between frames, as std::sort is not
    // stable.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.id < b.id;
    });

    ScreenRect view = camera.pixelRect();
    bool fullView = view.x <= 0 && view.y <= 0 && view.x + view.width >= screenW && view.y + view.height >= screenH;
    if (!fullView) {
        // The view is measured from the bottom, SDL's rectangle from the top: on a 600-high
        // screen, a view at y 100 with height 200 has its top edge at 600 - 100 - 200 = 300.
        SDL_Rect clip{static_cast<int>(std::floor(view.x)),
                      static_cast<int>(std::floor(screenH - view.y - view.height)),
                      static_cast<int>(std::ceil(view.width)), static_cast<int>(std::ceil(view.height))};
        SDL_RenderSetClipRect(renderer, &clip);
    }
    // Visible bounds for culling, with y still upwards: the part of the camera's view that lies on
    // the screen.
    float left = std::max(view.x, 0.0f), right = std::min(view.x + view.width, screenW);
    float bottom = std::max(view.y, 0.0f), top = std::min(view.y + view.height, screenH);

    // Image corners in WorldCorners order, with their texture coordinates
    // (v runs down the image).
    static constexpr float U[4] = {0, 0, 1, 1};
    // Read with U, the corners run bottom left, top left, top right, bottom right: corner 0 takes
    // (0, 1), the image's lower left.
    static constexpr float V[4] = {1, 0, 0, 1};
    for (const DrawItem& item : items) {
        SpriteRenderer& r = *item.renderer;
        Sprite& sprite = *r.sprite();
        std::array<Vector3, 4> world = r.WorldCorners();
        Vector2 screen[4];
        constexpr float INF = std::numeric_limits<float>::infinity();
        float minX = INF, maxX = -INF, minY = INF, maxY = -INF;
        for (int i = 0; i < 4; ++i) {
            Vector3 s = camera.WorldToScreenPoint(world[i]);
            screen[i] = {s.x, s.y};
            minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
        }
        // Compares the bounding box, so a rotated sprite may pass although its own area misses the
        // view. Culled sprites are neither rasterised nor counted.
        if (maxX < left || minX > right || maxY < bottom || minY > top) continue;
        // A box stretching to infinity can overlap the view and pass the test above; it is dropped
        // before its size is used to choose a raster.
        if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) continue;

        // Raster detail: output pixels per natural image pixel along each edge.
        float across = Vector2::Distance(screen[0], screen[3]) / std::max(sprite.width(), 1e-6f);
        // Corners 0 and 1 span the left edge, 0 and 3 the bottom one. The small floor avoids
        // dividing by a zero image size.
        float up = Vector2::Distance(screen[0], screen[1]) / std::max(sprite.height(), 1e-6f);
        // An image 100 wide shown across 150 screen pixels gives 1.5; at an output scale of 2 that
        // is 3, for which a vector sprite picks level 2, four times its natural size.
        int level = sprite.LevelFor(std::max(across, up) * _outputScale);
        SDL_Color tint = ToSdl(r.color());
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].position = {screen[i].x, screenH - screen[i].y};
            vertices[i].color = tint;
            vertices[i].tex_coord = {U[i], V[i]};
        }
        // A sprite is drawn from its texture, or on the software renderer
        // when cut and magnified from its pixels alone (RenderSpriteClipped);
        // never both, so a frame holds one copy of each raster.
        int maxSide = textures.rasterLimit();
        // The size is worked out without decoding, so the choice between texture and pixels is
        // made before either is created.
        auto [rasterW, rasterH] = sprite.RasterSize(level, maxSide);
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        if (textures.isSoftware() && SpriteDrawnAsRuns(renderer, rasterW, rasterH, vertices)) {
            pixels = sprite.Pixels(level, maxSide);
            if (!pixels) continue;
        } else {
            texture = textures.Get(sprite, level);
            if (!texture) continue;
        }
        // Exactly one of texture and pixels is non-null here. Only a draw that returns 0 is
        // counted.
        if (RenderSpriteClipped(renderer, texture, pixels, vertices) == 0) ++_spritesDrawn;
    }
}

}  // namespace engine
