/*
 * Maps a cargo type to its member name through one switch, with the number itself as the fallback
 * text.
 */
#include "game/Static/CargoType.hpp"

namespace Tavelic::Haulstead::Static {

std::string ToString(CargoType value) {
    switch (value) {
        case CargoType::Bulb:
            return "Bulb";
        case CargoType::Wrench:
            return "Wrench";
        case CargoType::Guitar:
            return "Guitar";
        case CargoType::Cactus:
            return "Cactus";
        case CargoType::Wheel:
            return "Wheel";
        case CargoType::ShockAbsorber:
            return "ShockAbsorber";
        case CargoType::Propeller:
            return "Propeller";
        case CargoType::FireExtinguisher:
            return "FireExtinguisher";
        case CargoType::Sofa:
            return "Sofa";
    }
    // Sofa, 9, is the last declared number, so a value of 10 falls through to here and gives
    // "CargoType(10)".
    return "CargoType(" + std::to_string(static_cast<std::int32_t>(value)) + ")";
}

}  // namespace Tavelic::Haulstead::Static
