// The vehicle's art drawn where its physics is: an assembled vehicle with
// an extended cylinder and a turned servo, rendered headless and checked at
// a few pixels. Set HAULSTEAD_VEHICLE_PNG to keep the picture:
//   HAULSTEAD_VEHICLE_PNG=/tmp/vehicle.png game_tests --gtest_filter='VehicleArt*'

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "tests/engine/io/TempDir.hpp"
#include "tests/engine/render/RenderTestSupport.hpp"
#include "tests/game/Vehicles/RealVehicle.hpp"

namespace Tavelic::Haulstead::Vehicles {
namespace {

using namespace Testing;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::Rgba;

class VehicleArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetScreenSize(960, 540);
        UseGameTemplates();
    }
    void TearDown() override {
        StopUsingGameTemplates();
        engine::Application::Reset();
        engine::Sprite::ClearCache();
    }
    engine::Runtime runtime;
};

TEST_F(VehicleArtTest, SpritesSitOnTheirParts) {
    engine::RenderSystem* render = runtime.AddSystem(engine::RenderSystem::Headless());
    engine::SceneObject& c = runtime.CreateObject("Camera");
    c.transform().SetPosition({0, 1.2f, -10});
    engine::Camera* camera = c.AddComponent<engine::Camera>();
    camera->SetOrthographicSize(3);  // 60 pixels per metre
    camera->SetBackgroundColor({0.86f, 0.91f, 0.95f, 1});
    MakeGround(runtime, {{-40, 0}, {40, 0}});

    // The starter with a cylinder on the Base's top carrying a servo and an
    // arm, so the moving parts show.
    VehicleController* v = StartInLevel(runtime,
                                        "blocks=0_1,1_4,2_2,3_4,4_2,5_12,6_11,7_4;wheels=0_1,1_2;"
                                        "block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1,0_2_5_0,5_1_6_0,6_1_7_0;"
                                        "wheel_joints=2_0_0,4_0_1;",
                                        {0, STARTER_CLEARANCE + 0.15f});
    for (int i = 0; i < 20; ++i) runtime.Frame(1.0f / 60);
    auto* cylinder = dynamic_cast<Core::Vehicles::HydraulicCylinder*>(BlockWithId(v, 5));
    ASSERT_NE(cylinder, nullptr);
    v->Apply(1);
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 60);
    v->Apply(0);
    v->SelectNextDynamicBlock(false);
    v->Apply(1);
    for (int i = 0; i < 40; ++i) runtime.Frame(1.0f / 60);
    v->Apply(0);

    const char* keep = std::getenv("HAULSTEAD_VEHICLE_PNG");
    engine::testing::TempDir dir;
    const std::string path = keep && *keep ? std::string(keep) : dir / "vehicle.png";
    render->ScheduleScreenshot(engine::Time::frameCount() + 1, path);
    runtime.Frame(1.0f / 60);
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    auto at = [&](engine::Vector3 world) {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return PixelAt(png, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const engine::Transform& base = v->baseBlock()->transform();
    // The Base's orange body, off its window and its line.
    EXPECT_TRUE(Near(at(base.TransformPoint({-0.3f, -0.35f, 0})), {0xF2, 0xA9, 0x3B, 255}, 6));
    // Each wheel's orange hub at its body's centre, its dark tyre at the rim.
    for (const auto& wheel : v->wheels()) {
        const engine::Vector3 centre = wheel->transform().position();
        EXPECT_TRUE(Near(at(centre), {0xF2, 0xA9, 0x3B, 255}, 6)) << wheel->sceneObject().name();
        const float rim = wheel->wheelType() == Static::WheelType::Small ? 0.25f : 0.38f;
        EXPECT_TRUE(Near(at(centre + engine::Vector3(0, -rim, 0)), {0x30, 0x38, 0x43, 255}, 6))
            << wheel->sceneObject().name();
    }
    // The piston's rod shows between the barrel and the block it pushes.
    const float out = cylinder->part()->localPosition().x;
    ASSERT_GT(out, 0.3f);
    EXPECT_TRUE(Near(at(cylinder->transform().TransformPoint({1.0f + out / 2, 0, 0})), {0xC8, 0xD0, 0xD8, 255}, 6));
    SDL_FreeSurface(png);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Vehicles
