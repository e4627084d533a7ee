#pragma once
// One placed block of a vehicle description.

#include <cstdint>

#include "game/Static/BlockType.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeBlockData {
public:
    VehicleTreeBlockData(std::int32_t blockId, bool isFlipped, Static::BlockType blockType)
        : _blockId(blockId), _isFlipped(isFlipped), _blockType(blockType) {}

    /// Unique among the vehicle's blocks.
    std::int32_t blockId() const { return _blockId; }
    /// Mirrored: local scale y is -1.
    bool isFlipped() const { return _isFlipped; }
    /// Taken from the text as it stands, so it may lie outside the enumeration.
    Static::BlockType blockType() const { return _blockType; }

    bool operator==(const VehicleTreeBlockData&) const = default;

private:
    std::int32_t _blockId;
    bool _isFlipped;
    Static::BlockType _blockType;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
