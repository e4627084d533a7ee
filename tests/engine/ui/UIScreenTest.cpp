/*
 * Renders the test screen without a window, saves it as a PNG and compares a few pixels with the
 * colours expected there. Building the screen also yields the points to sample, so the test needs
 * no layout numbers of its own.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/UITestScreen.hpp"
#include "engine/ui/UITestSupport.hpp"

namespace engine::testing {
namespace {

class UIScreenTest : public UITest {
protected:
    // The sprite cache is static and outlives the fixture, so it is emptied here, before the base
    // class is torn down.
    ~UIScreenTest() override { Sprite::ClearCache(); }
};

// HAULSTEAD_UI_SCREENSHOT=/tmp/ui_screen.png keeps the picture to look at.
TEST_F(UIScreenTest, TheTestScreenRendersHeadless) {
    // Set before the screen is built, because the sample points are computed for the current size.
    Application::SetScreenSize(1280, 720);
    RenderSystem* render = runtime.AddSystem(RenderSystem::Headless());
    TestScreen screen = BuildTestScreen(runtime);
    const char* wanted = std::getenv("HAULSTEAD_UI_SCREENSHOT");
    // An empty variable counts as unset.
    std::string path = wanted && *wanted ? wanted : ::testing::TempDir() + "haulstead_ui_screen.png";
    // A picture left by an earlier run would satisfy the existence check below.
    std::filesystem::remove(path);
    render->ScheduleScreenshot(2, path);
    Frame();
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // RGBA32 puts the bytes in the order R, G, B, A on every platform, which the pixel reader
    // relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1280);
    auto pixel = [&](Vector2 p) {
        // Screen y grows upwards while image rows run downwards, so y = 0 is row 719 of 720. Rows
        // are pitch bytes apart, which may be more than four times the width.
        int x = static_cast<int>(p.x), y = s->h - 1 - static_cast<int>(p.y);
        const auto* q = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    auto top = pixel(screen.gradientTop), bottom = pixel(screen.gradientBottom);
    EXPECT_GT(top[0], bottom[0] + 100);  // pale at the top, deep blue at the bottom
    auto on = pixel(screen.toggleOnBackground), off = pixel(screen.toggleOffBackground);
    EXPECT_GT(on[1], on[0] + 60);              // green track
    EXPECT_LT(std::abs(off[0] - off[1]), 20);  // grey track
    auto button = pixel(screen.buttonCentre);
    EXPECT_GT(button[0], 200);
    SDL_FreeSurface(s);
    if (!(wanted && *wanted)) std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::testing
