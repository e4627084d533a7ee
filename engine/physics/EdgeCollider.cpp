/*
 * Turns a list of local points into Box2D edges, or into one chain when one-sided. Setters store a
 * value and mark the shape changed; BuildShapes later maps the points into body space and hands
 * shapes, or a rejection, to the sink.
 */
#include "engine/physics/EdgeCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void EdgeCollider::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    MarkShapeChanged();
}

void EdgeCollider::SetEdgeRadius(float value) {
    if (!std::isfinite(value)) return;
    _edgeRadius = value > 0 ? value : 0;
    MarkShapeChanged();
}

void EdgeCollider::SetOneSided(bool value) {
    if (value == _oneSided) return;
    _oneSided = value;
    MarkShapeChanged();
}

void EdgeCollider::BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const {
    Vector2 o = offset();
    std::vector<b2Vec2> pts;
    pts.reserve(_points.size());
    for (Vector2 p : _points) {
        Vector2 q = toBody.Apply(o + p);
        // A point that is not finite is dropped, so its two neighbours become joined directly.
        if (std::isfinite(q.x) && std::isfinite(q.y)) pts.push_back(detail::ToB2(q));
    }
    float radius = _edgeRadius > 0 ? _edgeRadius : b2_polygonRadius;
    if (!_oneSided) {
        int added = 0;
        // Written as i + 1 so that an empty list does not wrap the unsigned size.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            if (b2Distance(pts[i], pts[i + 1]) <= detail::MIN_SEGMENT_LENGTH) continue;
            b2EdgeShape edge;
            edge.SetTwoSided(pts[i], pts[i + 1]);
            edge.m_radius = radius;
            sink.Add(edge);
            ++added;
        }
        if (added == 0) sink.Reject("the edge needs two points at least 5.5 mm apart");
        return;
    }
    // Mirroring would swap the solid side; keep the side authored.
    if (toBody.Determinant() < 0) std::reverse(pts.begin(), pts.end());
    std::vector<b2Vec2> chainPoints = detail::WeldPolyline(pts);
    if (chainPoints.size() < 2) {
        sink.Reject("the edge needs two points at least 5.5 mm apart");
        return;
    }
    std::size_t n = chainPoints.size();
    // Ghost points carry the end segments straight on, so the ends behave as flat ground. Points
    // (0,0) and (1,0) give before (-1,0) and after (2,0).
    b2Vec2 before = 2.0f * chainPoints[0] - chainPoints[1];
    b2Vec2 after = 2.0f * chainPoints[n - 1] - chainPoints[n - 2];
    b2ChainShape chain;
    chain.CreateChain(chainPoints.data(), static_cast<int32>(n), before, after);
    chain.m_radius = radius;
    sink.Add(chain);
}

}  // namespace engine
