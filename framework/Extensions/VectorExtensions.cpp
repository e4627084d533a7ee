/*
 * Converts vectors between float and integer components; ToVector3 goes through ToVector2Int and
 * so shares its truncation and saturation.
 */
#include "framework/Extensions/VectorExtensions.hpp"

namespace Tavelic::Extensions {

engine::Vector2 VectorExtensions::ToVector2(engine::Vector2Int vector) {
    return {static_cast<float>(vector.x), static_cast<float>(vector.y)};
}

engine::Vector2Int VectorExtensions::ToVector2Int(engine::Vector2 vector) {
    return {engine::SaturatingTruncate(vector.x), engine::SaturatingTruncate(vector.y)};
}

engine::Vector3 VectorExtensions::ToVector3(engine::Vector2 vector) {
    // (2.7, -1.5) becomes (2, -1) here and (2, -1, 0) in the result.
    const engine::Vector2Int whole = ToVector2Int(vector);
    return {static_cast<float>(whole.x), static_cast<float>(whole.y), 0.0f};
}

}  // namespace Tavelic::Extensions
