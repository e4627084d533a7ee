/*
 * Drives a vehicle built from a compact text through the physics runtime and checks which bodies,
 * joints, motors and colliders result. The text is parsed, put on an instance of the test
 * template, jointed and made dynamic, and the tests then call Apply, press keys or step frames and
 * look at the engine components. The central rule is that an idle vehicle is one rigid chunk on
 * the Base's body, while driving an actuator splits it in two around that actuator, and Apply(0)
 * merges it again. Engine input and the asset root are shared static state, so the fixture
 * restores both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SliderJoint.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameComponents.hpp"
#include "tests/game/Core/Vehicles/VehicleTestParts.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {
namespace {

using namespace VehicleTree;
using namespace Testing;
using engine::KeyCode;
using engine::Rigidbody;

// Test templates: see tests/data/vehicles/make_test_templates.py.
class VehiclePhysicsTest : public ::testing::Test {
protected:
    // The component classes and the template folder have to be in place before Level loads a
    // template. Input is static and outlives a test, so a key left down by an earlier test would
    // otherwise drive the wheels here.
    void SetUp() override {
        Testing::UseTestTemplates();
        engine::Input::Reset();
    }
    // Runs before the runtime member is destroyed, so the vehicles of the test still exist while
    // the asset root is switched back.
    void TearDown() override {
        engine::Input::Reset();
        Testing::StopUsingTestTemplates();
    }

    /// Assembled and jointed as a level does it.
    VehicleController* Level(const std::string& text) {
        // In the text a block is id_type, with a minus before the type for a flipped one, and a
        // wheel is id_type. A block joint is block_point_block_point and a wheel joint is
        // block_mount_wheel. So 1_1_2_0 links point 1 of block 1 to point 0 of block 2.
        VehicleTreeData data;
        data.Deserialize(text);
        VehicleController* v =
            engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Test/Vehicle"));
        // The order matters: Initialize builds the parts from the data, CreateJoints connects
        // them, and the bodies turn dynamic last. Wheels stay kinematic until that final call, so
        // nothing falls or drifts apart while the joints are still being made.
        v->Initialize(data);
        v->CreateJoints();
        v->SetRigidbodyType(engine::RigidbodyType::Dynamic);
        return v;
    }
    // Looks blocks up by the id from the text rather than by position in the list, and skips empty
    // entries. An unknown id gives null, and a dynamic_cast of that is null too, so callers must
    // pass ids that their text contains.
    static BlockBase* BlockWithId(VehicleController* v, int id) {
        for (const auto& b : v->blocks())
            if (b && b->id() == id) return b.Get();
        return nullptr;
    }
    // Counts by the Joint base class, so welds, hinges and sliders are counted together. A servo
    // linked on both sides has 2 while split and 0 while rigid.
    static std::size_t JointsOn(const BlockBase* b) { return b->sceneObject().GetComponents<engine::Joint>().size(); }
    void Frame() { runtime.Frame(1.0f / 60.0f); }

    // Constructed with the fixture, so each test gets a fresh runtime and vehicles of one test
    // cannot meet those of another.
    engine::Runtime runtime;
};

// Base -p0- Servo -p1- Hub, a small wheel on the Hub.
constexpr const char* BASE_SERVO_HUB =
    "blocks=0_1,1_11,2_2;wheels=0_1;block_joints=0_0_1_0,1_1_2_0;wheel_joints=2_0_0;";

TEST_F(VehiclePhysicsTest, LevelStartMakesOneChunkOnTheBase) {
    VehicleController* v = Level(BASE_SERVO_HUB);
    BlockBase* base = v->baseBlock();
    BlockBase* servo = BlockWithId(v, 1);
    BlockBase* hub = BlockWithId(v, 2);

    ASSERT_NE(base->rigidbody(), nullptr);
    // Each part weighs 1 here, and the chunk's body carries the sum: the Base's own 1 plus 2 for
    // the Servo and the Hub, which have no body of their own.
    EXPECT_FLOAT_EQ(base->rigidbody()->mass(), 1 + 2);
    EXPECT_EQ(base->rigidbody()->interpolation(), engine::RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(servo->rigidbody(), nullptr);
    EXPECT_EQ(hub->rigidbody(), nullptr);
    ASSERT_EQ(v->blocksChunks().size(), 1u);
    EXPECT_EQ(v->blocksChunks()[0].parent(), base);
    ASSERT_EQ(v->blocksChunks()[0].blocks().size(), 2u);
    // The members are listed outward from the Base, and the Base itself is the chunk's parent, not
    // a member.
    EXPECT_EQ(v->blocksChunks()[0].blocks()[0].Get(), servo);
    EXPECT_EQ(v->blocksChunks()[0].blocks()[1].Get(), hub);
    EXPECT_TRUE(servo->isChunked());
    EXPECT_FALSE(base->isChunked());
    EXPECT_EQ(hub->transform().parent(), &base->transform());
    // The members' colliders are on the Base's body.
    EXPECT_EQ(hub->collider()->attachedRigidbody(), base->rigidbody());

    // The Hub has no body while rigid, so the wheel mounted on it must be joined to the body of
    // the chunk parent, the Base.
    engine::WheelJoint* joint = v->wheels()[0]->joint();
    EXPECT_TRUE(joint->enabled());
    EXPECT_EQ(joint->connectedBody().Get(), base->rigidbody());
    EXPECT_EQ(v->wheels()[0]->rigidbody()->bodyType(), engine::RigidbodyType::Dynamic);
}

TEST_F(VehiclePhysicsTest, ApplyingSplitsAroundTheServoAndZeroMakesItRigidAgain) {
    VehicleController* v = Level(BASE_SERVO_HUB);
    BlockBase* base = v->baseBlock();
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 1));
    BlockBase* hub = BlockWithId(v, 2);
    // The Servo is selected without any call to select it, which is why Apply below needs no
    // preparation.
    ASSERT_EQ(v->selectedDynamicBlock(), servo);

    v->Apply(1);
    EXPECT_TRUE(v->isSplit());
    // The Servo sits between the chunks and belongs to neither list. The Base keeps a chunk with
    // no members, and the Hub, the first block beyond the Servo, becomes the parent of the second.
    ASSERT_EQ(v->blocksChunks().size(), 2u);
    EXPECT_EQ(v->blocksChunks()[0].parent(), base);
    EXPECT_TRUE(v->blocksChunks()[0].blocks().empty());
    EXPECT_EQ(v->blocksChunks()[1].parent(), hub);
    ASSERT_NE(hub->rigidbody(), nullptr);
    ASSERT_NE(servo->rigidbody(), nullptr);
    EXPECT_TRUE(servo->isChunked());
    // The Servo now moves on a body of its own, so it hangs directly under the vehicle and no
    // longer under the Base, whose transform would drag it along.
    EXPECT_EQ(servo->transform().parent(), &v->transform());
    ASSERT_NE(servo->fixedJoint(), nullptr);
    ASSERT_NE(servo->hingeJoint(), nullptr);
    EXPECT_EQ(servo->fixedJoint()->connectedBody().Get(), base->rigidbody());
    EXPECT_EQ(servo->hingeJoint()->connectedBody().Get(), hub->rigidbody());
    EXPECT_TRUE(servo->isEnabled());
    EXPECT_EQ(servo->direction(), 1);
    // The wheel now hangs on the Hub's chunk.
    EXPECT_EQ(v->wheels()[0]->joint()->connectedBody().Get(), hub->rigidbody());

    // Merging must undo the whole split: the extra bodies and both joints go, the masses return to
    // the Base, and the wheel is joined to the Base's body again with its joint still enabled.
    v->Apply(0);
    EXPECT_FALSE(v->isSplit());
    EXPECT_EQ(servo->rigidbody(), nullptr);
    EXPECT_EQ(hub->rigidbody(), nullptr);
    EXPECT_EQ(JointsOn(servo), 0u);
    EXPECT_EQ(servo->hingeJoint(), nullptr);
    EXPECT_FALSE(servo->isEnabled());
    EXPECT_EQ(servo->direction(), 0);
    EXPECT_FLOAT_EQ(base->rigidbody()->mass(), 1 + 2);
    ASSERT_EQ(v->blocksChunks().size(), 1u);
    EXPECT_EQ(v->wheels()[0]->joint()->connectedBody().Get(), base->rigidbody());
    EXPECT_TRUE(v->wheels()[0]->joint()->enabled());
}

TEST_F(VehiclePhysicsTest, RepeatedSplitsKeepOneSetOfJointsAndTheSameMasses) {
    // A chain of Base, Hub, Servo, Hub, so that the Base's side of the split also has a member
    // whose mass has to be counted.
    VehicleController* v = Level("blocks=0_1,1_2,2_11,3_2;block_joints=0_0_1_0,1_1_2_0,2_1_3_0;");
    BlockBase* base = v->baseBlock();
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 2));
    ASSERT_EQ(v->selectedDynamicBlock(), servo);

    v->Apply(1);
    const float baseMass = base->rigidbody()->mass();
    EXPECT_FLOAT_EQ(baseMass, 1 + 1);  // the Base and the Hub on its side
    // Reversing and applying again must not stack up joints or add masses twice. The Servo still
    // has one weld and one hinge, the Base's side still weighs 2 and the far Hub 1.
    v->Apply(-1);
    v->Apply(1);
    EXPECT_EQ(JointsOn(servo), 2u);
    EXPECT_FLOAT_EQ(base->rigidbody()->mass(), baseMass);
    EXPECT_FLOAT_EQ(BlockWithId(v, 3)->rigidbody()->mass(), 1);
    EXPECT_EQ(v->blocksChunks().size(), 2u);
}

TEST_F(VehiclePhysicsTest, ApplyWithoutAnActuatorDoesNothing) {
    VehicleController* v = Level("blocks=0_1,1_2;block_joints=0_0_1_0;");
    // With no actuator there is nothing to split around, so the call has to leave the single chunk
    // as it was and give the Hub no body.
    v->Apply(1);
    EXPECT_FALSE(v->isSplit());
    ASSERT_EQ(v->blocksChunks().size(), 1u);
    EXPECT_EQ(BlockWithId(v, 1)->rigidbody(), nullptr);
}

TEST_F(VehiclePhysicsTest, FlippedChunkParentMirrorsWheelAnchors) {
    // A flipped Connector beyond the servo parents its own chunk; its mount 0
    // lies at (-0.25, -0.25) in its own frame, which shows as +0.25 in the
    // world above it.
    VehicleController* v = Level("blocks=0_1,1_11,2_-4;wheels=0_1;block_joints=0_0_1_0,1_1_2_0;wheel_joints=2_0_0;");
    v->Apply(1);
    BlockBase* connector = BlockWithId(v, 2);
    engine::WheelJoint* joint = v->wheels()[0]->joint();
    ASSERT_EQ(joint->connectedBody().Get(), connector->rigidbody());
    // The anchor is in the Connector's own frame, so x stays -0.25 although the flip draws it on
    // the other side. Using the world offset directly would give +0.25 and pull the wheel to the
    // wrong side.
    EXPECT_NEAR(joint->connectedAnchor().x, -0.25f, 1e-4f);
    EXPECT_NEAR(joint->connectedAnchor().y, -0.25f, 1e-4f);
    // The servo's hinge on it is mirrored the same way; its own weld anchor
    // is the servo's point 0 as it is.
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 1));
    EXPECT_NEAR(servo->hingeJoint()->connectedAnchor().x, -0.75f, 1e-4f);
    EXPECT_NEAR(servo->hingeJoint()->connectedAnchor().y, 0.0f, 1e-4f);
    EXPECT_NEAR(servo->fixedJoint()->anchor().x, -0.25f, 1e-4f);
}

TEST_F(VehiclePhysicsTest, WheelsWithoutMountOrChunkAreLeftAlone) {
    // Wheel 0 appears in no wheel joint, while wheel 1 sits on mount 0 of block 1. Joint creation
    // must pass over the first without a connected body and leave its joint disabled.
    VehicleController* v = Level("blocks=0_1,1_2;wheels=0_1,1_2;block_joints=0_0_1_0;wheel_joints=1_0_1;");
    WheelBase* loose = v->wheels()[0].Get();
    WheelBase* mounted = v->wheels()[1].Get();
    EXPECT_FALSE(loose->joint()->connectedBody());
    EXPECT_FALSE(loose->joint()->enabled());
    EXPECT_EQ(mounted->joint()->connectedBody().Get(), v->baseBlock()->rigidbody());
}

TEST_F(VehiclePhysicsTest, ActuatorsDriveTheirMotorsEveryFrame) {
    VehicleController* v = Level("blocks=0_1,1_12,2_2,3_11,4_2;block_joints=0_0_1_0,1_1_2_0,0_1_3_0,3_1_4_0;");
    auto* cylinder = dynamic_cast<HydraulicCylinder*>(BlockWithId(v, 1));
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 3));
    ASSERT_EQ(v->selectedDynamicBlock(), cylinder);

    v->Apply(1);
    ASSERT_NE(cylinder->sliderJoint(), nullptr);
    // The limits keep the stroke between 0 and 1.5, so the rod can neither retract past its rest
    // position nor leave the cylinder.
    EXPECT_TRUE(cylinder->sliderJoint()->useLimits());
    EXPECT_EQ(cylinder->sliderJoint()->limits().min, 0);
    EXPECT_EQ(cylinder->sliderJoint()->limits().max, 1.5f);
    // 30 frames are half a second. At a speed of 2 the rod covers at most about 1.0, still short
    // of the 1.5 limit, and the lower bound of 0.1 leaves room for the time it needs to get
    // moving.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(cylinder->sliderJoint()->motor().motorSpeed, 2);
    const float translation = cylinder->sliderJoint()->jointTranslation();
    EXPECT_GT(translation, 0.1f);
    EXPECT_LE(translation, 1.5f + 0.01f);
    // The drawn part is moved by the script to match the joint, so its local x must equal the
    // translation after the frame.
    EXPECT_FLOAT_EQ(cylinder->part()->localPosition().x, translation);

    // The Cylinder is made rigid before the selection moves on, so the Servo's split starts from a
    // single chunk.
    v->Apply(0);
    v->SelectNextDynamicBlock(false);
    ASSERT_EQ(v->selectedDynamicBlock(), servo);
    v->Apply(1);
    Frame();
    ASSERT_NE(servo->hingeJoint(), nullptr);
    // Direction 1 gives the hinge a negative speed, -90 degrees per second, and one frame is
    // enough to set it.
    EXPECT_FLOAT_EQ(servo->hingeJoint()->motor().motorSpeed, -90);
    for (int i = 0; i < 30; ++i) Frame();
    const float angle = servo->hingeJoint()->jointAngle();
    EXPECT_GT(std::abs(angle), 1.0f);
    // Euler angles and the joint angle may differ by a full turn. A part at 315 and a joint at -45
    // differ by 360, which normalizes to 0.
    EXPECT_NEAR(engine::NormalizeAngle180(servo->part()->localEulerAngles().z - angle), 0, 1e-3f);

    // Rigid again, the part keeps its angle and nothing drives it.
    v->Apply(0);
    const float kept = servo->part()->localEulerAngles().z;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(servo->part()->localEulerAngles().z, kept);
}

/// Direction of the transform's drawn x axis (mirroring included), degrees.
float DrawnAngle(const engine::Transform& t) {
    // TransformVector applies rotation and scale but not position. An axis drawn as (0, 1) gives
    // 90 degrees, and a mirrored one drawn as (-1, 0) gives 180.
    engine::Vector3 x = t.TransformVector(engine::Vector3::right());
    return std::atan2(x.y, x.x) * engine::RAD2DEG;
}

TEST_F(VehiclePhysicsTest, ServoPartTurnsWithTheHingedSideAlsoWhenFlipped) {
    // The same chain twice, the second time with the Servo flipped, where a part turned by the
    // plain joint angle would appear to turn the opposite way to the Hub.
    for (const char* text :
         {"blocks=0_1,1_11,2_2;block_joints=0_0_1_0,1_1_2_0;", "blocks=0_1,1_-11,2_2;block_joints=0_0_1_0,1_1_2_0;"}) {
        VehicleController* v = Level(text);
        auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 1));
        BlockBase* hub = BlockWithId(v, 2);
        // Both measured against the servo's own drawn axis.
        auto relative = [&](const engine::Transform& t) {
            return engine::NormalizeAngle180(DrawnAngle(t) - DrawnAngle(servo->transform()));
        };
        v->Apply(1);
        const float partStart = relative(*servo->part());
        const float hubStart = relative(hub->transform());
        for (int i = 0; i < 30; ++i) Frame();
        const float hubTurn = relative(hub->transform()) - hubStart;
        const float partTurn = relative(*servo->part()) - partStart;
        // Each turn is the difference of two normalized angles and can jump by a full turn: from
        // 179 to -179 is -358, which normalizes to 2. The turn must pass 5 degrees first, or the
        // comparison below would also hold for a Servo that never moved.
        ASSERT_GT(std::abs(engine::NormalizeAngle180(hubTurn)), 5.0f) << text;
        EXPECT_NEAR(engine::NormalizeAngle180(partTurn - hubTurn), 0, 0.5f) << text;
    }
}

TEST_F(VehiclePhysicsTest, ActuatorJointsFollowTheLinkedSides) {
    // A cylinder joined only at point 1 gets the slider alone; one joined at
    // point 0 only gets the weld, and its drive has nothing to move.
    VehicleController* onlyMoving = Level("blocks=0_1,1_12;block_joints=0_0_1_1;");
    auto* a = dynamic_cast<HydraulicCylinder*>(BlockWithId(onlyMoving, 1));
    onlyMoving->Apply(1);
    EXPECT_NE(a->sliderJoint(), nullptr);
    EXPECT_EQ(a->fixedJoint(), nullptr);

    VehicleController* onlyFixed = Level("blocks=0_1,1_12;block_joints=0_0_1_0;");
    auto* b = dynamic_cast<HydraulicCylinder*>(BlockWithId(onlyFixed, 1));
    onlyFixed->Apply(1);
    EXPECT_EQ(b->sliderJoint(), nullptr);
    EXPECT_NE(b->fixedJoint(), nullptr);
    EXPECT_TRUE(b->isEnabled());
    // Without a slider there is no translation to follow, so the part stays at its origin even
    // though the actuator is enabled.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(b->part()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(VehiclePhysicsTest, EnablingActuatorsSwapsTheirColliders) {
    VehicleController* v = Level("blocks=0_1,1_11,2_12;block_joints=0_0_1_0,0_1_2_0;");
    auto* servo = dynamic_cast<Servo*>(BlockWithId(v, 1));
    auto* cylinder = dynamic_cast<HydraulicCylinder*>(BlockWithId(v, 2));
    // Both Servo colliders sit on its own object, and the checks below rely on their order. The
    // Cylinder's collider is on the moving part's object instead.
    auto servoColliders = servo->sceneObject().GetComponents<engine::Collider>();
    ASSERT_EQ(servoColliders.size(), 2u);  // the box (polygon) and the circle
    servo->SetEnabled(false);
    EXPECT_FALSE(servoColliders[0]->enabled());
    EXPECT_TRUE(servoColliders[1]->enabled());
    auto* child = cylinder->part()->sceneObject().GetComponent<engine::Collider>();
    EXPECT_FALSE(child->enabled());
    cylinder->SetEnabled(false);
    EXPECT_TRUE(child->enabled());
}

TEST_F(VehiclePhysicsTest, KeyboardDrivesTheWheelsOnlyWhenAllowed) {
    VehicleController* v = Level(BASE_SERVO_HUB);
    engine::WheelJoint* joint = v->wheels()[0]->joint();
    engine::InputState& keys = engine::Input::mutableState();
    // A step is BeginFrame, then the key events, then the runtime frame, so the vehicle sees the
    // events within the same step. Keys stay down across steps until KeyUp.
    auto frame = [&](auto&& press) {
        keys.BeginFrame();
        press();
        Frame();
    };

    frame([&] { keys.KeyDown(KeyCode::D); });
    EXPECT_EQ(joint->motor().motorSpeed, 0);  // driving is still off

    v->SetCanManipulate(true);
    frame([&] { keys.KeyDown(KeyCode::S); });  // D still held: forward wins
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, 360);
    frame([&] { keys.KeyUp(KeyCode::D); });
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, -360);
    frame([] {});
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, -360);
    frame([&] { keys.KeyUp(KeyCode::S); });
    EXPECT_EQ(joint->motor().motorSpeed, 0);
    EXPECT_FLOAT_EQ(joint->motor().maxMotorTorque, 100);  // the template's torque is kept

    // Once stopped, a frame without keys sends nothing: a motor set by
    // someone else stays as it is.
    v->Move(0.5f);
    frame([] {});
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, 180);
    frame([&] { keys.KeyDown(KeyCode::Up); });
    EXPECT_FLOAT_EQ(joint->motor().motorSpeed, 360);
}

TEST_F(VehiclePhysicsTest, BodySwitchesReachEveryBlockBodyAndWheel) {
    VehicleController* v = Level(BASE_SERVO_HUB);
    v->SetRigidbodyType(engine::RigidbodyType::Kinematic);
    v->SetSimulationEnabled(false);
    // The vehicle is rigid, so the Base's body stands for the Servo and the Hub as well, and the
    // wheel has its own.
    EXPECT_EQ(v->baseBlock()->rigidbody()->bodyType(), engine::RigidbodyType::Kinematic);
    EXPECT_FALSE(v->baseBlock()->rigidbody()->simulated());
    EXPECT_EQ(v->wheels()[0]->rigidbody()->bodyType(), engine::RigidbodyType::Kinematic);
    EXPECT_FALSE(v->wheels()[0]->rigidbody()->simulated());
}

TEST_F(VehiclePhysicsTest, BlockBodyOperations) {
    BlockBase* block = Simple("B", Static::BlockType::Hub, 1);
    // Without a body nothing happens.
    block->SetMass(5);
    block->AddMass(1);
    block->SetSimulationEnabled(false);
    block->SetRigidbodyType(engine::RigidbodyType::Static);
    block->RemoveRigidbody();
    EXPECT_EQ(block->rigidbody(), nullptr);

    block->AddRigidbody();
    // The second AddRigidbody must keep the existing body, so this pointer stays good for the mass
    // check: 4 + 1.5 is 5.5. It must not be used after RemoveRigidbody below.
    Rigidbody* first = block->rigidbody();
    block->AddRigidbody();
    EXPECT_EQ(block->sceneObject().GetComponents<Rigidbody>().size(), 1u);
    block->SetMass(4);
    block->AddMass(1.5f);
    EXPECT_FLOAT_EQ(first->mass(), 5.5f);

    block->RemoveRigidbody();
    EXPECT_EQ(block->rigidbody(), nullptr);  // at once
    EXPECT_TRUE(block->sceneObject().GetComponents<Rigidbody>().empty());
    // A new body starts from mass 1 again and does not inherit the 5.5 of the removed one.
    block->AddRigidbody();
    ASSERT_NE(block->rigidbody(), nullptr);
    EXPECT_FLOAT_EQ(block->rigidbody()->mass(), 1);
    EXPECT_EQ(block->rigidbody()->interpolation(), engine::RigidbodyInterpolation::Interpolate);
}

TEST_F(VehiclePhysicsTest, CameraTargetGoesToTheCentreOfTheBlocksColliders) {
    // Base box from -0.5 to 0.5, Hub box from 0.5 to 1.0: centre x 0.25.
    VehicleTreeData data;
    data.Deserialize("blocks=0_1,1_2;wheels=0_2;block_joints=0_0_1_0;wheel_joints=1_0_0;");
    // Built by hand instead of through Level, because the position has to be set before Initialize
    // and the wheels must be seen before the bodies are made dynamic.
    VehicleController* v = engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Test/Vehicle"));
    v->transform().SetPosition({10, 20, 0});
    v->Initialize(data);
    EXPECT_NEAR(v->cameraTargetPoint()->position().x, 10.25f, 1e-4f);
    EXPECT_NEAR(v->cameraTargetPoint()->position().y, 20.0f, 1e-4f);
    // Wheels are made kinematic until the level makes the vehicle dynamic.
    EXPECT_EQ(v->wheels()[0]->rigidbody()->bodyType(), engine::RigidbodyType::Kinematic);

    // Data without any text must still leave the camera target at a usable position, here the
    // origin.
    VehicleTreeData empty;
    VehicleController* alone =
        engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Test/Vehicle"));
    alone->Initialize(empty);
    EXPECT_NEAR(alone->cameraTargetPoint()->position().x, 0, 1e-4f);
    EXPECT_NEAR(alone->cameraTargetPoint()->position().y, 0, 1e-4f);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Vehicles
