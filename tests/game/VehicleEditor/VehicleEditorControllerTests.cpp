/*
 * Drives the vehicle editor's controller through takes, drags, key presses and releases, then
 * checks its state, the vehicle, the currency and the stored text. A typical case calls Start,
 * takes a part away from the vehicle, drags it near a free point so that it snaps, holds one more
 * frame to confirm the snap, and releases it. The release either links, charges, announces and
 * saves the part, or discards it. Baselines such as currency and stored text are therefore read
 * after Start and before the release. A probe reaches the just-snapped flag and runs a snap
 * attempt directly where an exact distance matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"
#include "tests/game/VehicleEditor/EditorFixture.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor::Testing {
namespace {

using Static::BlockType;
using Static::WheelType;
using Vehicles::WheelConnectionPoint;

// Tolerance in world units for positions and axis components that have been through float rotation
// and so cannot be compared exactly.
constexpr float EPS = 1e-3f;

// Drops z, so that a difference in depth does not count in the distances measured below.
engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

// The index is the point number used in the stored text: in block_joints, 0_0_1_0 joins point 0 of
// block 0 to point 0 of block 1. It is not range-checked here, so callers must pass a point that
// the block has.
BlockConnectionPoint* Point(const BlockBase& block, int index) {
    return block.blockConnectionPoints()[static_cast<std::size_t>(index)].Get();
}

/// A static box where nothing of the vehicle is: snaps onto it must fail.
engine::BoxCollider* Obstacle(engine::Runtime& rt, engine::Vector2 at, engine::Vector2 size) {
    engine::SceneObject& o = rt.CreateObject("Obstacle");
    o.transform().SetPosition({at.x, at.y, 0});
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

// Builds the tree from the Base, with a fresh visited list for each call, and writes it in the
// same text form that storage holds. Comparing two such strings therefore compares blocks, wheels
// and joints in one step.
std::string Text(const VehicleController& v) {
    VehicleTree::VehicleTreeHelper::BlockList visited;
    auto tree = VehicleTree::VehicleTreeHelper::Build(v.baseBlock(), visited);
    return VehicleTree::VehicleTreeHelper::Serialize(*tree).Serialize();
}

class VehicleEditorControllerTest : public EditorTest {
protected:
    /// The Base's free top point: the starter's Base links left and right only.
    engine::Vector2 BaseTop() const { return XY(Point(*vehicle().baseBlock(), 2)->transform().position()); }
    /// A drag point from which a Connector's point 0 lies 0.7 from the Base top.
    engine::Vector2 NearBaseTop() const { return BaseTop() + engine::Vector2(0.5f, 0.7f); }

    /// Takes a Connector and drags it near the Base top: it snaps there.
    BlockBase* SnapConnector() {
        // The take happens 2 units right and 2 up from the target, so that the DragTo is a real
        // movement: a part taken at the target and left there does not snap. The block is returned
        // whether or not it snapped, so callers check newBlockCurrentConnection themselves.
        BlockBase* block = TakeBlock(BlockType::Connector, NearBaseTop() + engine::Vector2(2, 2));
        DragTo(NearBaseTop());
        return block;
    }

    int changes = 0;
    void CountChanges() {
        // Needs the controller, so it comes after Start, and changes raised before this call are
        // not counted. Each call adds a subscription; calling it twice in one test would count
        // every change twice.
        controller->vehicleChanged().Subscribe([this] { ++changes; });
    }
};

// ---- Placing --------------------------------------------------------------

TEST_F(VehicleEditorControllerTest, APlacedBlockIsPaidOnceAnnouncedAndSavedAtTheEndOfItsFrame) {
    Start();
    CountChanges();
    const int before = storage->softCurrency();
    const std::string storedBefore = StoredVehicle();

    BlockBase* block = SnapConnector();
    ASSERT_NE(block, nullptr);
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    HoldFrame();  // the snap is confirmed on the next frame
    EXPECT_EQ(block->blockType(), BlockType::Connector);

    Release();
    EXPECT_EQ(controller->newBlock(), nullptr);
    EXPECT_EQ(storage->softCurrency(), before - cost(BlockType::Connector));
    EXPECT_EQ(changes, 1);
    // The starter's five blocks and the new one, which is appended at the end.
    ASSERT_EQ(vehicle().blocks().size(), 6u);
    EXPECT_EQ(vehicle().blocks().back().Get(), block);
    // The link is held on both points, so both directions are checked; a link set on one side
    // alone would leave the other point looking free.
    EXPECT_EQ(Point(*block, 0)->connectedPoint(), Point(*vehicle().baseBlock(), 2));
    EXPECT_EQ(Point(*vehicle().baseBlock(), 2)->connectedPoint(), Point(*block, 0));

    // The file holds the new vehicle, which reads back to the same vehicle.
    const std::string stored = StoredVehicle();
    EXPECT_NE(stored, storedBefore);
    EXPECT_EQ(stored, Text(vehicle()));
    // Assembled at the origin with no turn, so its world positions can be compared directly with
    // those of the edited vehicle, whose Base stands there too. Blocks are paired by id, so the
    // comparison does not depend on the order in which the text lists them.
    VehicleController* again = RV::Assemble(stored);
    ASSERT_EQ(again->blocks().size(), vehicle().blocks().size());
    for (const auto& b : vehicle().blocks()) {
        BlockBase* twin = RV::BlockWithId(again, b->id());
        ASSERT_NE(twin, nullptr) << b->id();
        EXPECT_LT(engine::Vector2::Distance(XY(twin->transform().position()), XY(b->transform().position())), EPS);
        EXPECT_NEAR(RV::WorldAngle(twin->transform()), RV::WorldAngle(b->transform()), 0.05f);
    }

    // Later frames charge nothing more.
    HoldFrame();
    EXPECT_EQ(storage->softCurrency(), before - cost(BlockType::Connector));
    EXPECT_EQ(changes, 1);
}

// The colour follows the state of the part: red in the frame of the snap, while justSnapped is
// set; green once the following frame has cleared the flag and kept the connection; white after
// placement. Checking the flag along with the colour shows that the change comes from the
// confirming frame and not from the snap itself.
TEST_F(VehicleEditorControllerTest, ASnapTurnsGreenOnlyAfterTheNextFramesCheck) {
    Start();
    BlockBase* block = SnapConnector();
    auto* sprite = block->sceneObject().GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    EXPECT_TRUE(VehicleEditorControllerProbe::justSnapped(*controller));
    EXPECT_EQ(sprite->color(), VehicleEditorController::RED);
    HoldFrame();
    EXPECT_FALSE(VehicleEditorControllerProbe::justSnapped(*controller));
    EXPECT_NE(controller->newBlockCurrentConnection(), nullptr);
    EXPECT_EQ(sprite->color(), VehicleEditorController::GREEN);
    Release();
    EXPECT_EQ(sprite->color(), VehicleEditorController::WHITE);
}

TEST_F(VehicleEditorControllerTest, ReleasingWithoutASnapDiscardsThePartForFree) {
    Start();
    CountChanges();
    const int before = storage->softCurrency();
    const std::string storedBefore = StoredVehicle();

    BlockBase* block = TakeBlock(BlockType::Connector, {8, 8});  // far from every point
    ASSERT_NE(block, nullptr);
    // A released part may be destroyed, which would leave the raw pointer dangling. The handle
    // turns false instead, and it is read after one further frame so that the destruction has
    // taken effect.
    engine::Handle<BlockBase> handle(block);
    DragTo({8.5f, 8});
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    Release();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(controller->newBlock(), nullptr);
    EXPECT_EQ(storage->softCurrency(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    EXPECT_EQ(StoredVehicle(), storedBefore);
}

TEST_F(VehicleEditorControllerTest, TakingAndReleasingWithoutMovingNeverSnaps) {
    Start();
    const int before = storage->softCurrency();
    // The take point is already in reach, 0.7 from the Base top against a limit of 1, so the
    // missing movement is the one thing that keeps the part from snapping.
    engine::Handle<BlockBase> block(TakeBlock(BlockType::Connector, NearBaseTop()));
    ASSERT_TRUE(block);
    Release();
    Frame();
    EXPECT_FALSE(block);
    EXPECT_EQ(storage->softCurrency(), before);
}

TEST_F(VehicleEditorControllerTest, AWheelSnapsToAFreeMountAndIsPaidOnPlacement) {
    // The starter without its second wheel: the left Hub's mount is free.
    Start("blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;wheel_joints=2_0_0;");
    CountChanges();
    const int before = storage->softCurrency();
    BlockBase* hub = RV::BlockWithId(&vehicle(), 4);
    ASSERT_NE(hub, nullptr);
    WheelConnectionPoint* mount = hub->wheelConnectionPoints()[0].Get();
    const engine::Vector2 at = XY(mount->transform().position());

    WheelBase* wheel = TakeWheel(WheelType::Small, at + engine::Vector2(3, 3));
    ASSERT_NE(wheel, nullptr);
    // About 0.45 from the mount, so the distance check after it passes only if the snap moved the
    // wheel onto the mount; merely following the drag point would fail it.
    DragTo(at + engine::Vector2(0.4f, -0.2f));
    ASSERT_NE(controller->newWheelCurrentConnection(), nullptr);
    EXPECT_LT(engine::Vector2::Distance(XY(wheel->transform().position()), at), EPS);
    HoldFrame();
    Release();
    EXPECT_EQ(storage->softCurrency(), before - cost(WheelType::Small));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mount->wheel(), wheel);
    EXPECT_EQ(vehicle().wheels().size(), 2u);
    EXPECT_EQ(StoredVehicle(), Text(vehicle()));
}

// ---- Snapping -------------------------------------------------------------

struct ReachCase {
    // Distance from the Connector's point 0 to the Base's top point, in world units.
    float gap;
    bool snaps;
};

class SnapReachTest : public VehicleEditorControllerTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SnapReachTest, APairAtTheSnapDistanceIsACandidateAndOneBeyondIsNot) {
    Start();
    // A Connector lying on the Base's axis, its point 0 straight above the
    // Base top by the gap, in the same plane.
    BlockBase* block = TakeBlock(BlockType::Connector, {8, 8});
    // The block is placed by hand and the attempt is called through the probe, because the tested
    // gaps differ by as little as 0.0001 and must not pass through pointer coordinates.
    ASSERT_NE(block, nullptr);
    const engine::Vector3 top = Point(*vehicle().baseBlock(), 2)->transform().position();
    // Compared exactly on purpose: the gap is added to these values, so even a small offset here
    // could push the 1.0 case over the limit.
    ASSERT_EQ(top.x, 0.0f);
    ASSERT_EQ(top.y, 0.5f);
    // The Connector's point 0 lies half a unit left of its centre, so x = 0.5 puts the point at x
    // = 0, right above the Base top. With a gap of 1.0 the centre is at (0.5, 1.5) and the point
    // at (0, 1.5).
    block->transform().SetPosition({0.5f, 0.5f + GetParam().gap, 0});
    VehicleEditorControllerProbe::TryToSnapNewBlock(*controller);
    EXPECT_EQ(controller->newBlockCurrentConnection() != nullptr, GetParam().snaps) << GetParam().gap;
}

// The limit is inclusive: exactly 1.0 still snaps and 1.0001 does not.
INSTANTIATE_TEST_SUITE_P(Distances, SnapReachTest,
                         ::testing::Values(ReachCase{1.0f, true}, ReachCase{1.0001f, false}, ReachCase{0.5f, true}));

TEST_F(VehicleEditorControllerTest, ASnappedBlockHoldsWithinTheUnsnapRadiusAndFollowsBeyondIt) {
    Start();
    BlockBase* block = SnapConnector();
    HoldFrame();
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    const engine::Vector3 snapped = block->transform().position();

    // The hold radius is measured from the drag point where the snap happened, not from the
    // snapped block. That point is (0.5, 1.2), while the block's centre has jumped to about (0,
    // 1), so the pointer at (0.79, 1.2) is 0.29 from the first but about 0.8 from the second.
    DragTo(NearBaseTop() + engine::Vector2(0.29f, 0));
    EXPECT_EQ(block->transform().position(), snapped);
    EXPECT_FALSE(VehicleEditorControllerProbe::justSnapped(*controller));

    // Beyond the radius it leaves the snap and a new attempt runs (here it
    // finds the same point again).
    DragTo(NearBaseTop() + engine::Vector2(0.31f, 0));
    // The flag was clear just before, so seeing it set again proves that a new attempt ran. Point
    // 0 would now be at (0.31, 1.2), about 0.77 from the Base top and so still in reach.
    EXPECT_TRUE(VehicleEditorControllerProbe::justSnapped(*controller));
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);

    // Far off, it follows the drag point, red and unconnected.
    DragTo({8, 8});
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    EXPECT_LT(engine::Vector2::Distance(XY(block->transform().position()), {8, 8}), 0.02f);
}

TEST_F(VehicleEditorControllerTest, KeyRWhileSnappedTurnsInPlaceAndUnsnaps) {
    Start();
    BlockBase* block = SnapConnector();
    HoldFrame();
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    const engine::Vector3 snapped = block->transform().position();

    // The snapped Connector stands upright on the Base top. The key ends the connection and sets
    // the angle from the custom turn count alone, one step being -90 degrees, while the position
    // stays where the snap had put it.
    KeyDownFrame(engine::KeyCode::R);
    EXPECT_EQ(controller->newBlockCustomRotation(), 1);
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    EXPECT_NEAR(RV::WorldAngle(block->transform()), -90.0f, 0.01f);  // the snap's turn is dropped
    EXPECT_EQ(block->transform().position(), snapped);               // about its own pivot

    // The count wraps after four quarter turns: 1, 2, 3, then back to 0.
    for (int expected : {2, 3, 0}) {
        KeyDownFrame(engine::KeyCode::R);
        EXPECT_EQ(controller->newBlockCustomRotation(), expected);
    }

    // Released without moving: nothing placed, nothing paid.
    const int before = storage->softCurrency();
    engine::Handle<BlockBase> handle(block);
    // The turns leave the part close to the Base top but do not start a new snap attempt, so
    // without a drag there is no connection to place and the part is discarded.
    Release();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(storage->softCurrency(), before);
    EXPECT_EQ(vehicle().blocks().size(), 5u);
}

TEST_F(VehicleEditorControllerTest, ASnapThatOverlapsOnTheNextFrameFallsBackAndIsDiscarded) {
    Start();
    const int before = storage->softCurrency();
    BlockBase* block = SnapConnector();
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    const engine::Vector2 snappedAt = XY(block->transform().position());

    // Something appears where the block snapped before the confirming frame.
    Obstacle(runtime, snappedAt, {0.3f, 0.3f});
    HoldFrame();
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    // Losing the snap restores both parts of the pose: the position returns to the drag point and
    // the angle to the unturned 0, since R was not pressed.
    EXPECT_LT(engine::Vector2::Distance(XY(block->transform().position()), NearBaseTop()), 0.02f);
    EXPECT_NEAR(RV::WorldAngle(block->transform()), 0.0f, 0.01f);

    engine::Handle<BlockBase> handle(block);
    Release();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(storage->softCurrency(), before);
}

TEST_F(VehicleEditorControllerTest, WhenEveryCandidateOverlapsThePartStaysAtTheDragPoint) {
    Start();
    // A Connector snapped on the Base top would lie along (0, 0.5..1.5).
    Obstacle(runtime, BaseTop() + engine::Vector2(0, 0.5f), {0.2f, 0.6f});
    BlockBase* block = SnapConnector();
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    EXPECT_LT(engine::Vector2::Distance(XY(block->transform().position()), NearBaseTop()), 0.02f);
    EXPECT_NEAR(RV::WorldAngle(block->transform()), 0.0f, 0.01f);
    HoldFrame();
    EXPECT_EQ(controller->newBlockCurrentConnection(), nullptr);
    const int before = storage->softCurrency();
    Release();
    EXPECT_EQ(storage->softCurrency(), before);
    EXPECT_EQ(vehicle().blocks().size(), 5u);
}

// The turned and mirrored state a block has before it is dragged to the Base: how often R is
// pressed, and whether T is pressed once.
struct TurnCase {
    BlockType type;
    int rotations;
    bool flipped;
};

class SnapTurnTest : public VehicleEditorControllerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SnapTurnTest, TheSnapLeavesTheRightAxesOppositeAndThePointsTogether) {
    Start();
    // The part is taken and turned at (8, 8), out of reach of the vehicle, so the snap at the end
    // starts from the finished turn and has to add whatever rotation is still needed.
    Press({8, 8});
    Frame();
    EditorUI::VehicleEditorUIBlockItem* item = BlockItem(GetParam().type);
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(item);
    BlockBase* block = controller->newBlock();
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < GetParam().rotations; ++i) KeyDownFrame(engine::KeyCode::R);
    if (GetParam().flipped) KeyDownFrame(engine::KeyCode::T);
    DragTo(BaseTop() + engine::Vector2(0.3f, 0.6f));

    const PossibleBlockConnection* connection = controller->newBlockCurrentConnection();
    ASSERT_NE(connection, nullptr);
    // The pair is read from the connection because which of the block's points gets chosen can
    // depend on its turn. Two joined points must face each other, so their right axes cancel out:
    // if one is (0, 1), the other is (0, -1).
    const engine::Vector3 a = connection->point1()->transform().right();
    const engine::Vector3 b = connection->point2()->transform().right();
    EXPECT_NEAR(a.x, -b.x, EPS);
    EXPECT_NEAR(a.y, -b.y, EPS);
    EXPECT_LT(engine::Vector3::Distance(connection->point1()->transform().position(),
                                        connection->point2()->transform().position()),
              EPS);
}

INSTANTIATE_TEST_SUITE_P(Blocks, SnapTurnTest,
                         ::testing::Values(TurnCase{BlockType::Connector, 0, false},
                                           TurnCase{BlockType::Connector, 2, false},
                                           TurnCase{BlockType::Spacer, 3, false}, TurnCase{BlockType::Bend90, 1, false},
                                           TurnCase{BlockType::Connector30, 0, true},
                                           TurnCase{BlockType::Bend30, 1, true}, TurnCase{BlockType::Hub, 0, false}));

TEST_F(VehicleEditorControllerTest, ATConnectorIsPlacedUnmirroredWhateverItsItemShows) {
    Start();
    EditorUI::VehicleEditorUIBlockItem* item = BlockItem(BlockType::TConnector);
    // The item's flip (if it offered one) and key T both ask for a mirror.
    Press(NearBaseTop() + engine::Vector2(2, 2));
    Frame();
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(item);
    BlockBase* block = controller->newBlock();
    ASSERT_NE(block, nullptr);
    KeyDownFrame(engine::KeyCode::T);
    // The request and its effect are separate: the controller records the flip, but this block
    // type does not take it on.
    EXPECT_TRUE(controller->newBlockIsFlipped());
    EXPECT_FALSE(block->isFlipped());
    DragTo(NearBaseTop());
    HoldFrame();
    Release();
    ASSERT_EQ(vehicle().blocks().back().Get(), block);
    EXPECT_FALSE(block->isFlipped());
    EXPECT_EQ(block->transform().localScale().y, 1.0f);
    // A mirrored block is stored with a minus before its type number, as in 5_-6, so the text must
    // not contain that form for this type.
    EXPECT_EQ(StoredVehicle().find("_-6"), std::string::npos);
}

TEST_F(VehicleEditorControllerTest, AMirroredBend90IsPlacedMirrored) {
    Start();
    Press(NearBaseTop() + engine::Vector2(2, 2));
    Frame();
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(BlockItem(BlockType::Bend90));
    BlockBase* block = controller->newBlock();
    KeyDownFrame(engine::KeyCode::T);
    // Unlike the TConnector, this type does take the flip, and it must survive the snap, the
    // placement and the save, where it shows as a negative type number.
    EXPECT_TRUE(block->isFlipped());
    DragTo(BaseTop() + engine::Vector2(0.3f, 0.6f));
    HoldFrame();
    Release();
    ASSERT_EQ(vehicle().blocks().back().Get(), block);
    EXPECT_NE(StoredVehicle().find("_-8"), std::string::npos);
}

// ---- Faults ---------------------------------------------------------------

TEST_F(VehicleEditorControllerTest, ASecondTakeWhileAPartIsInHandIsIgnored) {
    Start();
    BlockBase* first = TakeBlock(BlockType::Connector, {8, 8});
    ASSERT_NE(first, nullptr);
    // Counted with the first part already in hand, so any object made by the later takes would
    // show up in the difference.
    const std::size_t objects = runtime.activeScene().objectCount();

    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(BlockItem(BlockType::Spacer));
    EditorUI::VehicleEditorUIWheelItem::dragStarted.Raise(WheelItem(WheelType::Small));
    EditorUI::VehicleEditorUIRemover::dragStarted.Raise(RemoverItem());
    EXPECT_EQ(controller->newBlock(), first);
    EXPECT_EQ(controller->newWheel(), nullptr);
    EXPECT_EQ(controller->remover(), nullptr);
    // Only the three items were made.
    EXPECT_EQ(runtime.activeScene().objectCount(), objects + 3);

    // The remover in hand blocks takes the same way.
    Release();
    Remover* remover = TakeRemover({8, 8});
    ASSERT_NE(remover, nullptr);
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(BlockItem(BlockType::Spacer));
    EXPECT_EQ(controller->newBlock(), nullptr);
    EXPECT_EQ(controller->remover(), remover);
}

TEST_F(VehicleEditorControllerTest, TakingABaseItemCreatesNothingAndWarns) {
    Start();
    // Starts capturing before the event is raised, so that the warning is in the log when it is
    // counted.
    engine::LogCapture log;
    const std::size_t objects = runtime.activeScene().objectCount();
    EditorUI::VehicleEditorUIBlockItem* item = BlockItem(BlockType::Base);
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(item);
    EXPECT_EQ(controller->newBlock(), nullptr);
    EXPECT_EQ(runtime.activeScene().objectCount(), objects + 1);  // the item only
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Base"), 1u);
}

TEST_F(VehicleEditorControllerTest, APartThatCannotBePaidForIsDiscardedAndNothingSaved) {
    Start(RV::STARTER, 3);  // below the Connector's price
    CountChanges();
    const std::string storedBefore = StoredVehicle();
    // Lack of money does not stop the part from snapping; the price matters at the release. The
    // handle is kept because the part is expected to be destroyed then.
    engine::Handle<BlockBase> block(SnapConnector());
    ASSERT_NE(controller->newBlockCurrentConnection(), nullptr);
    HoldFrame();
    Release();
    Frame();
    EXPECT_FALSE(block);
    EXPECT_EQ(storage->softCurrency(), 3);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    // The refused placement must leave no half-made link: the Base's top point has to be free for
    // the next part.
    EXPECT_TRUE(Point(*vehicle().baseBlock(), 2)->isEmpty());
    EXPECT_EQ(StoredVehicle(), storedBefore);
}

TEST_F(VehicleEditorControllerTest, AStoredVehicleThatDoesNotBuildGivesTheStartVehicle) {
    // Created before Start, because the stored vehicle is read and built in there and the error
    // would otherwise be missed.
    engine::LogCapture log;
    // Reads as text, but its joint names a block that does not exist.
    Start("blocks=0_1,1_4;wheels=;block_joints=0_0_7_0;wheel_joints=;");
    EXPECT_GE(log.Count(engine::LogLevel::Error, "does not build"), 1u);
    ASSERT_NE(controller->currentVehicle(), nullptr);
    // The start data is assembled and written out again before comparing, so both sides come from
    // the same serializer and differences in how the asset's text is written do not matter.
    EXPECT_EQ(Text(vehicle()), Text(*RV::Assemble(activeBalance->startVehicleData())));
    Frame();  // the failed build is gone, the editor goes on
    ASSERT_NE(controller->currentVehicle(), nullptr);
    EXPECT_EQ(vehicle().blocks().size(), 5u);

    // And it is usable.
    SnapConnector();
    HoldFrame();
    Release();
    EXPECT_EQ(vehicle().blocks().size(), 6u);
}

TEST_F(VehicleEditorControllerTest, UsedCountsFollowTheVehicle) {
    Start();
    // The counts match the starter's text: type 2 at ids 2 and 4, type 4 at ids 1 and 3, one Base,
    // and two wheels of type 1. A type the vehicle lacks gives 0.
    EXPECT_EQ(controller->GetUsedBlocksCount(BlockType::Hub), 2);
    EXPECT_EQ(controller->GetUsedBlocksCount(BlockType::Connector), 2);
    EXPECT_EQ(controller->GetUsedBlocksCount(BlockType::Base), 1);
    EXPECT_EQ(controller->GetUsedBlocksCount(BlockType::Jaw), 0);
    EXPECT_EQ(controller->GetUsedWheelsCount(WheelType::Small), 2);
    EXPECT_EQ(controller->GetUsedWheelsCount(WheelType::Big), 0);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::VehicleEditor::Testing
