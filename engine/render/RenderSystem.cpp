#include "engine/render/RenderSystem.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/GeometryClip.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

struct DrawItem {
    int order;
    float z;
    std::uint64_t id;
    SpriteRenderer* renderer;
};

}  // namespace

RenderSystem::RenderSystem(SDL_Renderer* window) : _window(window) {
    if (_window) _windowTextures = std::make_unique<TextureCache>(_window);
}

std::unique_ptr<RenderSystem> RenderSystem::ForWindow(SDL_Renderer* renderer) {
    return std::unique_ptr<RenderSystem>(new RenderSystem(renderer));
}

std::unique_ptr<RenderSystem> RenderSystem::Headless() { return std::unique_ptr<RenderSystem>(new RenderSystem(nullptr)); }

RenderSystem::~RenderSystem() {
    for (const Screenshot& s : _screenshots)
        Log::Warning("RenderSystem: the screenshot \"" + s.path + "\" of frame " + std::to_string(s.frame) +
                     " was never taken (the run ended before that frame)");
    // Textures go before their renderers.
    if (_window) rendererReleased.Raise(_window);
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
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), sortingOrder,
                               [](int order, const Overlay& o) { return order < o.sortingOrder; });
    _overlays.insert(at, Overlay{id, sortingOrder, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

SDL_Texture* RenderSystem::SpriteTexture(Sprite& sprite, float scale) {
    if (!_drawingTextures) return nullptr;
    return _drawingTextures->Get(sprite, sprite.LevelFor(scale));
}

void RenderSystem::AfterLateUpdate() { FollowCamera::ApplyAll(Time::deltaTime()); }

void RenderSystem::Render() {
    std::uint64_t frame = Time::frameCount();
    std::vector<std::string> due;
    for (auto it = _screenshots.begin(); it != _screenshots.end();) {
        if (it->frame == frame) {
            due.push_back(std::move(it->path));
            it = _screenshots.erase(it);
        } else {
            ++it;
        }
    }

    if (isHeadless()) {
        if (due.empty()) return;
        if (!EnsureOffscreen()) return;
        Draw(_offscreen, *_offscreenTextures, _offscreenSurface->w, _offscreenSurface->h);
        SaveScreenshots(due, _offscreenSurface);
        return;
    }

    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_window, &w, &h) != 0 || w <= 0 || h <= 0) {
        w = Application::screenWidth();
        h = Application::screenHeight();
    }
    Draw(_window, *_windowTextures, w, h);
    if (!due.empty()) {
        SDL_RenderSetScale(_window, 1.0f, 1.0f);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) {
            Log::Error(std::string("RenderSystem: cannot make a screenshot surface: ") + SDL_GetError());
        } else if (SDL_RenderReadPixels(_window, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->pixels, picture->pitch) != 0) {
            Log::Error(std::string("RenderSystem: cannot read the window's pixels: ") + SDL_GetError());
        } else {
            SaveScreenshots(due, picture);
        }
        if (picture) SDL_FreeSurface(picture);
    }
    SDL_RenderPresent(_window);
}

void RenderSystem::SaveScreenshots(const std::vector<std::string>& paths, SDL_Surface* picture) {
    for (const std::string& path : paths) {
        if (IMG_SavePNG(picture, path.c_str()) != 0)
            Log::Error("RenderSystem: cannot write the screenshot \"" + path + "\": " + IMG_GetError());
        else
            Log::Debug("RenderSystem: wrote the screenshot \"" + path + "\" (frame " +
                       std::to_string(Time::frameCount()) + ")");
    }
}

bool RenderSystem::EnsureOffscreen() {
    int w = Application::screenWidth(), h = Application::screenHeight();
    if (_offscreenSurface && _offscreenSurface->w == w && _offscreenSurface->h == h) return true;
    if (_offscreen) rendererReleased.Raise(_offscreen);
    _offscreenTextures.reset();
    if (_offscreen) SDL_DestroyRenderer(_offscreen);
    if (_offscreenSurface) SDL_FreeSurface(_offscreenSurface);
    _offscreen = nullptr;
    _offscreenSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_offscreenSurface) _offscreen = SDL_CreateSoftwareRenderer(_offscreenSurface);
    if (!_offscreen) {
        Log::Error(std::string("RenderSystem: cannot make the off-screen renderer: ") + SDL_GetError());
        if (_offscreenSurface) SDL_FreeSurface(_offscreenSurface);
        _offscreenSurface = nullptr;
        return false;
    }
    _offscreenTextures = std::make_unique<TextureCache>(_offscreen);
    return true;
}

SDL_Surface* RenderSystem::CaptureFrame() {
    if (!EnsureOffscreen()) return nullptr;
    Draw(_offscreen, *_offscreenTextures, _offscreenSurface->w, _offscreenSurface->h);
    SDL_Surface* copy = SDL_DuplicateSurface(_offscreenSurface);
    if (!copy) Log::Error(std::string("RenderSystem: cannot copy the frame: ") + SDL_GetError());
    return copy;
}

void RenderSystem::Draw(SDL_Renderer* renderer, TextureCache& textures, int outputWidth, int outputHeight) {
    _drawing = renderer;
    _drawingTextures = &textures;
    auto screenW = static_cast<float>(Application::screenWidth());
    auto screenH = static_cast<float>(Application::screenHeight());
    float sx = static_cast<float>(outputWidth) / screenW, sy = static_cast<float>(outputHeight) / screenH;
    _outputScale = std::max(sx, sy);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetScale(renderer, sx, sy);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);

    Camera* camera = Camera::main();
    SDL_Color bg = ToSdl(camera ? camera->backgroundColor() : Color::black());
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    _spritesDrawn = 0;
    if (camera) DrawSprites(*camera, renderer, textures);

    SDL_RenderSetClipRect(renderer, nullptr);
    // Index loop over a copy of the ids: a drawer may add or remove overlays.
    std::vector<OverlayId> ids;
    ids.reserve(_overlays.size());
    for (const Overlay& o : _overlays) ids.push_back(o.id);
    for (OverlayId id : ids) {
        auto it = std::find_if(_overlays.begin(), _overlays.end(), [id](const Overlay& o) { return o.id == id; });
        if (it == _overlays.end() || !it->draw) continue;
        OverlayDrawer draw = it->draw;  // survives its own removal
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
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.id < b.id;
    });

    ScreenRect view = camera.pixelRect();
    bool fullView = view.x <= 0 && view.y <= 0 && view.x + view.width >= screenW && view.y + view.height >= screenH;
    if (!fullView) {
        SDL_Rect clip{static_cast<int>(std::floor(view.x)), static_cast<int>(std::floor(screenH - view.y - view.height)),
                      static_cast<int>(std::ceil(view.width)), static_cast<int>(std::ceil(view.height))};
        SDL_RenderSetClipRect(renderer, &clip);
    }
    float left = std::max(view.x, 0.0f), right = std::min(view.x + view.width, screenW);
    float bottom = std::max(view.y, 0.0f), top = std::min(view.y + view.height, screenH);

    // Image corners in WorldCorners order, with their texture coordinates
    // (v runs down the image).
    static constexpr float U[4] = {0, 0, 1, 1};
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
        if (maxX < left || minX > right || maxY < bottom || minY > top) continue;
        if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) continue;

        // Raster detail: output pixels per natural image pixel along each edge.
        float across = Vector2::Distance(screen[0], screen[3]) / std::max(sprite.width(), 1e-6f);
        float up = Vector2::Distance(screen[0], screen[1]) / std::max(sprite.height(), 1e-6f);
        int level = sprite.LevelFor(std::max(across, up) * _outputScale);
        SDL_Texture* texture = textures.Get(sprite, level);
        if (!texture) continue;

        SDL_Color tint = ToSdl(r.color());
        SDL_Vertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].position = {screen[i].x, screenH - screen[i].y};
            vertices[i].color = tint;
            vertices[i].tex_coord = {U[i], V[i]};
        }
        if (RenderSpriteClipped(renderer, texture, sprite.Pixels(level), vertices) == 0) ++_spritesDrawn;
    }
}

}  // namespace engine
