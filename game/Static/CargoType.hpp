#pragma once
// The type of a cargo object.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Haulstead::Static {

enum class CargoType : std::int32_t {
    Bulb = 1,
    Wrench = 2,
    Guitar = 3,
    Cactus = 4,
    Wheel = 5,
    ShockAbsorber = 6,
    Propeller = 7,
    FireExtinguisher = 8,
    Sofa = 9,
};

/// The member's name, or "CargoType(<number>)" for an undeclared value (for logs).
std::string ToString(CargoType value);

}  // namespace Tavelic::Haulstead::Static

template <>
struct Tavelic::EnumMembers<Tavelic::Haulstead::Static::CargoType> {
    using enum Tavelic::Haulstead::Static::CargoType;
    static constexpr std::array values{Bulb,          Wrench,    Guitar,           Cactus, Wheel,
                                       ShockAbsorber, Propeller, FireExtinguisher, Sofa};
};
