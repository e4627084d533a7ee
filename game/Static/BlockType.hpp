#pragma once
// The type of a vehicle block. The numbers are written into vehicle texts and
// the stored lists of unlocked parts: never renumber a member.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Haulstead::Static {

enum class BlockType : std::int32_t {
    Base = 1,
    Hub = 2,
    Claw = 3,
    Connector = 4,
    Connector30 = 5,
    TConnector = 6,
    Bend30 = 7,
    Bend90 = 8,
    Jaw = 9,
    Spacer = 10,
    Servo = 11,
    HydraulicCylinder = 12,
};

/// The member's name, or "BlockType(<number>)" for an undeclared value (for logs).
std::string ToString(BlockType value);

}  // namespace Tavelic::Haulstead::Static

template <>
struct Tavelic::EnumMembers<Tavelic::Haulstead::Static::BlockType> {
    using enum Tavelic::Haulstead::Static::BlockType;
    static constexpr std::array values{Base,   Hub,    Claw, Connector, Connector30, TConnector,
                                       Bend30, Bend90, Jaw,  Spacer,    Servo,       HydraulicCylinder};
};
