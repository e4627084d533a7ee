/*
 * Maps a wheel type to its name, or to its number when undeclared: 3 gives "WheelType(3)".
 */
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::Static {

std::string ToString(WheelType value) {
    switch (value) {
        case WheelType::Small:
            return "Small";
        case WheelType::Big:
            return "Big";
    }
    return "WheelType(" + std::to_string(static_cast<std::int32_t>(value)) + ")";
}

}  // namespace Tavelic::Haulstead::Static
