#pragma once
// One wheel mounted on a block of a vehicle description. The point index is
// a position in the block's list of WHEEL connection points.

#include <cstdint>

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeWheelJointData {
public:
    VehicleTreeWheelJointData(std::int32_t blockId, std::int32_t blockConnectionPointIndex, std::int32_t wheelId)
        : _blockId(blockId), _blockConnectionPointIndex(blockConnectionPointIndex), _wheelId(wheelId) {}

    std::int32_t blockId() const { return _blockId; }
    std::int32_t blockConnectionPointIndex() const { return _blockConnectionPointIndex; }
    std::int32_t wheelId() const { return _wheelId; }

    bool operator==(const VehicleTreeWheelJointData&) const = default;

private:
    std::int32_t _blockId;
    std::int32_t _blockConnectionPointIndex;
    std::int32_t _wheelId;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
