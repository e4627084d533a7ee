/*
 * Checks the links between single blocks and wheels made by hand, with no vehicle around them, and
 * then how a block flips and changes colour. A connection point records its own partner, so a
 * complete link takes a record on both sides. Delete clears these records at once, while the
 * objects themselves live until the frame ends. The tests therefore look at the state twice,
 * before and after EndFrame, and use handles for what may be gone by then.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "tests/game/Core/Vehicles/VehicleTestParts.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {
namespace {

using namespace Testing;
using Static::BlockType;

class ConnectionPointsTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    // Runs one frame of a sixtieth of a second. Pending destruction takes effect at its end, and
    // running tweens advance by that time.
    void EndFrame() { runtime.Frame(1.0f / 60.0f); }
};

TEST_F(ConnectionPointsTest, CreationNumbersPointsByListPosition) {
    BlockSpec spec{"T", BlockType::TConnector, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {0, 2, 0}}, 7};
    BlockBase* block = MakeBlock(spec);
    ASSERT_EQ(block->blockConnectionPoints().size(), 3u);
    // Points and mounts are counted separately, each from 0 in the order of their list.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PointOf(block, i)->index(), i);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(MountOf(block, i)->index(), i);
    EXPECT_EQ(PointOf(block, 2)->block(), block);

    BlockBase* bare = Simple("Bare", BlockType::Spacer, 2);
    EXPECT_TRUE(bare->wheelConnectionPoints().empty());
}

TEST_F(ConnectionPointsTest, ConnectAndDisconnectChangeOneSideOnly) {
    BlockBase* a = Simple("A", BlockType::Hub, 2);
    BlockBase* b = Simple("B", BlockType::Hub, 2);
    // Writes A's side alone; B would need a call of its own to know about the link.
    PointOf(a, 1)->Connect(PointOf(b, 0));
    EXPECT_FALSE(PointOf(a, 1)->isEmpty());
    EXPECT_EQ(PointOf(a, 1)->connectedBlock(), b);
    EXPECT_TRUE(PointOf(b, 0)->isEmpty());
    EXPECT_EQ(PointOf(b, 0)->connectedBlock(), nullptr);

    // Link fills both sides. Disconnecting B's point then leaves A's record standing, so code that
    // undoes a link has to clear both ends.
    Link(a, 1, b, 0);
    PointOf(b, 0)->Disconnect();
    EXPECT_TRUE(PointOf(b, 0)->isEmpty());
    EXPECT_EQ(PointOf(a, 1)->connectedPoint(), PointOf(b, 0));

    WheelBase* wheel = MakeWheel("W");
    BlockBase* c = Simple("C", BlockType::Hub, 1, 1);
    // The same holds for mounts: the wheel does not learn of its mount from this call.
    MountOf(c, 0)->Connect(wheel);
    EXPECT_FALSE(MountOf(c, 0)->isEmpty());
    EXPECT_EQ(wheel->connectedPoint(), nullptr);
}

TEST_F(ConnectionPointsTest, DeletingABlockFreesItsNeighboursAtOnceAndItsWheels) {
    BlockBase* middle = Simple("Middle", BlockType::Connector, 2, 1);
    BlockBase* left = Simple("Left", BlockType::Hub, 1);
    BlockBase* right = Simple("Right", BlockType::Hub, 1);
    WheelBase* wheel = MakeWheel("W");
    Link(middle, 0, left, 0);
    Link(middle, 1, right, 0);
    Mount(middle, 0, wheel);
    // Handles turn false once their object is destroyed, so they can still be asked after the
    // frame, when the raw pointers can no longer be used.
    engine::Handle<BlockBase> middleHandle(middle);
    engine::Handle<WheelBase> wheelHandle(wheel);
    engine::Handle<WheelConnectionPoint> mount(MountOf(middle, 0));

    middle->Delete();
    // Same frame: partners are free, the block still exists until the frame ends.
    EXPECT_TRUE(PointOf(left, 0)->isEmpty());
    EXPECT_TRUE(PointOf(right, 0)->isEmpty());
    EXPECT_TRUE(PointOf(middle, 0)->isEmpty());
    EXPECT_TRUE(mount->isEmpty());
    EXPECT_EQ(wheel->connectedPoint(), nullptr);
    EXPECT_TRUE(middleHandle);

    // The wheel and the mount go with the block. Left and Right stay alive, since deletion does
    // not spread to linked blocks.
    EndFrame();
    EXPECT_FALSE(middleHandle);
    EXPECT_FALSE(wheelHandle);
    EXPECT_FALSE(mount);
}

TEST_F(ConnectionPointsTest, DeletingAWheelFreesItsMountAndRepeatsHarmlessly) {
    BlockBase* block = Simple("B", BlockType::Hub, 1, 1);
    WheelBase* wheel = MakeWheel("W");
    Mount(block, 0, wheel);
    engine::Handle<WheelBase> wheelHandle(wheel);

    wheel->Delete();
    EXPECT_TRUE(MountOf(block, 0)->isEmpty());
    EXPECT_EQ(wheel->connectedPoint(), nullptr);
    // A second call in the same frame is allowed because the wheel object still exists. After
    // EndFrame the pointer would dangle.
    wheel->Delete();
    EndFrame();
    EXPECT_FALSE(wheelHandle);
    EXPECT_TRUE(MountOf(block, 0)->isEmpty());
}

TEST_F(ConnectionPointsTest, PartnerDestroyedWithoutUnlinkingCountsAsEmpty) {
    BlockBase* a = Simple("A", BlockType::Hub, 1, 1);
    BlockBase* b = Simple("B", BlockType::Hub, 1);
    WheelBase* wheel = MakeWheel("W");
    Link(a, 0, b, 0);
    Mount(a, 0, wheel);

    // Destroys the objects directly, without Delete, so nothing clears A's records. A's points
    // have to notice by themselves that the partner is gone.
    engine::Destroy(b->sceneObject());
    engine::Destroy(wheel->sceneObject());
    EXPECT_FALSE(PointOf(a, 0)->isEmpty());  // destruction waits for the end of the frame
    EndFrame();
    EXPECT_TRUE(PointOf(a, 0)->isEmpty());
    EXPECT_EQ(PointOf(a, 0)->connectedBlock(), nullptr);
    EXPECT_TRUE(MountOf(a, 0)->isEmpty());
}

TEST_F(ConnectionPointsTest, FlipSetsTheScaleWhateverItWas) {
    BlockBase* block = Simple("B", BlockType::Bend30, 2);
    // An uneven scale shows that SetFlipped writes all three axes and does not just change the
    // sign of y: (2, 3, 4) becomes (1, -1, 1), not (2, -3, 4).
    block->transform().SetLocalScale({2, 3, 4});
    block->SetFlipped(true);
    EXPECT_TRUE(block->isFlipped());
    EXPECT_EQ(block->transform().localScale(), engine::Vector3(1, -1, 1));
    block->SetFlipped(false);
    EXPECT_FALSE(block->isFlipped());
    EXPECT_EQ(block->transform().localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(ConnectionPointsTest, SetColorTintsEverySpriteAndBlinkFadesBackToWhite) {
    // Blink fades by a tween, which advances only while this system runs in the frame.
    runtime.AddSystem(std::make_unique<engine::TweenSystem>());
    BlockSpec spec{"B", BlockType::Servo, {{0, 0, 0}}, {}};
    // Two sprites, so that colouring just the first one found would fail the test.
    spec.sprites = 2;
    BlockBase* block = MakeBlock(spec);
    auto sprites = block->sceneObject().GetComponentsInChildren<engine::SpriteRenderer>();
    ASSERT_EQ(sprites.size(), 2u);

    block->SetColor({1, 0, 0, 1});
    for (auto* s : sprites) EXPECT_EQ(s->color(), engine::Color(1, 0, 0, 1));

    const engine::Color green{0, 1, 0, 1};
    // The block is red at this point, yet the fade ends at white: Blink does not bring back the
    // earlier colour.
    block->Blink(green);
    for (auto* s : sprites) EXPECT_EQ(s->color(), green);  // starts at once
    // Two frames are about 0.033 s, well inside the fade, so the colour must lie strictly between
    // its two ends.
    EndFrame();
    EndFrame();
    for (auto* s : sprites) {
        EXPECT_NE(s->color(), green);
        EXPECT_NE(s->color(), engine::Color::white());
    }
    for (int i = 0; i < 30; ++i) EndFrame();  // well past 0.3 s
    for (auto* s : sprites) EXPECT_EQ(s->color(), engine::Color::white());
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Vehicles
