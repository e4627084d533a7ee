// The game's part templates (assets/Templates/Vehicle, written by
// tools/vehicle/make_templates.py). Point order is save data: stored
// vehicles name points by their index, so the tables below pin every list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/DynamicBlockBase.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "tests/game/Vehicles/RealVehicle.hpp"

namespace Tavelic::Haulstead::Vehicles {
namespace {

using namespace Testing;
using Core::Vehicles::HydraulicCylinder;
using Core::Vehicles::Servo;
using Core::Vehicles::WheelBase;
using engine::Vector2;
using Static::BlockType;

// The expected pose of one connection point in its block's local space: x and y in the block's
// units, angle as the z rotation in degrees. Angles are compared modulo a full turn, so 270 here
// also matches a template that reports -90.
struct Point {
    float x, y, angle;
};

// One row of expectations. A position in points or mounts is also the index that the point must
// report, so reordering either list changes what the tests demand. The name doubles as the trace
// label and, for each row but Base, as the template's file name.
struct BlockCase {
    const char* name;
    BlockType type;
    std::vector<Point> points;
    std::vector<Vector2> mounts;
};

// Unit vector at 30 degrees, for the angled outlets: an arm of 0.5 ends at about (0.433, 0.25),
// one of 0.25 at about (0.217, 0.125).
const float C30 = std::cos(30 * engine::DEG2RAD), S30 = std::sin(30 * engine::DEG2RAD);

// The row order matters beyond this table. The actuator test takes rows 10 and 11 as the Servo and
// the HydraulicCylinder, and the chain test relies on the Claw being row 2 and the Jaw a later
// single-point row. Add new types at the end, or adjust both tests.
const std::vector<BlockCase>& Blocks() {
    static const std::vector<BlockCase> blocks{
        {"Base", BlockType::Base, {{0.5f, 0, 0}, {-0.5f, 0, 180}, {0, 0.5f, 90}, {0, -0.5f, 270}}, {}},
        {"Hub", BlockType::Hub, {{-0.25f, 0, 180}, {0.25f, 0, 0}, {0, 0.25f, 90}}, {{0, -0.75f}}},
        {"Claw", BlockType::Claw, {{-0.25f, 0, 180}}, {}},
        {"Connector", BlockType::Connector, {{-0.5f, 0, 180}, {0.5f, 0, 0}}, {}},
        {"Connector30", BlockType::Connector30, {{-0.5f, 0, 180}, {0.5f * C30, 0.5f * S30, 30}}, {}},
        {"TConnector", BlockType::TConnector, {{-0.5f, 0, 180}, {0.5f, 0, 0}, {0, 0.5f, 90}}, {}},
        {"Bend30", BlockType::Bend30, {{-0.25f, 0, 180}, {0.25f * C30, 0.25f * S30, 30}}, {}},
        {"Bend90", BlockType::Bend90, {{-0.25f, 0, 180}, {0, 0.25f, 90}}, {}},
        {"Jaw", BlockType::Jaw, {{-0.25f, 0, 180}}, {}},
        {"Spacer", BlockType::Spacer, {{-0.25f, 0, 180}, {0.25f, 0, 0}}, {}},
        {"Servo", BlockType::Servo, {{-0.25f, 0, 180}, {0.25f, 0, 0}}, {}},
        {"HydraulicCylinder", BlockType::HydraulicCylinder, {{0, 0, 180}, {1.004f, 0, 0}}, {}},
    };
    return blocks;
}

// GoogleTest builds a new fixture for each test. The runtime member exists before SetUp switches
// the game templates on and outlives TearDown, so templates are only in use while there is a
// runtime.
class VehicleTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { UseGameTemplates(); }
    void TearDown() override { StopUsingGameTemplates(); }

    /// A free block of the type, as the editor takes it from the panel.
    BlockBase* Take(const BlockCase& c) {
        // The Base is not loaded by name: it is taken from the vehicle that assembling an empty
        // text gives.
        if (c.type == BlockType::Base) return Assemble("")->baseBlock();
        return engine::Instantiate(engine::TemplateRef<BlockBase>::Load("Templates/Vehicle/" + std::string(c.name)));
    }

    engine::Runtime runtime;
};

TEST_F(VehicleTemplatesTest, EveryBlockKeepsItsPointOrderAndGeometry) {
    for (const BlockCase& c : Blocks()) {
        SCOPED_TRACE(c.name);
        BlockBase* block = Take(c);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->blockType(), c.type);
        // The count is asserted before the loop indexes by the table, so a missing point ends the
        // test here instead of reading past the list.
        ASSERT_EQ(block->blockConnectionPoints().size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            const engine::Transform& p = block->blockConnectionPoints()[i]->transform();
            EXPECT_EQ(block->blockConnectionPoints()[i]->index(), static_cast<int>(i));
            EXPECT_EQ(block->blockConnectionPoints()[i]->block(), block);
            EXPECT_NEAR(p.localPosition().x, c.points[i].x, 1e-4f) << "point " << i;
            EXPECT_NEAR(p.localPosition().y, c.points[i].y, 1e-4f) << "point " << i;
            // The difference is normalised, not the two angles separately, so -90 against 270
            // gives -360 and then 0 rather than a false mismatch.
            EXPECT_NEAR(engine::NormalizeAngle180(p.localEulerAngles().z - c.points[i].angle), 0, 1e-3f)
                << "point " << i;
            // The right axis points out of the block, away from its origin.
            if (c.points[i].x != 0 || c.points[i].y != 0) {
                // A positive dot product means the axis leans outward: a point at (-0.25, 0)
                // turned by 180 has the right axis (-1, 0), which gives 0.25. The cylinder's point
                // 0 sits on the origin, where there is no outward direction to compare with.
                EXPECT_GT(Vector2::Dot(p.localPosition().xy(), p.right().xy()), 0) << "point " << i;
            }
        }
        // Most rows list no mounts, so for them this demands an empty list; only the Hub has one.
        ASSERT_EQ(block->wheelConnectionPoints().size(), c.mounts.size());
        for (std::size_t i = 0; i < c.mounts.size(); ++i) {
            EXPECT_EQ(block->wheelConnectionPoints()[i]->index(), static_cast<int>(i));
            EXPECT_NEAR(block->wheelConnectionPoints()[i]->transform().localPosition().x, c.mounts[i].x, 1e-4f);
            EXPECT_NEAR(block->wheelConnectionPoints()[i]->transform().localPosition().y, c.mounts[i].y, 1e-4f);
        }
    }
}

TEST_F(VehicleTemplatesTest, BlocksCarryTheirColliderAndSpritesAndNoBody) {
    for (const BlockCase& c : Blocks()) {
        SCOPED_TRACE(c.name);
        BlockBase* block = Take(c);
        ASSERT_NE(block->collider(), nullptr);
        EXPECT_EQ(&block->collider()->sceneObject(), &block->sceneObject());
        EXPECT_FALSE(block->collider()->isTrigger());
        EXPECT_EQ(block->rigidbody(), nullptr);
        // Every sprite of the block draws something.
        const auto renderers = block->sceneObject().GetComponentsInChildren<engine::SpriteRenderer>();
        ASSERT_FALSE(renderers.empty());
        for (const engine::SpriteRenderer* r : renderers) EXPECT_NE(r->sprite(), nullptr) << r->sceneObject().name();
        // Its collider stops short of every point, so linked blocks leave a gap.
        engine::Physics::SyncTransforms();
        for (const auto& p : block->blockConnectionPoints()) {
            const Vector2 at = p->transform().position().xy();
            const Vector2 inward = -p->transform().right().xy();
            // The two probes bracket the edge: for a point at x = 0.25 facing right, 0.22 must be
            // inside the collider and 0.255 outside it.
            EXPECT_TRUE(block->collider()->OverlapPoint(at + inward * 0.03f)) << "point " << p->index();
            EXPECT_FALSE(block->collider()->OverlapPoint(at - inward * 0.005f)) << "point " << p->index();
        }
    }
}

/// How far inward from `at` the collider begins: 0.5 mm steps until inside,
/// then halving; infinity when it is not met within 5 cm.
float GapAlong(const engine::Collider& collider, Vector2 at, Vector2 inward) {
    constexpr float STEP = 0.0005f;
    // A collider that reaches or covers the point counts as no gap, however far it extends past
    // it.
    if (collider.OverlapPoint(at)) return 0;
    for (int k = 1; k <= 100; ++k) {
        // The first step that lands inside ends the walk. The step before it was outside, so the
        // edge lies between the two; a sliver thinner than one step could be passed over.
        if (!collider.OverlapPoint(at + inward * (STEP * static_cast<float>(k)))) continue;
        float outside = STEP * static_cast<float>(k - 1), inside = STEP * static_cast<float>(k);
        for (int i = 0; i < 20; ++i) {
            // The edge stays between outside and inside: the midpoint replaces whichever bound it
            // agrees with. Twenty halvings shrink the 0.5 mm bracket to under a nanometre.
            const float mid = (outside + inside) / 2;
            (collider.OverlapPoint(at + inward * mid) ? inside : outside) = mid;
        }
        return inside;
    }
    // Infinity fails the caller's EXPECT_NEAR, so a collider that is never met cannot pass as a
    // gap.
    return std::numeric_limits<float>::infinity();
}

TEST_F(VehicleTemplatesTest, EveryColliderOfABlockStartsOneAndAHalfCentimetresInsideEveryPoint) {
    // Measured from each point inward along its right axis, for every
    // collider on the block's object (also the servo's round one, which is
    // switched on only once the servo turns).
    constexpr float GAP = 0.015f;
    for (const BlockCase& c : Blocks()) {
        SCOPED_TRACE(c.name);
        BlockBase* block = Take(c);
        const auto colliders = block->sceneObject().GetComponents<engine::Collider>();
        ASSERT_FALSE(colliders.empty());
        for (engine::Collider* collider : colliders) {
            // Each collider is measured switched on and then put back as it was. GapAlong asks
            // this one collider only, so the others on the object do not affect the result.
            // EXPECT_NEAR does not leave the function, so the state is restored even after a
            // failed measurement.
            const bool wasEnabled = collider->enabled();
            collider->SetEnabled(true);
            engine::Physics::SyncTransforms();
            for (const auto& p : block->blockConnectionPoints()) {
                const Vector2 at = p->transform().position().xy();
                const Vector2 inward = -p->transform().right().xy();
                EXPECT_NEAR(GapAlong(*collider, at, inward), GAP, 2e-4f)
                    << collider->className() << ", point " << p->index();
            }
            collider->SetEnabled(wasEnabled);
        }
    }
}

TEST_F(VehicleTemplatesTest, ActuatorsFollowTheirJointRules) {
    // The row number selects the Servo. If the table is reordered, the cast gives null and the
    // next assertion stops the test.
    auto* servo = dynamic_cast<Servo*>(Take(Blocks()[10]));
    ASSERT_NE(servo, nullptr);
    const auto& sp = servo->blockConnectionPoints();
    // Points 0 and 1 mirror each other through the origin, on the x axis.
    EXPECT_NEAR(sp[0]->transform().localPosition().x, -sp[1]->transform().localPosition().x, 1e-5f);
    EXPECT_EQ(sp[0]->transform().localPosition().y, 0);
    // A dot product of -1 between unit axes means the two points face exactly opposite ways.
    EXPECT_NEAR(Vector2::Dot(sp[0]->transform().right().xy(), sp[1]->transform().right().xy()), -1, 1e-5f);
    EXPECT_TRUE(servo->wheelConnectionPoints().empty());
    ASSERT_NE(servo->part(), nullptr);
    EXPECT_GT(servo->speed(), 0);
    auto colliders = servo->sceneObject().GetComponents<engine::Collider>();
    // The order of the colliders is part of the check: index 0 must be the one that starts
    // enabled, index 1 the one that starts disabled.
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_TRUE(colliders[0]->enabled());   // the square housing while rigid
    EXPECT_FALSE(colliders[1]->enabled());  // the round one once it turns

    auto* cylinder = dynamic_cast<HydraulicCylinder*>(Take(Blocks()[11]));
    ASSERT_NE(cylinder, nullptr);
    const auto& cp = cylinder->blockConnectionPoints();
    EXPECT_EQ(cp[0]->transform().localPosition().y, 0);
    EXPECT_NEAR(cp[1]->transform().localPosition().x, 1.004f, 1e-6f);
    EXPECT_EQ(cp[1]->transform().localPosition().y, 0);
    EXPECT_TRUE(cylinder->wheelConnectionPoints().empty());
    ASSERT_NE(cylinder->part(), nullptr);
    EXPECT_EQ(cylinder->part()->localPosition(), engine::Vector3(0, 0, 0));  // retracted
    EXPECT_GT(cylinder->speed(), 0);
}

TEST_F(VehicleTemplatesTest, WheelsClearTheirMountBlock) {
    // Each block joint reads block, point, block, point. Base point 0 faces right and meets point
    // 0 of block 1; Base point 1 faces left and meets point 1 of block 2. Each wheel joint reads
    // block, mount, wheel, so wheels 0 and 1 hang on mount 0 of blocks 1 and 2.
    VehicleController* v =
        Assemble("blocks=0_1,1_2,2_2;wheels=0_1,1_2;block_joints=0_0_1_0,0_1_2_1;wheel_joints=1_0_0,2_0_1;");
    ASSERT_EQ(v->wheels().size(), 2u);
    engine::Physics::SyncTransforms();
    for (const auto& wheel : v->wheels()) {
        SCOPED_TRACE(wheel->sceneObject().name());
        ASSERT_NE(wheel->rigidbody(), nullptr);
        EXPECT_GT(wheel->rigidbody()->mass(), 0);
        ASSERT_NE(wheel->joint(), nullptr);
        EXPECT_TRUE(wheel->joint()->useMotor());
        EXPECT_GT(wheel->joint()->motor().maxMotorTorque, 0);
        EXPECT_GT(wheel->joint()->suspension().frequency, 0);  // 0 would hold it rigid
        auto* circle = dynamic_cast<engine::CircleCollider*>(wheel->collider());
        ASSERT_NE(circle, nullptr);
        EXPECT_EQ(&circle->sceneObject(), &wheel->sceneObject());
        BlockBase* mount = wheel->connectedPoint()->block();
        const engine::Bounds b = mount->collider()->bounds();
        const Vector2 c = wheel->transform().position().xy();
        // Clamping the wheel's centre to the box gives the box's closest point. A centre inside
        // the box is its own closest point, so the distance is 0 and the check fails.
        const Vector2 nearest{std::clamp(c.x, b.min().x, b.max().x), std::clamp(c.y, b.min().y, b.max().y)};
        // The rim must clear the mount block's bounding box by more than 0.02. The box encloses
        // the collider, so the real clearance is at least as large.
        EXPECT_GT(Vector2::Distance(c, nearest), circle->radius() + 0.02f);
    }
}

TEST_F(VehicleTemplatesTest, EveryBlockTypeAssemblesFromText) {
    // A chain through every type, each on point 0 of the next: all of them
    // are created and every record ends up linked both ways.
    std::string blocks = "blocks=0_1", joints = "block_joints=";
    int id = 1;
    // The next block is attached to this block and point; the chain starts on point 0 of the Base,
    // which has id 0.
    int previous = 0, previousPoint = 0;
    for (const BlockCase& c : Blocks()) {
        if (c.type == BlockType::Base) continue;
        blocks += "," + std::to_string(id) + "_" + std::to_string(static_cast<int>(c.type));
        // The record links the previous block's chosen point to point 0 of the new block. The
        // first one is 0_0_1_0, without a leading comma.
        joints += (id > 1 ? "," : "") + std::to_string(previous) + "_" + std::to_string(previousPoint) + "_" +
                  std::to_string(id) + "_0";
        previous = id++;
        // Carry on from the last point of the block (the Claw and the Jaw end a branch).
        previousPoint = static_cast<int>(c.points.size()) - 1;
        // A block with one point has used it up, so the chain restarts on a free point of the
        // Base. The id has already moved on: it is 3 after the Claw, which selects Base point 1,
        // and 9 after the Jaw, which selects point 2.
        if (c.points.size() == 1) {
            previous = 0;
            previousPoint = id == 3 ? 1 : 2;
        }
    }
    VehicleController* v = Assemble(blocks + ";" + joints + ";");
    ASSERT_EQ(v->blocks().size(), Blocks().size());
    int links = 0;
    for (const auto& b : v->blocks())
        for (const auto& p : b->blockConnectionPoints())
            if (!p->isEmpty()) {
                // Each joint is counted once from either end, so the eleven joints that attach the
                // eleven blocks besides the Base give 22.
                ++links;
                // Following the link there and back must return to the same point; a one-sided
                // link fails here.
                EXPECT_EQ(p->connectedPoint()->connectedPoint(), p.Get());
            }
    EXPECT_EQ(links, 2 * (id - 1));
    EXPECT_TRUE(v->HasDynamicBlocks());
}

}  // namespace
}  // namespace Tavelic::Haulstead::Vehicles
