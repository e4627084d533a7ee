#pragma once
// A half-line in world space.

#include "engine/core/Math.hpp"

namespace engine {

struct Ray {
    Vector3 origin{};
    /// Unit length.
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
