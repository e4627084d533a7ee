/*
 * Maps a block type to its member name through one switch, with the number itself as the fallback
 * text.
 */
#include "game/Static/BlockType.hpp"

namespace Tavelic::Haulstead::Static {

std::string ToString(BlockType value) {
    switch (value) {
        case BlockType::Base:
            return "Base";
        case BlockType::Hub:
            return "Hub";
        case BlockType::Claw:
            return "Claw";
        case BlockType::Connector:
            return "Connector";
        case BlockType::Connector30:
            return "Connector30";
        case BlockType::TConnector:
            return "TConnector";
        case BlockType::Bend30:
            return "Bend30";
        case BlockType::Bend90:
            return "Bend90";
        case BlockType::Jaw:
            return "Jaw";
        case BlockType::Spacer:
            return "Spacer";
        case BlockType::Servo:
            return "Servo";
        case BlockType::HydraulicCylinder:
            return "HydraulicCylinder";
    }
    // Reached when the number matches no case, as an enum with a fixed underlying type can hold
    // any int32: 13 gives "BlockType(13)". With no default in the switch, compilers that warn
    // about unhandled enumerators can flag a new member.
    return "BlockType(" + std::to_string(static_cast<std::int32_t>(value)) + ")";
}

}  // namespace Tavelic::Haulstead::Static
