#pragma once
// Trees over the linked blocks of a live vehicle. The block graph may hold
// cycles and repeated links; a walk visits each block once, with the Base
// block handled specially (a leaf, never walked through unless it is the
// start).
//
// The visited list belongs to the caller: walks append the blocks they mark
// and test membership by identity, so blocks put in beforehand stop a walk.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/VehicleTree/VehicleTreeNode.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeHelper {
public:
    VehicleTreeHelper() = delete;

    using Node = std::shared_ptr<VehicleTreeNode>;
    using BlockList = std::vector<engine::Handle<Vehicles::BlockBase>>;

    /// One waiting entry of the breadth-first walk: a node and the
    /// neighbours of its block, taken when the entry was made.
    struct VehicleTreeNodeIteration {
        Node node;
        std::vector<Vehicles::BlockBase*> blocks;
    };

    /// Depth-first (pre-order, points in list order). A Base other than the
    /// start becomes a leaf under every block linked to it, once per link,
    /// and is neither marked nor walked through.
    static Node Build(Vehicles::BlockBase* block, BlockList& visitedBlocks);
    /// Breadth-first in levels; each block hangs under the first node that
    /// reaches it. The start is always expanded; any other Base is a leaf
    /// and occurs at most once. With ignoreDynamic, actuators are skipped
    /// (and not marked) wherever they are met.
    static Node BuildPerBlock(Vehicles::BlockBase* block, BlockList& visitedBlocks, bool ignoreDynamic);

    /// Whether a Base lies below startNode (its own block is not looked at).
    static bool IsConnectedToBase(const VehicleTreeNode& startNode, bool recursive);
    /// Removes the direct children that are or lead to a Base, each with its
    /// subtree.
    static void RemoveBranchesConnectedToBase(VehicleTreeNode& startNode);
    /// Removes every actuator below startNode, each with its subtree.
    static void RemoveDynamicBranches(VehicleTreeNode& startNode);
    /// One debug line per node: `index` dashes and the block type's name.
    static void Log(const VehicleTreeNode& startNode, int index);

    /// The description of the tree: blocks in pre-order, each link once (by
    /// the side visited first), every wheel with the block that carries it.
    /// The duplicate test compares (block id, point index) pairs, so it
    /// relies on every block having its own id.
    static VehicleTreeData Serialize(const VehicleTreeNode& startNode);

    /// The blocks linked at the block's non-empty points, in point order,
    /// once per link.
    static std::vector<Vehicles::BlockBase*> Neighbours(const Vehicles::BlockBase& block);
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
