#pragma once
// The device classes. Their names are used in template paths, so they are
// fixed.

#include <array>
#include <string_view>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Device {

enum class DeviceType {
    Mobile = 0,
    Tablet = 1,
    Desktop = 2,
    TV = 3,
};

/// "Mobile", "Tablet", "Desktop" or "TV"; "" for a value outside the enumeration.
constexpr std::string_view ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Mobile:
            return "Mobile";
        case DeviceType::Tablet:
            return "Tablet";
        case DeviceType::Desktop:
            return "Desktop";
        case DeviceType::TV:
            return "TV";
    }
    return "";
}

}  // namespace Tavelic::Device

template <>
struct Tavelic::EnumMembers<Tavelic::Device::DeviceType> {
    static constexpr std::array values{Device::DeviceType::Mobile, Device::DeviceType::Tablet,
                                       Device::DeviceType::Desktop, Device::DeviceType::TV};
};
