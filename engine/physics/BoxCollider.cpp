/*
 * Turns a size, offset and edge radius into one Box2D polygon in body space; the setters ignore
 * non-finite values and otherwise mark the shape for rebuilding.
 */
#include "engine/physics/BoxCollider.hpp"

#include <cmath>

#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void BoxCollider::SetSize(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    _size = value;
    MarkShapeChanged();
}

void BoxCollider::SetEdgeRadius(float value) {
    if (!std::isfinite(value)) return;
    _edgeRadius = value > 0 ? value : 0;
    MarkShapeChanged();
}

void BoxCollider::BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const {
    // A negative size gives the same box: (-2, 1) has half extents 1 and 0.5.
    float hx = std::fabs(_size.x) * 0.5f, hy = std::fabs(_size.y) * 0.5f;
    Vector2 o = offset();
    std::vector<b2Vec2> corners;
    for (Vector2 c : {Vector2{-hx, -hy}, Vector2{hx, -hy}, Vector2{hx, hy}, Vector2{-hx, hy}})
        corners.push_back(detail::ToB2(toBody.Apply(o + c)));
    b2PolygonShape shape;
    // Without an edge radius the polygon keeps Box2D's default skin.
    if (!detail::MakePolygonShape(corners, _edgeRadius > 0 ? _edgeRadius : b2_polygonRadius, shape)) {
        sink.Reject("the box is too small to simulate (sides under 3 mm)");
        return;
    }
    sink.Add(shape);
}

}  // namespace engine
