/*
 * Builds one Box2D circle in body space from the radius and offset, rejecting values that cannot
 * be simulated.
 */
#include "engine/physics/CircleCollider.hpp"

#include <cmath>

namespace engine {

void CircleCollider::SetRadius(float value) {
    if (!std::isfinite(value)) return;
    _radius = value;
    MarkShapeChanged();
}

void CircleCollider::BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const {
    float r = std::fabs(_radius) * toBody.MaxScale();
    Vector2 c = toBody.Apply(offset());
    // Written as !(r >= ...) so that NaN, which fails every comparison, is rejected too.
    if (!(r >= 1e-4f) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y)) {
        sink.Reject("the radius is too small to simulate");
        return;
    }
    b2CircleShape shape;
    shape.m_p = detail::ToB2(c);
    shape.m_radius = r;
    sink.Add(shape);
}

}  // namespace engine
