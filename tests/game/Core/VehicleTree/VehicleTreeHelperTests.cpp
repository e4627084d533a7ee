/*
 * Builds small graphs of linked blocks by hand, turns them into trees and compares the results
 * with short texts. A test creates blocks, joins their points, walks from a start block with a
 * list of visited blocks, and reads the tree back through Shape or Serialize. Ids follow the order
 * in which blocks are created, so that order decides the numbers in the serialized texts. Joints
 * come out by block and point, not in the order of the Link calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"
#include "tests/game/Core/Vehicles/VehicleTestParts.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {
namespace {

using namespace Vehicles::Testing;
using Static::BlockType;
using Vehicles::BlockBase;
using Vehicles::WheelBase;

/// "Name(child,child)" by the blocks' object names.
std::string Shape(const VehicleTreeNode& node) {
    // Recurses depth first. A childless node gets no brackets, so a Base holding A, which holds B,
    // gives "Base(A(B))". A node without a block prints as "?" instead of being dereferenced.
    std::string out = node.block() ? node.block()->sceneObject().name() : "?";
    if (node.children().empty()) return out;
    out += "(";
    for (std::size_t i = 0; i < node.children().size(); ++i) {
        if (i) out += ",";
        out += Shape(*node.children()[i]);
    }
    return out + ")";
}

class VehicleTreeHelperTest : public ::testing::Test {
protected:
    // Declared before the list so that it outlives it: members are destroyed in reverse order.
    engine::Runtime runtime;
    VehicleTreeHelper::BlockList visited;

    BlockBase* Block(const std::string& name, BlockType type, std::size_t points, std::size_t mounts = 0) {
        BlockBase* b = Simple(name, type, points, mounts);
        // The counter starts at 0 in each test, since GoogleTest builds a new fixture object per
        // test. The first block created is therefore block 0 in the expected texts.
        b->Initialize(nextId++);
        return b;
    }
    int nextId = 0;
};

TEST_F(VehicleTreeHelperTest, ChainFromTheBaseSerializesParentBeforeChild) {
    BlockBase* base = Block("Base", BlockType::Base, 2);
    BlockBase* a = Block("A", BlockType::Hub, 2, 1);
    BlockBase* b = Block("B", BlockType::Bend30, 2);
    b->SetFlipped(true);
    // Comes out as joint 0_0_1_1: block 0 at point 0, block 1 at point 1.
    Link(base, 0, a, 1);
    Link(a, 0, b, 0);
    WheelBase* wheel = MakeWheel("W", Static::WheelType::Big);
    // Wheels are numbered apart from blocks, so wheel 0 does not clash with the Base's id 0.
    wheel->Initialize(0);
    Mount(a, 0, wheel);

    auto tree = VehicleTreeHelper::Build(base, visited);
    EXPECT_EQ(Shape(*tree), "Base(A(B))");
    // The start block is marked as well; the wheel is no node and does not count.
    EXPECT_EQ(visited.size(), 3u);
    // A block is written as id_type, with the type negated when it is flipped, hence 2_-7 for B.
    // The wheel joint 1_0_0 means block 1, mount 0, wheel 0.
    EXPECT_EQ(VehicleTreeHelper::Serialize(*tree).Serialize(),
              "blocks=0_1,1_2,2_-7;wheels=0_2;block_joints=0_0_1_1,1_0_2_0;wheel_joints=1_0_0;");
}

TEST_F(VehicleTreeHelperTest, DoubleLinksAndCyclesAreWalkedOnceAndWrittenPerLink) {
    BlockBase* base = Block("Base", BlockType::Base, 2);
    BlockBase* a = Block("A", BlockType::Hub, 3);
    BlockBase* b = Block("B", BlockType::Hub, 3);
    Link(base, 0, a, 0);
    Link(a, 1, b, 0);
    Link(a, 2, b, 1);     // second link between the same pair
    Link(b, 2, base, 1);  // back to the Base

    auto tree = VehicleTreeHelper::Build(base, visited);
    EXPECT_EQ(Shape(*tree), "Base(A(B))");
    const VehicleTreeData data = VehicleTreeHelper::Serialize(*tree);
    // The tree has two edges but four links are written, each once and from the block that is
    // written first: Link(b, 2, base, 1) comes out as 0_1_2_2.
    EXPECT_EQ(data.Serialize(), "blocks=0_1,1_2,2_2;block_joints=0_0_1_0,0_1_2_2,1_1_2_0,1_2_2_1;");
}

TEST_F(VehicleTreeHelperTest, BaseReachedFromElsewhereIsALeafPerLinkAndCanBeCutOff) {
    BlockBase* base = Block("Base", BlockType::Base, 3);
    BlockBase* x = Block("X", BlockType::TConnector, 3);
    BlockBase* y = Block("Y", BlockType::Spacer, 1);
    BlockBase* z = Block("Z", BlockType::Hub, 1);
    Link(x, 0, base, 0);
    Link(x, 1, base, 1);
    Link(x, 2, y, 0);
    Link(base, 2, z, 0);  // only reachable through the Base

    auto tree = VehicleTreeHelper::Build(x, visited);
    // Two links to the Base give two leaves. Z is absent because the walk does not go on through a
    // Base it meets on the way.
    EXPECT_EQ(Shape(*tree), "X(Base,Base,Y)");
    EXPECT_TRUE(VehicleTreeHelper::IsConnectedToBase(*tree, false));
    VehicleTreeHelper::RemoveBranchesConnectedToBase(*tree);
    EXPECT_EQ(Shape(*tree), "X(Y)");
    // The Base is never marked when it is not the start.
    EXPECT_EQ(visited.size(), 2u);
}

TEST_F(VehicleTreeHelperTest, RemovingBaseBranchesKeepsBranchesThatDoNotLeadThere) {
    BlockBase* base = Block("Base", BlockType::Base, 1);
    BlockBase* x = Block("X", BlockType::Connector, 3);
    BlockBase* via = Block("Via", BlockType::Spacer, 2);
    BlockBase* y = Block("Y", BlockType::Spacer, 1);
    Link(x, 0, via, 0);
    Link(via, 1, base, 0);
    Link(x, 1, y, 0);

    auto tree = VehicleTreeHelper::Build(x, visited);
    EXPECT_EQ(Shape(*tree), "X(Via(Base),Y)");
    // The flag chooses the depth. With false just the direct children are looked at, and here the
    // Base is a grandchild, behind Via.
    EXPECT_FALSE(VehicleTreeHelper::IsConnectedToBase(*tree, false));
    EXPECT_TRUE(VehicleTreeHelper::IsConnectedToBase(*tree, true));
    // Via goes too, because the whole branch leading to the Base is cut and not just the leaf.
    VehicleTreeHelper::RemoveBranchesConnectedToBase(*tree);
    EXPECT_EQ(Shape(*tree), "X(Y)");

    // A leaf is connected to nothing, even when it is the Base itself.
    VehicleTreeNode leaf(base);
    EXPECT_FALSE(VehicleTreeHelper::IsConnectedToBase(leaf, true));
}

TEST_F(VehicleTreeHelperTest, BreadthFirstTreeHangsBlocksUnderTheFirstLevelThatReachesThem) {
    // Base links A and C; A links B; B also links C. Depth first puts C
    // under B, breadth first under the Base.
    BlockBase* base = Block("Base", BlockType::Base, 2);
    BlockBase* a = Block("A", BlockType::Hub, 2);
    BlockBase* b = Block("B", BlockType::Hub, 2);
    BlockBase* c = Block("C", BlockType::Hub, 2);
    Link(base, 0, a, 0);
    Link(base, 1, c, 0);
    Link(a, 1, b, 0);
    Link(b, 1, c, 1);

    // A list of its own, because marks left by this walk would hide the blocks from the second
    // one.
    VehicleTreeHelper::BlockList depthVisited;
    EXPECT_EQ(Shape(*VehicleTreeHelper::Build(base, depthVisited)), "Base(A(B(C)))");
    // C is taken at the Base's own level, before A's children are looked at, so B finds it already
    // marked.
    EXPECT_EQ(Shape(*VehicleTreeHelper::BuildPerBlock(base, visited, false)), "Base(A(B),C)");
}

TEST_F(VehicleTreeHelperTest, BreadthFirstStopsAtVisitedActuatorsAndAtOtherBases) {
    BlockBase* base = Block("Base", BlockType::Base, 3);
    BlockBase* a = Block("A", BlockType::Hub, 2);
    BlockBase* servo = Block("S", BlockType::Servo, 2);
    BlockBase* beyond = Block("Beyond", BlockType::Hub, 2);
    Link(base, 0, a, 0);
    Link(base, 1, servo, 0);
    Link(servo, 1, beyond, 0);

    // Marking the servo beforehand closes that way: neither it nor Beyond behind it enters the
    // tree.
    visited.emplace_back(servo);
    EXPECT_EQ(Shape(*VehicleTreeHelper::BuildPerBlock(base, visited, false)), "Base(A)");

    // From the far side the Base is a leaf, once, and what hangs on it is not reached.
    Link(beyond, 1, base, 2);
    VehicleTreeHelper::BlockList fromBeyond{servo};
    EXPECT_EQ(Shape(*VehicleTreeHelper::BuildPerBlock(beyond, fromBeyond, false)), "Beyond(Base)");
}

TEST_F(VehicleTreeHelperTest, IgnoringDynamicBlocksSkipsThemWithoutMarking) {
    BlockBase* hub = Block("Hub", BlockType::Hub, 1);
    BlockBase* servo = Block("S", BlockType::Servo, 2);
    BlockBase* spacer = Block("Spacer", BlockType::Spacer, 1);
    Link(hub, 0, servo, 0);
    Link(servo, 1, spacer, 0);

    // The spacer is lost along with the servo, since the servo is its sole link to the hub.
    EXPECT_EQ(Shape(*VehicleTreeHelper::BuildPerBlock(hub, visited, true)), "Hub");
    EXPECT_EQ(visited.size(), 1u);

    // The assignment empties the list first, so the hub marked by the walk above is unmarked again
    // for this one.
    auto tree = VehicleTreeHelper::Build(hub, visited = {});
    VehicleTreeHelper::RemoveDynamicBranches(*tree);
    EXPECT_EQ(Shape(*tree), "Hub");
}

TEST_F(VehicleTreeHelperTest, SerializeLeavesOutWhatTheTreeDoesNotReachButKeepsLinksOut) {
    BlockBase* base = Block("Base", BlockType::Base, 1);
    BlockBase* a = Block("A", BlockType::Hub, 2);
    BlockBase* lone = Block("Lone", BlockType::Hub, 1, 1);
    WheelBase* wheel = MakeWheel("W");
    Mount(lone, 0, wheel);
    Link(base, 0, a, 0);

    auto tree = VehicleTreeHelper::Build(base, visited);
    EXPECT_EQ(VehicleTreeHelper::Serialize(*tree).Serialize(), "blocks=0_1,1_2;block_joints=0_0_1_0;");

    // A tree cut short still writes its link to the block beyond.
    VehicleTreeNode onlyBase(base);
    // Joints are read from the block's points and not from the node's children. Block 1 is
    // therefore named in a joint although it has no record of its own.
    EXPECT_EQ(VehicleTreeHelper::Serialize(onlyBase).Serialize(), "blocks=0_1;block_joints=0_0_1_0;");
}

TEST_F(VehicleTreeHelperTest, LogWritesOneIndentedLinePerNode) {
    BlockBase* base = Block("Base", BlockType::Base, 1);
    BlockBase* hub = Block("Hub", BlockType::Hub, 2);
    BlockBase* spacer = Block("Spacer", BlockType::Spacer, 1);
    Link(base, 0, hub, 0);
    Link(hub, 1, spacer, 0);

    // Must exist before Log runs, or the lines would not be captured.
    engine::LogCapture capture;
    VehicleTreeHelper::Log(*VehicleTreeHelper::Build(base, visited), 0);
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "Base");
    EXPECT_EQ(capture.lines()[1].text, "-Hub");
    EXPECT_EQ(capture.lines()[2].text, "--Spacer");
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::VehicleTree
