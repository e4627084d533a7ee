/*
 * Turns an outline into convex Box2D polygons in the space of the body. SetPoints only stores the
 * outline and marks the shape changed; the split is made when pieces() is first asked for and kept
 * in mutable fields, which BuildShapes then reads.
 */
#include "engine/physics/PolygonCollider.hpp"

#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    MarkShapeChanged();
}

const std::vector<std::vector<Vector2>>& PolygonCollider::pieces() const {
    // Comparing with the copied outline catches any change to _points, even one that did not go
    // through SetPoints.
    if (!_decomposed || _decomposedFrom != _points) Decompose();
    return _pieces;
}

void PolygonCollider::Decompose() const {
    // Set before the split is tried, so a refused outline is not split again until its points
    // change.
    _decomposed = true;
    _decomposedFrom = _points;
    _error.clear();
    if (!detail::DecomposePolygon(_points, b2_maxPolygonVertices, _pieces, _error)) _pieces.clear();
}

void PolygonCollider::BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const {
    const auto& parts = pieces();
    if (parts.empty()) {
        sink.Reject("the polygon is refused: " + _error);
        return;
    }
    Vector2 o = offset();
    for (const auto& piece : parts) {
        std::vector<b2Vec2> pts;
        pts.reserve(piece.size());
        // The offset is added in local space, so toBody turns and scales it with the points.
        for (Vector2 p : piece) pts.push_back(detail::ToB2(toBody.Apply(o + p)));
        b2PolygonShape shape;
        if (detail::MakePolygonShape(pts, b2_polygonRadius, shape))
            sink.Add(shape);
        else
            sink.Reject("a piece of the polygon is too small to simulate at this scale");
    }
}

}  // namespace engine
