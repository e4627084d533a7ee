#pragma once
// One wheel of a vehicle description. Wheels are numbered apart from blocks.

#include <cstdint>

#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

class VehicleTreeWheelData {
public:
    VehicleTreeWheelData(std::int32_t wheelId, Static::WheelType wheelType)
        : _wheelId(wheelId), _wheelType(wheelType) {}

    std::int32_t wheelId() const { return _wheelId; }
    /// Taken from the text as it stands, so it may lie outside the enumeration.
    Static::WheelType wheelType() const { return _wheelType; }

    bool operator==(const VehicleTreeWheelData&) const = default;

private:
    std::int32_t _wheelId;
    Static::WheelType _wheelType;
};

}  // namespace Tavelic::Haulstead::Core::VehicleTree
