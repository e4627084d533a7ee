#pragma once
// Shared pieces of the rendering tests: a headless runtime with a small
// screen and a main camera, and pixel reads in screen coordinates.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine::testing {

inline std::string RenderData(const std::string& name) { return std::string(HAULSTEAD_TEST_DATA) + "/render/" + name; }

struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& o, const Rgba& c) {
        return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

/// The plain colours the render tests draw with.
namespace colours {
constexpr Rgba BLACK{0, 0, 0, 255};
constexpr Rgba RED{255, 0, 0, 255};
constexpr Rgba GREEN{0, 255, 0, 255};
constexpr Rgba BLUE{0, 0, 255, 255};
constexpr Rgba YELLOW{255, 255, 0, 255};
}  // namespace colours

/// The pixel at screen position (x, y), y counted up from the bottom row.
inline Rgba PixelAt(SDL_Surface* surface, int x, int yUp) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return {-1, -1, -1, -1};
    int y = s->h - 1 - yUp;
    Rgba out{-1, -1, -1, -1};
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        out = {p[0], p[1], p[2], p[3]};
    }
    SDL_FreeSurface(s);
    return out;
}

/// Channels within a small tolerance (rasterising and blending round).
inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
    auto close = [&](int a, int b) { return a >= b - tolerance && a <= b + tolerance; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a))
        return ::testing::AssertionSuccess();
    std::ostringstream m;
    m << "got " << got << ", want " << want;
    return ::testing::AssertionFailure() << m.str();
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A 200 x 100 screen; the main camera at the origin shows 4 x 2 world
/// units (50 pixels per unit) on a black background.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        Application::SetScreenSize(200, 100);
        render = runtime.AddSystem(RenderSystem::Headless());
        SceneObject& o = runtime.CreateObject("Camera");
        o.transform().SetPosition({0, 0, -10});
        camera = o.AddComponent<Camera>();
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor(Color::black());
    }
    ~RenderFixture() override {
        Application::Reset();
        Sprite::ClearCache();
    }

    SpriteRenderer* AddSprite(const std::string& name, const std::string& file, Vector3 position = {}) {
        SceneObject& o = runtime.CreateObject(name);
        o.transform().SetPosition(position);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Load(RenderData(file)));
        return r;
    }
    SurfacePtr Capture() { return SurfacePtr(render->CaptureFrame(), &SDL_FreeSurface); }

    Runtime runtime;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

}  // namespace engine::testing
