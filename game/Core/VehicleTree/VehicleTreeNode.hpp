#pragma once
// One node of a tree over the linked blocks of a vehicle. Trees are built
// for one use and dropped: a node is not updated when the vehicle changes.

#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {
class BlockBase;
}

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeNode {
public:
    explicit VehicleTreeNode(Vehicles::BlockBase* block) : _block(block) {}

    /// The node's block (null once it has been destroyed).
    Vehicles::BlockBase* block() const { return _block.Get(); }
    /// The live list: callers may remove entries from it.
    std::vector<std::shared_ptr<VehicleTreeNode>>& children() { return _children; }
    const std::vector<std::shared_ptr<VehicleTreeNode>>& children() const { return _children; }

    void AddChild(std::shared_ptr<VehicleTreeNode> child) { _children.push_back(std::move(child)); }

private:
    engine::Handle<Vehicles::BlockBase> _block;
    std::vector<std::shared_ptr<VehicleTreeNode>> _children;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
