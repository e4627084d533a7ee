#pragma once
// Modified copies and conversions of the engine's vectors. Every operation
// returns a new vector and leaves its argument alone.

#include "engine/core/Math.hpp"

namespace Tavelic::Extensions {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    static engine::Vector3 SetX(engine::Vector3 vector, float x) { return {x, vector.y, vector.z}; }
    static engine::Vector3 SetY(engine::Vector3 vector, float y) { return {vector.x, y, vector.z}; }
    static engine::Vector3 SetZ(engine::Vector3 vector, float z) { return {vector.x, vector.y, z}; }
    static engine::Vector3 SetXY(engine::Vector3 vector, float x, float y) { return {x, y, vector.z}; }
    static engine::Vector3 SetXZ(engine::Vector3 vector, float x, float z) { return {x, vector.y, z}; }
    static engine::Vector3 SetYZ(engine::Vector3 vector, float y, float z) { return {vector.x, y, z}; }

    static engine::Vector2 ToVector2XY(engine::Vector3 vector) { return {vector.x, vector.y}; }
    static engine::Vector2 ToVector2XZ(engine::Vector3 vector) { return {vector.x, vector.z}; }
    static engine::Vector2 ToVector2YZ(engine::Vector3 vector) { return {vector.y, vector.z}; }

    static engine::Vector2 ToVector2(engine::Vector2Int vector);
    /// Truncates toward zero, not rounded. Out-of-range components saturate
    /// at the int range and NaN gives 0.
    static engine::Vector2Int ToVector2Int(engine::Vector2 vector);
    /// (x, y, 0) with x and y truncated toward zero as in ToVector2Int: whole
    /// numbers, not the exact components.
    static engine::Vector3 ToVector3(engine::Vector2 vector);
};

}  // namespace Tavelic::Extensions
