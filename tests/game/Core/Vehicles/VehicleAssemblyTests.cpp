/*
 * Assembles whole vehicles from short text descriptions and checks where the parts end up, how
 * they are linked, and what happens when a description is wrong. The text is parsed into tree
 * data, a vehicle is instantiated from a test template, and Initialize creates the parts, places
 * them by their joints and links them. Other tests start from a bare Base and add blocks by hand,
 * to try linking, selection, adding and deleting on their own. The test templates have to be in
 * use before a vehicle is made, which SetUp sees to.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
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
using Static::BlockType;

// The test templates (tests/data/vehicles/Templates/Test): the Base has
// points 0 (0.5, 0) facing right, 1 (-0.5, 0) left, 2 (0, 0.5) up and
// 3 (0, -0.5) down; Hub, Servo: 0 (-0.25, 0) left, 1 (0.25, 0) right;
// Bend90: 0 (-0.25, 0) left, 1 (0, 0.25) up.
class VehicleAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::UseTestTemplates(); }
    // Runs before the fixture's members are destroyed, so the runtime is still alive here.
    void TearDown() override { Testing::StopUsingTestTemplates(); }

    // Gives the vehicle before Initialize, so a test can move it first or watch Initialize fail.
    VehicleController* NewVehicle() {
        return engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Test/Vehicle"));
    }
    // Blocks and wheels are written id_type, a negative block type meaning flipped. Block joints
    // are block_point_block_point and wheel joints block_mount_wheel.
    VehicleController* Build(const std::string& text) {
        VehicleTreeData data;
        data.Deserialize(text);
        VehicleController* vehicle = NewVehicle();
        vehicle->Initialize(data);
        return vehicle;
    }
    static BlockBase* BlockWithId(VehicleController* v, int id) {
        for (const auto& b : v->blocks())
            if (b && b->id() == id) return b.Get();
        // Callers use the result without a check, so they must ask for ids that their description
        // creates.
        return nullptr;
    }
    void EndFrame() { runtime.Frame(1.0f / 60.0f); }

    engine::Runtime runtime;
};

// Compares world position and z angle; the depth is not looked at. The angle difference is
// normalized, so that an expected -90 matches a reading of 270.
void ExpectAt(const engine::Transform& t, float x, float y, float zAngle) {
    EXPECT_NEAR(t.position().x, x, 1e-4f) << t.sceneObject().name();
    EXPECT_NEAR(t.position().y, y, 1e-4f) << t.sceneObject().name();
    EXPECT_NEAR(engine::NormalizeAngle180(t.eulerAngles().z - zAngle), 0.0f, 1e-3f) << t.sceneObject().name();
}

/// Every linked point is named back by its partner.
void ExpectLinksBothWays(VehicleController* v) {
    // Free points are passed over, so this holds trivially for a vehicle without links. Tests that
    // expect particular links check those themselves.
    for (const auto& b : v->blocks())
        for (const auto& p : b->blockConnectionPoints())
            if (!p->isEmpty()) {
                EXPECT_EQ(p->connectedPoint()->connectedPoint(), p.Get()) << b->sceneObject().name();
            }
}

TEST_F(VehicleAssemblyTest, BlocksArePlacedPointOnPointFacingEachOther) {
    // A Hub right of the Base, a Bend90 beyond it, and a Hub turned upwards
    // on the Base's top point.
    VehicleController* v = Build("blocks=0_1,1_2,2_8,3_2;block_joints=0_0_1_0,1_1_2_0,0_2_3_0;");
    ASSERT_EQ(v->blocks().size(), 4u);
    EXPECT_EQ(v->blocks()[0].Get(), v->baseBlock());
    // The Base's point 0 lies at x 0.5 and the Hub's left point 0.25 left of its centre, so the
    // centre comes to 0.75. The Hub's right point is then at 1.0, which puts the Bend90 at 1.25.
    ExpectAt(BlockWithId(v, 1)->transform(), 0.75f, 0, 0);
    ExpectAt(BlockWithId(v, 2)->transform(), 1.25f, 0, 0);
    ExpectAt(BlockWithId(v, 3)->transform(), 0, 0.75f, 90);
    // Parts live under the vehicle.
    EXPECT_EQ(BlockWithId(v, 2)->transform().parent(), &v->transform());

    // Linking is by geometry alone, and both ways.
    EXPECT_EQ(PointOf(v->baseBlock(), 0)->connectedBlock(), BlockWithId(v, 1));
    EXPECT_EQ(PointOf(BlockWithId(v, 1), 1)->connectedBlock(), BlockWithId(v, 2));
    EXPECT_EQ(PointOf(v->baseBlock(), 2)->connectedBlock(), BlockWithId(v, 3));
    EXPECT_TRUE(PointOf(v->baseBlock(), 1)->isEmpty());
    ExpectLinksBothWays(v);
}

TEST_F(VehicleAssemblyTest, PlacementTurnsEitherWayAndFollowsTheVehiclePose) {
    // Joining a Hub's right point to the Base's left point needs no turn;
    // its left point there needs half a turn.
    VehicleController* v = Build("blocks=0_1,1_2,2_2;block_joints=0_1_1_1,0_3_2_0;");
    ExpectAt(BlockWithId(v, 1)->transform(), -0.75f, 0, 0);
    // The Base's point 3 faces down, so the Hub's left point has to face up, which a turn of -90
    // gives. That point is then 0.25 above the centre, and the centre lies at -0.5 - 0.25 = -0.75.
    ExpectAt(BlockWithId(v, 2)->transform(), 0, -0.75f, -90);

    // The same vehicle under a turned and moved root keeps its shape.
    VehicleTreeData data;
    data.Deserialize("blocks=0_1,1_2;block_joints=0_0_1_0;");
    VehicleController* moved = NewVehicle();
    // Set before Initialize, so that the assembly itself runs under the turned root.
    moved->transform().SetPositionAndRotation({10, 5, 0}, engine::Quaternion::Euler(0, 0, 90));
    moved->Initialize(data);
    // The Hub's offset (0.75, 0) becomes (0, 0.75) under the quarter turn; added to (10, 5) this
    // gives (10, 5.75).
    ExpectAt(BlockWithId(moved, 1)->transform(), 10, 5.75f, 90);
    EXPECT_FALSE(PointOf(moved->baseBlock(), 0)->isEmpty());
}

TEST_F(VehicleAssemblyTest, FlippedBlocksAndWheelsAreMounted) {
    // The wheel joints cross over on purpose: wheel 0 goes on mount 1 and wheel 1 on mount 0.
    // Mixing up mount and wheel numbers would thus show.
    VehicleController* v = Build("blocks=0_1,1_-4;wheels=0_1,1_2;block_joints=0_0_1_0;wheel_joints=1_1_0,1_0_1;");
    BlockBase* connector = BlockWithId(v, 1);
    EXPECT_TRUE(connector->isFlipped());
    EXPECT_EQ(connector->transform().localScale(), engine::Vector3(1, -1, 1));
    ASSERT_EQ(v->wheels().size(), 2u);
    WheelBase* small = v->wheels()[0].Get();
    WheelBase* big = v->wheels()[1].Get();
    EXPECT_EQ(small->wheelType(), Static::WheelType::Small);
    EXPECT_EQ(big->wheelType(), Static::WheelType::Big);
    // The mounts lie below the connector; flipped, they lie above it.
    EXPECT_EQ(small->connectedPoint(), MountOf(connector, 1));
    EXPECT_EQ(MountOf(connector, 1)->wheel(), small);
    EXPECT_EQ(MountOf(connector, 0)->wheel(), big);
    // The connector's centre is at x 1.0 and its mounts 0.25 to either side. Flipping mirrors y
    // alone, so mount 1 stays on the right.
    ExpectAt(small->transform(), 1.0f + 0.25f, 0.25f, 0);
    ExpectAt(big->transform(), 1.0f - 0.25f, 0.25f, 0);
}

TEST_F(VehicleAssemblyTest, EmptyOrAbsentDescriptionGivesTheBaseAlone) {
    VehicleTreeData empty;
    empty.Deserialize("");
    VehicleController* v = NewVehicle();
    v->Initialize(empty);
    ASSERT_EQ(v->blocks().size(), 1u);
    EXPECT_EQ(v->blocks()[0].Get(), v->baseBlock());
    // Without an actuator there is no selection, which reads as index -1 and a null block.
    EXPECT_EQ(v->selectedDynamicBlockIndex(), -1);
    EXPECT_EQ(v->selectedDynamicBlock(), nullptr);

    VehicleController* absent = NewVehicle();
    // Null is accepted as well and leaves the Base alone. Several tests below start this way and
    // then add their own blocks.
    absent->Initialize(nullptr);
    ASSERT_EQ(absent->blocks().size(), 1u);
    ExpectAt(*absent->cameraTargetPoint(), 3, 3, 0);  // where the template put it
}

TEST_F(VehicleAssemblyTest, BaseRecordCreatesNothingAndKeepsTheTemplateId) {
    // Type 1 is the Base, which the template already holds. Neither the id 5 nor the minus sign of
    // the record is taken over.
    VehicleController* v = Build("blocks=5_-1;");
    ASSERT_EQ(v->blocks().size(), 1u);
    EXPECT_EQ(v->baseBlock()->id(), 0);
    EXPECT_FALSE(v->baseBlock()->isFlipped());

    VehicleTreeData data;
    data.Deserialize("blocks=5_-1,1_2;block_joints=5_0_1_0;");
    // Since the Base is still block 0, the joint finds no block with id 5.
    EXPECT_THROW(NewVehicle()->Initialize(data), NoMatchingElementError);
}

TEST_F(VehicleAssemblyTest, ServoJoinedOnOneSideCarriesTheLinkOnPoint1) {
    // The angle and the two flags describe the servo after assembly, when it may have been turned
    // away from what its joint says.
    struct Case {
        const char* text;
        float angle;  // servo's z angle after assembly
        bool point0Linked;
        bool point1Linked;
    };
    const Case cases[] = {
        {"blocks=0_1,1_11;block_joints=0_0_1_0;", 180, false, true},  // turned over
        {"blocks=0_1,1_11;block_joints=0_0_1_1;", 180, false, true},  // placed that way already
        {"blocks=0_1,1_11,2_2;block_joints=0_0_1_0,1_1_2_0;", 0, true, true},
        {"blocks=0_1,1_11;", 0, false, false},  // joined nowhere: left alone
    };
    for (const Case& c : cases) {
        // Each case gets a vehicle of its own; the earlier ones stay in the runtime until the test
        // ends.
        VehicleController* v = Build(c.text);
        BlockBase* servo = BlockWithId(v, 1);
        ASSERT_NE(dynamic_cast<Servo*>(servo), nullptr);
        EXPECT_NEAR(engine::NormalizeAngle180(servo->transform().eulerAngles().z - c.angle), 0, 1e-3f) << c.text;
        EXPECT_EQ(!PointOf(servo, 0)->isEmpty(), c.point0Linked) << c.text;
        EXPECT_EQ(!PointOf(servo, 1)->isEmpty(), c.point1Linked) << c.text;
        // Joined on one side, the servo must hold the Base with point 1, even where the
        // description named point 0. Its points lie 0.25 to either side of the centre, so half a
        // turn swaps them and leaves its place unchanged.
        if (c.point1Linked && !c.point0Linked) {
            EXPECT_EQ(PointOf(v->baseBlock(), 0)->connectedPoint(), PointOf(servo, 1)) << c.text;
        }
        ExpectLinksBothWays(v);
    }
}

TEST_F(VehicleAssemblyTest, AutoConnectionLinksPointsWithinReachInTheXYPlane) {
    VehicleController* v = NewVehicle();
    v->Initialize(nullptr);
    // Free points away from the Base's own points; positions chosen so that
    // the distances are exact in floats.
    auto at = [&](const char* name, float x, float y, float z) {
        // One point at the block's centre, so the distance between two blocks is the distance
        // between their points.
        BlockBase* b = MakeBlock({name, BlockType::Spacer, {{0, 0, 0}}, {}}, &v->transform());
        b->transform().SetPosition({x, y, z});
        // The vehicle did not create this block, so the test has to enter it in the list.
        v->blocks().emplace_back(b);
        return b;
    };
    BlockBase* a = at("A", 0, 0, 0);
    BlockBase* near = at("Near", 0.05f, 0, 7);  // exactly at reach, other depth
    BlockBase* c = at("C", 0, 2, 0);
    // Just beyond the reach of 0.05 from C, while Near lies exactly on it: the limit itself still
    // counts as linked.
    BlockBase* far = at("Far", 0.0501f, 2, 0);
    v->TryToAutoConnectBlocks();
    EXPECT_EQ(PointOf(a, 0)->connectedBlock(), near);
    EXPECT_EQ(PointOf(near, 0)->connectedBlock(), a);
    EXPECT_TRUE(PointOf(c, 0)->isEmpty());
    EXPECT_TRUE(PointOf(far, 0)->isEmpty());
}

TEST_F(VehicleAssemblyTest, AutoConnectionLinksEachPointOnceWhenThreeMeet) {
    VehicleController* v = NewVehicle();
    v->Initialize(nullptr);
    BlockBase* three[3];
    for (int i = 0; i < 3; ++i) {
        three[i] = MakeBlock({"B" + std::to_string(i), BlockType::Spacer, {{0, 0, 0}}, {}}, &v->transform());
        three[i]->transform().SetPosition({5, 5, 0});
        v->blocks().emplace_back(three[i]);
    }
    v->TryToAutoConnectBlocks();
    // The three points coincide. The first takes the second, as the next in list order, and the
    // third finds no free partner left.
    EXPECT_EQ(PointOf(three[0], 0)->connectedBlock(), three[1]);
    EXPECT_EQ(PointOf(three[1], 0)->connectedBlock(), three[0]);
    EXPECT_TRUE(PointOf(three[2], 0)->isEmpty());
    ExpectLinksBothWays(v);
}

TEST_F(VehicleAssemblyTest, AutoConnectionLinksAsTheAllPairsWalkOnACrowdedVehicle) {
    // Many points on a fine lattice (reach, cell borders and negative
    // coordinates included), blocks with two points close together, some
    // points linked beforehand: the links must be those of the plain walk
    // over every pair, each point taking the first free point in block and
    // point order.
    VehicleController* v = NewVehicle();
    v->Initialize(nullptr);
    // The fixed seed repeats the same layout on each run. The standard leaves the distributions'
    // method open, so another standard library may give a different layout.
    std::mt19937 random(7);
    // The lattice runs from -0.35 to 0.35 in x and y. The Base's points lie 0.5 from the centre,
    // too far out to be linked.
    std::uniform_int_distribution<int> step(-14, 14);
    std::bernoulli_distribution twoPoints(0.3);
    for (int i = 0; i < 160; ++i) {
        std::vector<PointSpec> points = {{0, 0, 0}};
        // The second point is well within reach of the first, but points of one block must not be
        // linked to each other.
        if (twoPoints(random)) points.push_back({0.025f, 0, 0});
        BlockBase* b = MakeBlock({"S" + std::to_string(i), BlockType::Spacer, points, {}}, &v->transform());
        // Depth cycles through 0, 1 and 2, which must not matter, as the distance is taken in x
        // and y alone.
        b->transform().SetPosition({0.025f * static_cast<float>(step(random)),
                                    0.025f * static_cast<float>(step(random)), static_cast<float>(i % 3)});
        v->blocks().emplace_back(b);
    }
    // The partner field holds the link expected by the plain walk; null means that the point
    // should stay free.
    struct Point {
        BlockConnectionPoint* point;
        BlockBase* block;
        engine::Vector2 at;
        BlockConnectionPoint* partner;
    };
    std::vector<Point> all;
    for (const auto& b : v->blocks())
        for (const auto& p : b->blockConnectionPoints())
            all.push_back({p.Get(), b.Get(), p->transform().position().xy(), nullptr});
    // A few links made beforehand, both sides.
    for (std::size_t i = 10; i + 1 < all.size(); i += 37) {
        // Neighbours in this list may be two points of the same block, a pair that the walk would
        // not make.
        if (all[i].block == all[i + 1].block) continue;
        all[i].point->Connect(all[i + 1].point);
        all[i + 1].point->Connect(all[i].point);
        // Noted here as well, so that the walk below skips both points and the final check shows
        // that the links were kept, however far apart the points are.
        all[i].partner = all[i + 1].point;
        all[i + 1].partner = all[i].point;
    }
    // The inner loop starts from the front again, which adds no pairs: an earlier point still free
    // had its turn while this one was free too, and did not find it within reach.
    for (Point& p : all) {
        if (p.partner) continue;
        for (Point& q : all) {
            if (q.block == p.block || q.partner) continue;
            // Uses > so that a point exactly at reach is linked, as the vehicle does.
            if (engine::Vector2::Distance(p.at, q.at) > VehicleController::AUTO_CONNECT_DISTANCE) continue;
            p.partner = q.point;
            q.partner = p.point;
            break;
        }
    }

    v->TryToAutoConnectBlocks();
    int linked = 0;
    for (const Point& p : all) {
        // Checks free points too, whose partner must be null, so a link too many fails as well as
        // one missing.
        EXPECT_EQ(p.point->connectedPoint(), p.partner) << p.block->sceneObject().name();
        linked += p.partner != nullptr;
    }
    EXPECT_GT(linked, 100);  // the lattice is crowded enough to test something
    ExpectLinksBothWays(v);
}

TEST_F(VehicleAssemblyTest, NextIdsAreTheSmallestFree) {
    VehicleController* v = Build("blocks=0_1,1_2,3_2;wheels=0_1,2_1;");
    // Blocks 0, 1 and 3 exist, so the gap at 2 is filled before 4 is used. For wheels 0 and 2 the
    // gap is 1.
    EXPECT_EQ(v->GetNextBlockId(), 2);
    EXPECT_EQ(v->GetNextWheelId(), 1);
    EXPECT_EQ(Build("blocks=0_1;")->GetNextWheelId(), 0);
    EXPECT_EQ(Build("blocks=0_1;")->GetNextBlockId(), 1);
}

TEST_F(VehicleAssemblyTest, SelectionCyclesThroughActuatorsInBlockOrder) {
    // Types 11 and 12 are the actuators, here blocks 1, 3 and 4. The selection index counts
    // actuators and not blocks, so they have the indices 0, 1 and 2.
    VehicleController* v = Build("blocks=0_1,1_11,2_2,3_12,4_11;block_joints=0_0_1_0,1_1_2_0,2_1_3_0,3_1_4_0;");
    EXPECT_TRUE(v->HasDynamicBlocks());
    auto* d0 = dynamic_cast<DynamicBlockBase*>(BlockWithId(v, 1));
    auto* d1 = dynamic_cast<DynamicBlockBase*>(BlockWithId(v, 3));
    auto* d2 = dynamic_cast<DynamicBlockBase*>(BlockWithId(v, 4));
    EXPECT_EQ(v->selectedDynamicBlock(), d0);  // Initialize selects the first
    v->SelectNextDynamicBlock(false);
    EXPECT_EQ(v->selectedDynamicBlock(), d1);
    v->SelectDynamicBlock(d2);
    EXPECT_EQ(v->selectedDynamicBlockIndex(), 2);
    // From index 2, the last one, the selection wraps round to 0.
    v->SelectNextDynamicBlock(false);
    EXPECT_EQ(v->selectedDynamicBlock(), d0);
    EXPECT_EQ(v->selectedDynamicBlockIndex(), 0);

    // An actuator of another vehicle changes nothing.
    VehicleController* other = Build("blocks=0_1,1_11;block_joints=0_0_1_0;");
    v->SelectDynamicBlock(other->selectedDynamicBlock());
    EXPECT_EQ(v->selectedDynamicBlock(), d0);

    VehicleController* plain = Build("blocks=0_1,1_2;block_joints=0_0_1_0;");
    EXPECT_FALSE(plain->HasDynamicBlocks());
    // With no actuator to choose, the call must pass without effect, even when a flash is asked
    // for.
    plain->SelectNextDynamicBlock(true);
    EXPECT_EQ(plain->selectedDynamicBlock(), nullptr);
    EXPECT_EQ(plain->selectedDynamicBlockIndex(), -1);
}

TEST_F(VehicleAssemblyTest, SelectingFlashesGreenWhenAskedAndOnlyForOwnActuators) {
    runtime.AddSystem(std::make_unique<engine::TweenSystem>());
    VehicleController* v = NewVehicle();
    v->Initialize(nullptr);
    BlockSpec spec{"S", BlockType::Servo, {{0, 0, 0}, {1, 0, 0}}, {}};
    spec.sprites = 1;
    Servo* own = MakeBlock<Servo>(spec, &v->transform());
    // Made like the other servo but not entered in the vehicle's list, which is what makes it
    // foreign.
    Servo* foreign = MakeBlock<Servo>(spec);
    v->blocks().emplace_back(own);
    auto colour = [](BlockBase* b) {
        return b->sceneObject().GetComponentInChildren<engine::SpriteRenderer>()->color();
    };
    const engine::Color green{0, 1, 0, 1};

    // Initialize found no actuator, so the index is still -1; the first step leads to 0, the servo
    // added since.
    v->SelectNextDynamicBlock(false);
    EXPECT_EQ(v->selectedDynamicBlock(), own);
    EXPECT_EQ(colour(own), engine::Color::white());
    v->SelectNextDynamicBlock(true);  // wraps onto the same one, flashing
    // Read without running a frame, so this is the starting colour of the flash before any fading.
    EXPECT_EQ(colour(own), green);

    v->SelectDynamicBlock(foreign);
    EXPECT_EQ(v->selectedDynamicBlock(), own);
    // A foreign actuator is ignored altogether: it is neither selected nor flashed.
    EXPECT_EQ(colour(foreign), engine::Color::white());
}

TEST_F(VehicleAssemblyTest, AddAndDeleteKeepBothSidesAndTheLists) {
    VehicleController* v = Build("blocks=0_1,1_2;wheels=0_1;block_joints=0_0_1_0;wheel_joints=1_0_0;");
    BlockBase* hub = BlockWithId(v, 1);
    WheelBase* wheel = v->wheels()[0].Get();

    BlockBase* extra = MakeBlock({"Extra", BlockType::Spacer, {{0, 0, 0}}, {}}, &v->transform());
    // The new block's point comes first, then the point it is joined to. The test does not place
    // Extra, so the link comes from the two points named here.
    v->AddBlock(PointOf(extra, 0), PointOf(hub, 1));
    EXPECT_EQ(v->blocks().back().Get(), extra);
    EXPECT_EQ(PointOf(hub, 1)->connectedBlock(), extra);
    EXPECT_EQ(PointOf(extra, 0)->connectedBlock(), hub);

    v->DeleteWheel(wheel);
    EXPECT_TRUE(v->wheels().empty());
    EXPECT_TRUE(MountOf(hub, 0)->isEmpty());
    // The Hub joins the Base to Extra. Both must be freed at once, and Extra stays in the list
    // although nothing holds it now.
    v->DeleteBlock(hub);
    EXPECT_EQ(v->blocks().size(), 2u);
    EXPECT_TRUE(PointOf(v->baseBlock(), 0)->isEmpty());
    EXPECT_TRUE(PointOf(extra, 0)->isEmpty());
    // Id 1 can be used again in the same frame, before the deleted Hub is destroyed.
    EXPECT_EQ(v->GetNextBlockId(), 1);
}

// Pairs a faulty description with a short tag for the error it must raise; the test turns the
// exception it catches into the same tags.
struct BadVehicle {
    const char* text;
    const char* error;
};

// Adds the parameter interface to the existing fixture, so the cases share its templates and
// helpers.
class VehicleAssemblyFailsTest : public VehicleAssemblyTest, public ::testing::WithParamInterface<BadVehicle> {};

TEST_P(VehicleAssemblyFailsTest, FailsWithItsOwnErrorAndLeavesNothingBehind) {
    const BadVehicle& c = GetParam();
    VehicleTreeData data;
    data.Deserialize(c.text);
    VehicleController* v = NewVehicle();
    // The vehicle is destroyed at the end of the frame, and the handle is what can still be asked
    // after that.
    engine::Handle<VehicleController> handle(v);
    std::string thrown;
    // Other exceptions are not caught and fail the test by themselves. If nothing is thrown, no
    // tag is set and the comparison below fails.
    try {
        v->Initialize(data);
    } catch (const ArgumentOutOfRangeError&) {
        thrown = "type";
    } catch (const NoMatchingElementError&) {
        thrown = "id";
    } catch (const IndexOutOfRangeError&) {
        thrown = "index";
    }
    EXPECT_EQ(thrown, c.error) << c.text;
    // The vehicle object outlives the failure until the frame ends, but it is already switched off
    // and its block list is empty.
    EXPECT_FALSE(v->sceneObject().activeSelf());
    EXPECT_TRUE(v->blocks().empty());
    EndFrame();
    EXPECT_FALSE(handle);
    // The search covers the whole runtime, so parts dropped from the lists but left in the scene
    // would be found, the template's own Base among them.
    EXPECT_TRUE(runtime.FindObjectsByType<BlockBase>().empty()) << c.text;
    EXPECT_TRUE(runtime.FindObjectsByType<WheelBase>().empty()) << c.text;
}

// A type fails when it is unknown or has no template. An id fails when a joint names a block or
// wheel that does not exist, such as block 7. An index fails outside the part's own range: the
// Base has points 0 to 3, so 4 is too high, and the Hub's single mount is 0, so 1 is too high.
INSTANTIATE_TEST_SUITE_P(VehicleAssemblyTest, VehicleAssemblyFailsTest,
                         ::testing::Values(BadVehicle{"blocks=0_1,1_2,2_99;", "type"},
                                           BadVehicle{"blocks=0_1,1_0;", "type"},
                                           BadVehicle{"blocks=0_1,1_3;", "type"},  // no Claw template here
                                           BadVehicle{"blocks=0_1,1_2;wheels=0_3;", "type"},
                                           BadVehicle{"blocks=0_1,1_2;block_joints=0_0_7_0;", "id"},
                                           BadVehicle{"blocks=0_1,1_2;wheels=0_1;wheel_joints=1_0_4;", "id"},
                                           BadVehicle{"blocks=0_1,1_2;wheels=0_1;wheel_joints=9_0_0;", "id"},
                                           BadVehicle{"blocks=0_1,1_2;block_joints=0_4_1_0;", "index"},
                                           BadVehicle{"blocks=0_1,1_2;block_joints=0_0_1_-1;", "index"},
                                           BadVehicle{"blocks=0_1,1_2;wheels=0_1;wheel_joints=1_1_0;", "index"}));

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Vehicles
