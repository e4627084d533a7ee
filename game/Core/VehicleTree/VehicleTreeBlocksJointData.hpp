#pragma once
// One link between two block connection points of a vehicle description.
// Point indexes are positions in the blocks' ordered lists of block
// connection points.

#include <cstdint>

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeBlocksJointData {
public:
    VehicleTreeBlocksJointData(std::int32_t firstBlockId, std::int32_t firstBlockConnectionPointIndex,
                               std::int32_t secondBlockId, std::int32_t secondBlockConnectionPointIndex)
        : _firstBlockId(firstBlockId),
          _firstBlockConnectionPointIndex(firstBlockConnectionPointIndex),
          _secondBlockId(secondBlockId),
          _secondBlockConnectionPointIndex(secondBlockConnectionPointIndex) {}

    std::int32_t firstBlockId() const { return _firstBlockId; }
    std::int32_t firstBlockConnectionPointIndex() const { return _firstBlockConnectionPointIndex; }
    /// The block that the assembly moves onto the first one.
    std::int32_t secondBlockId() const { return _secondBlockId; }
    std::int32_t secondBlockConnectionPointIndex() const { return _secondBlockConnectionPointIndex; }

    bool operator==(const VehicleTreeBlocksJointData&) const = default;

private:
    std::int32_t _firstBlockId;
    std::int32_t _firstBlockConnectionPointIndex;
    std::int32_t _secondBlockId;
    std::int32_t _secondBlockConnectionPointIndex;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
