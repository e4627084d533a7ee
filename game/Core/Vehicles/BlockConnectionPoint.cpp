/*
 * Describes a link point's saved fields and resolves its owning and linked blocks, going through
 * the linked point for the latter.
 */
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"

#include "game/Core/Vehicles/BlockBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

// The link is not listed: loading a vehicle makes it afresh.
void BlockConnectionPoint::DescribeFields(engine::FieldTable<BlockConnectionPoint>& fields) {
    fields.Add("index", &BlockConnectionPoint::_index).Add("_block", &BlockConnectionPoint::_block);
}

BlockBase* BlockConnectionPoint::block() const { return _block.Get(); }

BlockBase* BlockConnectionPoint::connectedBlock() const {
    BlockConnectionPoint* other = connectedPoint();
    return other ? other->block() : nullptr;
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
