// Headless drives with the game's own templates: the tuned wheel, suspension
// and actuator values have to carry a real vehicle, not just pass the unit
// tests of the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SliderJoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "tests/game/Vehicles/RealVehicle.hpp"

namespace Tavelic::Haulstead::Vehicles {
namespace {

using namespace Testing;
using Core::Vehicles::HydraulicCylinder;
using Core::Vehicles::Servo;
using engine::KeyCode;
using engine::Vector2;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int THREE_SECONDS = 180;

class VehicleDrivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseGameTemplates();
        engine::Input::Reset();
    }
    void TearDown() override {
        engine::Input::Reset();
        StopUsingGameTemplates();
    }

    /// Holds the key for the frames (pressed in the first), then lets go.
    /// Calls watch after every frame.
    template <typename F>
    void Hold(KeyCode key, int frames, F&& watch) {
        engine::InputState& keys = engine::Input::mutableState();
        for (int i = 0; i < frames; ++i) {
            keys.BeginFrame();
            if (i == 0) keys.KeyDown(key);
            runtime.Frame(FRAME);
            watch();
        }
        keys.BeginFrame();
        keys.KeyUp(key);
        runtime.Frame(FRAME);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) runtime.Frame(FRAME);
    }

    engine::Runtime runtime;
};

struct DriveCase {
    const char* name;
    float slope;  // degrees; the ground is one straight line through the origin at this angle
    KeyCode key;
    float along;  // the least distance covered along the ground, signed (+ is uphill / right)
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class StarterDrive : public VehicleDrivingTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(StarterDrive, CoversTheDistanceAndStaysUpright) {
    const DriveCase& c = GetParam();
    const Vector2 dir{std::cos(c.slope * engine::DEG2RAD), std::sin(c.slope * engine::DEG2RAD)};
    const Vector2 normal{-dir.y, dir.x};
    MakeGround(runtime, {dir * -40.0f, dir * 40.0f});
    VehicleController* v = StartInLevel(runtime, STARTER, normal * STARTER_CLEARANCE, c.slope);
    Run(30);  // settle on the suspension

    BlockBase* base = v->baseBlock();
    const Vector2 start = base->transform().position().xy();
    float worstTilt = 0;
    Hold(c.key, THREE_SECONDS, [&] {
        worstTilt = std::max(worstTilt, std::abs(engine::NormalizeAngle180(WorldAngle(base->transform()) - c.slope)));
    });

    const Vector2 moved = base->transform().position().xy() - start;
    const float along = Vector2::Dot(moved, dir);
    if (c.along > 0) {
        EXPECT_GE(along, c.along) << c.name;
    } else {
        EXPECT_LE(along, c.along) << c.name;
    }
    // It stays on the ground and on its wheels.
    EXPECT_LT(std::abs(Vector2::Dot(moved, normal)), 0.3f) << c.name;
    EXPECT_LT(worstTilt, 30.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, StarterDrive,
    ::testing::Values(DriveCase{"FlatRight", 0, KeyCode::D, 5}, DriveCase{"FlatLeft", 0, KeyCode::A, -5},
                      DriveCase{"RampUp", 15, KeyCode::D, 5}, DriveCase{"RampDownLeft", 15, KeyCode::A, -5}),
    [](const ::testing::TestParamInfo<DriveCase>& param) { return std::string(param.param.name); });

TEST_F(VehicleDrivingTest, StarterCrossesGentleHills) {
    // Slopes of up to about 10 degrees, up and down.
    std::vector<Vector2> hills;
    for (int i = -20; i <= 60; ++i) {
        const float x = static_cast<float>(i) * 0.5f;
        hills.push_back({x, x > 1 ? 0.6f * (1 - std::cos((x - 1) * 0.6f)) : 0.0f});
    }
    MakeGround(runtime, hills);
    VehicleController* v = StartInLevel(runtime, STARTER, {-2, STARTER_CLEARANCE});
    Run(30);
    BlockBase* base = v->baseBlock();
    const float startX = base->transform().position().x;
    float worstTilt = 0;
    Hold(KeyCode::Right, THREE_SECONDS,
         [&] { worstTilt = std::max(worstTilt, std::abs(WorldAngle(base->transform()))); });
    EXPECT_GE(base->transform().position().x - startX, 5.0f);
    EXPECT_LT(worstTilt, 30.0f);
}

TEST_F(VehicleDrivingTest, ServoTurnsItsArmAndTheVehicleIsRigidAgainAfterRelease) {
    // The starter with a servo on the Base's top and a Connector as its arm.
    MakeGround(runtime, {{-40, 0}, {40, 0}});
    VehicleController* v =
        StartInLevel(runtime,
                     "blocks=0_1,1_4,2_2,3_4,4_2,5_11,6_4;wheels=0_1,1_1;"
                     "block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1,0_2_5_0,5_1_6_0;wheel_joints=2_0_0,4_0_1;",
                     {0, STARTER_CLEARANCE});
    Run(30);
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 5));
    BlockBase* arm = BlockWithId(v, 6);
    ASSERT_NE(servo, nullptr);
    ASSERT_EQ(v->selectedDynamicBlock(), servo);
    const float partStart = WorldAngle(*servo->part());
    const float armStart = WorldAngle(arm->transform());

    v->Apply(1);
    Run(60);
    const float partTurn = engine::NormalizeAngle180(WorldAngle(*servo->part()) - partStart);
    const float armTurn = engine::NormalizeAngle180(WorldAngle(arm->transform()) - armStart);
    EXPECT_GT(std::abs(partTurn), 30.0f);
    EXPECT_NEAR(partTurn, armTurn, 3.0f);  // the drawn part follows the arm

    v->Apply(0);
    ASSERT_EQ(v->blocksChunks().size(), 1u);
    EXPECT_EQ(v->blocksChunks()[0].parent(), v->baseBlock());
    EXPECT_EQ(v->blocksChunks()[0].blocks().size(), v->blocks().size() - 1);
    for (const auto& b : v->blocks())
        if (b.Get() != v->baseBlock()) {
            EXPECT_EQ(b->rigidbody(), nullptr) << b->sceneObject().name();
        }
    // Rigid: the arm no longer turns against the Base.
    const float held =
        engine::NormalizeAngle180(WorldAngle(arm->transform()) - WorldAngle(v->baseBlock()->transform()));
    Run(60);
    EXPECT_NEAR(engine::NormalizeAngle180(WorldAngle(arm->transform()) - WorldAngle(v->baseBlock()->transform())), held,
                0.5f);
}

TEST_F(VehicleDrivingTest, CylinderLiftsACargoToItsLimitAndStopsThere) {
    // The starter with a cylinder standing on the Base's top, a Hub on the
    // piston and a 3 kg cargo resting on the Hub.
    MakeGround(runtime, {{-40, 0}, {40, 0}});
    VehicleController* v =
        StartInLevel(runtime,
                     "blocks=0_1,1_4,2_2,3_4,4_2,5_12,6_2;wheels=0_1,1_1;"
                     "block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1,0_2_5_0,5_1_6_0;wheel_joints=2_0_0,4_0_1;",
                     {0, STARTER_CLEARANCE});
    auto* cylinder = dynamic_cast<HydraulicCylinder*>(BlockWithId(v, 5));
    BlockBase* top = BlockWithId(v, 6);
    ASSERT_NE(cylinder, nullptr);
    ASSERT_EQ(v->selectedDynamicBlock(), cylinder);

    engine::SceneObject& cargo = runtime.CreateObject("Cargo");
    cargo.transform().SetPosition({top->transform().position().x, top->transform().position().y + 0.5f, 0});
    auto* body = cargo.AddComponent<engine::Rigidbody>();
    body->SetMass(3);
    cargo.AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f});
    Run(30);
    const float cargoStart = cargo.transform().position().y;
    const float topStart = Vector2::Distance(top->transform().position().xy(), cylinder->transform().position().xy());

    v->Apply(1);
    Run(120);  // 1.5 m at 1 m/s, with time to spare
    engine::SliderJoint* slider = cylinder->sliderJoint();
    ASSERT_NE(slider, nullptr);
    const float reached = slider->jointTranslation();
    EXPECT_NEAR(reached, 1.5f, 0.03f);
    Run(60);  // held at the limit
    EXPECT_NEAR(slider->jointTranslation(), reached, 0.01f);
    EXPECT_NEAR(cylinder->part()->localPosition().x, slider->jointTranslation(), 1e-4f);
    EXPECT_NEAR(Vector2::Distance(top->transform().position().xy(), cylinder->transform().position().xy()) - topStart,
                1.5f, 0.05f);
    EXPECT_GT(cargo.transform().position().y - cargoStart, 1.3f);
    // The vehicle stood still while lifting.
    EXPECT_LT(std::abs(WorldAngle(v->baseBlock()->transform())), 10.0f);
}

TEST_F(VehicleDrivingTest, ActuatorsKeepTheShapeOthersReached) {
    // Base - cylinder - servo - arm. The moving point of each actuator rides
    // on its moving part, so when the other actuator splits the vehicle its
    // joints are made where the neighbour really is, not where it was built.
    MakeGround(runtime, {{-40, 0}, {40, 0}});
    VehicleController* v = StartInLevel(runtime,
                                        "blocks=0_1,1_4,2_2,3_4,4_2,5_12,6_11,7_4;wheels=0_1,1_1;"
                                        "block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1,0_2_5_0,5_1_6_0,6_1_7_0;"
                                        "wheel_joints=2_0_0,4_0_1;",
                                        {0, STARTER_CLEARANCE});
    auto* cylinder = dynamic_cast<HydraulicCylinder*>(BlockWithId(v, 5));
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 6));
    BlockBase* arm = BlockWithId(v, 7);
    ASSERT_NE(cylinder, nullptr);
    ASSERT_NE(servo, nullptr);
    Run(20);
    auto reach = [&] {
        return Vector2::Distance(servo->transform().position().xy(), cylinder->transform().position().xy());
    };
    auto armAngle = [&] {
        return engine::NormalizeAngle180(WorldAngle(arm->transform()) - WorldAngle(v->baseBlock()->transform()));
    };
    const float retracted = reach();

    ASSERT_EQ(v->selectedDynamicBlock(), cylinder);
    v->Apply(1);
    Run(30);
    v->Apply(0);
    const float extended = reach();
    ASSERT_GT(extended - retracted, 0.3f);

    v->SelectNextDynamicBlock(false);
    ASSERT_EQ(v->selectedDynamicBlock(), servo);
    const float armStart = armAngle();
    v->Apply(1);
    Run(45);
    EXPECT_NEAR(reach(), extended, 0.03f);  // the servo stays out on the piston
    v->Apply(0);
    const float turned = armAngle();
    ASSERT_GT(std::abs(engine::NormalizeAngle180(turned - armStart)), 20.0f);

    // Back to the cylinder: it pulls the servo in again, and the arm keeps
    // the angle the servo gave it.
    v->SelectNextDynamicBlock(false);
    ASSERT_EQ(v->selectedDynamicBlock(), cylinder);
    v->Apply(-1);
    Run(60);
    v->Apply(0);
    EXPECT_NEAR(reach(), retracted, 0.05f);
    EXPECT_NEAR(engine::NormalizeAngle180(armAngle() - turned), 0, 2.0f);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Vehicles
