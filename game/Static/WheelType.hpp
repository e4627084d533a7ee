#pragma once
// The type of a wheel. The numbers are written into vehicle texts and the
// stored lists of unlocked parts: never renumber a member.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Haulstead::Static {

enum class WheelType : std::int32_t {
    Small = 1,
    Big = 2,
};

/// The member's name, or "WheelType(<number>)" for an undeclared value (for logs).
std::string ToString(WheelType value);

}  // namespace Tavelic::Haulstead::Static

template <>
struct Tavelic::EnumMembers<Tavelic::Haulstead::Static::WheelType> {
    using enum Tavelic::Haulstead::Static::WheelType;
    static constexpr std::array values{Small, Big};
};
