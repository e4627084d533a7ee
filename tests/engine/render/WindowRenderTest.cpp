// The window backend on SDL's dummy video driver: no display is needed,
// and its software renderer reads pixels back.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/TempDir.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::RenderData;
using engine::testing::TempDir;

namespace {

TEST(WindowRenderTest, DrawsEveryFrameAndScreenshotsReadTheWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 120, 60, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    TempDir dir;
    {
        Application::SetScreenSize(120, 60);
        Runtime runtime;
        RenderSystem* render = runtime.AddSystem(RenderSystem::ForWindow(sdl));
        EXPECT_FALSE(render->isHeadless());
        SceneObject& c = runtime.CreateObject("Camera");
        c.transform().SetPosition({0, 0, -10});
        Camera* camera = c.AddComponent<Camera>();
        camera->SetOrthographicSize(1);
        camera->SetBackgroundColor({0, 1, 0, 1});
        SceneObject& s = runtime.CreateObject("Sprite");
        s.transform().SetPosition({1, 0, 0});
        s.AddComponent<SpriteRenderer>()->SetSprite(Sprite::Load(RenderData("white.svg")));

        runtime.Frame(0.1f);
        EXPECT_EQ(render->spritesDrawn(), 1);
        render->ScheduleScreenshot(2, dir / "window.png");
        runtime.Frame(0.1f);
        SDL_Surface* png = IMG_Load((dir / "window.png").c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->w, 120);
        EXPECT_EQ(png->h, 60);
        // 30 pixels per unit: the sprite's centre is 30 pixels right of the middle.
        EXPECT_TRUE(Near(PixelAt(png, 90, 30), {255, 255, 255, 255}));
        EXPECT_TRUE(Near(PixelAt(png, 30, 30), {0, 255, 0, 255}));
        SDL_FreeSurface(png);
    }
    // The system is gone (and its textures with it) before the renderer.
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Application::Reset();
    Sprite::ClearCache();
}

}  // namespace
