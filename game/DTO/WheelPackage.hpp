#pragma once
// A wheel type with a count.

#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::DTO {

struct WheelPackage {
    Static::WheelType wheelType{};
    int count = 0;

    WheelPackage() = default;
    WheelPackage(Static::WheelType wheelType, int count) : wheelType(wheelType), count(count) {}
};

}  // namespace Tavelic::Haulstead::DTO
