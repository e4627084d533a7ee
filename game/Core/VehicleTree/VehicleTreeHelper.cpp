/*
 * Turns the links between live blocks into trees, prunes those trees and writes them out as a
 * vehicle description. Both walks take a block's links from Neighbours and stop at blocks already
 * in the caller's visited list, so passing the same list to a second walk keeps it off the first
 * one's marked blocks. Pruning, logging and writing then work on the finished nodes, and the
 * pruning methods change the tree in place.
 */
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

using Static::BlockType;
using Vehicles::BlockBase;

namespace {

// A linear search by handle, so a walk's cost grows with the length of the visited list for each
// link it tests. The const_cast only serves to build the handle; the block is not changed here.
bool Contains(const VehicleTreeHelper::BlockList& list, const BlockBase* block) {
    engine::Handle<BlockBase> h(const_cast<BlockBase*>(block));
    return std::find(list.begin(), list.end(), h) != list.end();
}

bool IsBase(const BlockBase* block) { return block && block->blockType() == BlockType::Base; }

bool IsDynamic(const BlockBase* block) {
    return block && (block->blockType() == BlockType::Servo || block->blockType() == BlockType::HydraulicCylinder);
}

void SerializeNode(const VehicleTreeNode& node, VehicleTreeData& out) {
    const BlockBase* block = node.block();
    if (block) {
        out.blocks().emplace_back(block->id(), block->isFlipped(), block->blockType());

        auto& joints = out.blockJoints();
        for (const auto& point : block->blockConnectionPoints()) {
            if (!point || point->isEmpty()) continue;
            const std::int32_t id = block->id();
            const std::int32_t index = point->index();
            // A link is met from both of its ends, so either side of a written joint counts as a
            // match. If point 2 of block 0 is linked to point 0 of block 1, visiting block 0
            // writes 0_2_1_0, and block 1 then finds its pair (1, 0) as the second side and skips
            // it.
            bool written = std::any_of(joints.begin(), joints.end(), [&](const VehicleTreeBlocksJointData& j) {
                return (j.firstBlockId() == id && j.firstBlockConnectionPointIndex() == index) ||
                       (j.secondBlockId() == id && j.secondBlockConnectionPointIndex() == index);
            });
            if (written) continue;
            const Vehicles::BlockConnectionPoint* other = point->connectedPoint();
            joints.emplace_back(id, index, other->block()->id(), other->index());
        }

        const auto& mounts = block->wheelConnectionPoints();
        for (std::size_t i = 0; i < mounts.size(); ++i) {
            if (!mounts[i] || mounts[i]->isEmpty()) continue;
            const Vehicles::WheelBase* wheel = mounts[i]->wheel();
            out.wheels().emplace_back(wheel->id(), wheel->wheelType());
            // The mount's position in the list is stored, whereas block links store the point's
            // own index().
            out.wheelJoints().emplace_back(block->id(), static_cast<std::int32_t>(i), wheel->id());
        }
    }
    // Runs for a node whose block is gone too, so its children are still written.
    for (const auto& child : node.children()) SerializeNode(*child, out);
}

}  // namespace

std::vector<BlockBase*> VehicleTreeHelper::Neighbours(const BlockBase& block) {
    std::vector<BlockBase*> out;
    for (const auto& point : block.blockConnectionPoints()) {
        if (!point || point->isEmpty()) continue;
        // Dropping null here lets both walks use the neighbours unchecked.
        if (BlockBase* other = point->connectedBlock()) out.push_back(other);
    }
    return out;
}

VehicleTreeHelper::Node VehicleTreeHelper::Build(BlockBase* block, BlockList& visitedBlocks) {
    auto node = std::make_shared<VehicleTreeNode>(block);
    // Marked before the recursion, which is what ends a cycle: with A, B and C all linked to each
    // other, A leads to B, B to C, and C finds both others marked.
    visitedBlocks.emplace_back(block);
    if (!block) return node;
    for (BlockBase* neighbour : Neighbours(*block)) {
        // Marked blocks are tested when their link's turn comes, so a block
        // reached deeper down an earlier link is not added twice.
        if (Contains(visitedBlocks, neighbour)) continue;
        if (IsBase(neighbour))
            node->AddChild(std::make_shared<VehicleTreeNode>(neighbour));
        else
            node->AddChild(Build(neighbour, visitedBlocks));
    }
    return node;
}

VehicleTreeHelper::Node VehicleTreeHelper::BuildPerBlock(BlockBase* block, BlockList& visitedBlocks,
                                                         bool ignoreDynamic) {
    auto start = std::make_shared<VehicleTreeNode>(block);
    visitedBlocks.emplace_back(block);
    if (!block) return start;

    std::vector<VehicleTreeNodeIteration> waiting{{start, Neighbours(*block)}};
    while (!waiting.empty()) {
        // The level is moved out first because the loop below appends the next level to waiting
        // while this one is being iterated.
        std::vector<VehicleTreeNodeIteration> level = std::move(waiting);
        waiting.clear();
        for (VehicleTreeNodeIteration& entry : level) {
            for (BlockBase* neighbour : entry.blocks) {
                if (Contains(visitedBlocks, neighbour)) continue;
                if (ignoreDynamic && IsDynamic(neighbour)) continue;
                auto child = std::make_shared<VehicleTreeNode>(neighbour);
                // Marked when attached, not when expanded, so a second link from the same level
                // cannot attach the block again.
                visitedBlocks.emplace_back(neighbour);
                entry.node->AddChild(child);
                if (!IsBase(neighbour)) waiting.push_back({child, Neighbours(*neighbour)});
            }
        }
    }
    return start;
}

bool VehicleTreeHelper::IsConnectedToBase(const VehicleTreeNode& startNode, bool recursive) {
    for (const auto& child : startNode.children())
        if (IsBase(child->block())) return true;
    if (!recursive) return false;
    // Direct children were ruled out above, so this pass looks one level deeper through each of
    // them.
    for (const auto& child : startNode.children())
        if (IsConnectedToBase(*child, true)) return true;
    return false;
}

void VehicleTreeHelper::RemoveBranchesConnectedToBase(VehicleTreeNode& startNode) {
    auto& children = startNode.children();
    // The child's own block needs its own test, since IsConnectedToBase looks only below the node
    // it is given.
    std::erase_if(children,
                  [](const Node& child) { return IsBase(child->block()) || IsConnectedToBase(*child, true); });
}

void VehicleTreeHelper::RemoveDynamicBranches(VehicleTreeNode& startNode) {
    auto& children = startNode.children();
    // Erasing before descending spares a walk through subtrees that are dropped anyway.
    std::erase_if(children, [](const Node& child) { return IsDynamic(child->block()); });
    for (const auto& child : children) RemoveDynamicBranches(*child);
}

void VehicleTreeHelper::Log(const VehicleTreeNode& startNode, int index) {
    const BlockBase* block = startNode.block();
    // Clamped because a negative index cast to size_t would ask for an enormous string.
    std::string line(static_cast<std::size_t>(std::max(index, 0)), '-');
    line += block ? Static::ToString(block->blockType()) : std::string("(destroyed)");
    engine::Log::Debug(line);
    for (const auto& child : startNode.children()) Log(*child, index + 1);
}

VehicleTreeData VehicleTreeHelper::Serialize(const VehicleTreeNode& startNode) {
    VehicleTreeData out;
    SerializeNode(startNode, out);
    return out;
}

}  // namespace Tavelic::Haulstead::Core::VehicleTree
