// A small scene of every kind of sprite drawing, rendered headless and
// checked at a few pixels. Set HAULSTEAD_RENDER_DEMO_PNG to keep the picture:
//   HAULSTEAD_RENDER_DEMO_PNG=/tmp/demo.png engine_tests --gtest_filter='DemoScene*'

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/TempDir.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::RenderData;
using engine::testing::Rgba;
using engine::testing::TempDir;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override { Application::SetScreenSize(480, 320); }
    void TearDown() override {
        Application::Reset();
        Sprite::ClearCache();
    }

    SpriteRenderer* Add(const char* file, Vector3 position, float angle = 0, Vector3 scale = {1, 1, 1},
                        Color tint = Color::white(), int order = 0) {
        SceneObject& o = runtime.CreateObject(file);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles({0, 0, angle});
        o.transform().SetLocalScale(scale);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Load(RenderData(file)));
        r->SetColor(tint);
        r->SetSortingOrder(order);
        return r;
    }

    Runtime runtime;
};

TEST_F(DemoSceneTest, RendersTheDemoScene) {
    RenderSystem* render = runtime.AddSystem(RenderSystem::Headless());
    SceneObject& c = runtime.CreateObject("Camera");
    c.transform().SetPosition({0, 0, -10});
    Camera* camera = c.AddComponent<Camera>();
    camera->SetOrthographicSize(4);  // 12 x 8 units, 40 pixels per unit
    camera->SetBackgroundColor({0.55f, 0.75f, 0.95f, 1});

    Add("rounded_box.svg", {0, -3, 0}, 0, {5, 1, 1});  // the ground, 10 x 1 units
    Add("circle.svg", {-4, 0, 0}, 0, {1.5f, 1.5f, 1}, {1, 0.3f, 0.3f, 1}, 1);
    Add("quadrants.svg", {-1, 1, 0}, 0, {2, 2, 1});                         // as authored
    Add("quadrants.svg", {2, 1, 0}, 0, {-2, 2, 1});                         // mirrored by scale
    Add("white.svg", {0, 2, 0}, 0, {0.6f, 0.6f, 1}, {0, 0, 1, 0.8f}, 2);    // over the first one's corner
    Add("arrow.svg", {-5, 3, 0}, 45);                                       // tail at the object, pointing up-right
    Add("arrow.svg", {5, 3, 0}, 0)->SetFlipX(true);                         // pointing left
    Add("corner_pivot.svg", {3, -2.5f, 0}, 0, {1, 1, 1}, {1, 1, 1, 1}, 1);  // grows up-right from the corner

    const char* keep = std::getenv("HAULSTEAD_RENDER_DEMO_PNG");
    TempDir dir;
    std::string path = keep && *keep ? std::string(keep) : dir / "demo.png";
    render->ScheduleScreenshot(1, path);
    runtime.Frame(1.0f / 60);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);

    auto at = [&](float x, float y) {  // world point to pixel
        Vector3 s = camera->WorldToScreenPoint({x, y, 0});
        return PixelAt(png, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    // Authored quadrants: red top-left, yellow bottom-right.
    EXPECT_TRUE(Near(at(-1.5f, 1.5f), red));
    EXPECT_TRUE(Near(at(-0.5f, 0.5f), yellow));
    EXPECT_TRUE(Near(at(-1.5f, 0.5f), blue));
    // The mirrored copy: red top-right, blue bottom-right.
    EXPECT_TRUE(Near(at(2.5f, 1.5f), red));
    EXPECT_TRUE(Near(at(2.5f, 0.5f), blue));
    // The translucent blue square over the green quadrant.
    EXPECT_TRUE(Near(at(-0.15f, 1.85f), {0, 51, 204, 255}, 4));
    // The arrow turned 45 degrees: along its axis from the tail, and not below it.
    EXPECT_TRUE(Near(at(-5 + 0.3f, 3 + 0.3f), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(at(-5 + 0.3f, 3 - 0.3f), {140, 191, 242, 255}));
    // The flipped arrow extends to the left of its tail.
    EXPECT_TRUE(Near(at(5 - 0.3f, 3), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(at(5 + 0.3f, 3), {140, 191, 242, 255}));
    // The corner-pivot rectangle starts at its object and goes up and right.
    EXPECT_TRUE(Near(at(3.2f, -2.3f), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(at(2.8f, -2.3f), {140, 191, 242, 255}));
    // The ground's fill.
    EXPECT_TRUE(Near(at(-2, -3), {200, 200, 200, 255}));
    EXPECT_EQ(render->spritesDrawn(), 8);
    SDL_FreeSurface(png);
}

}  // namespace
