#pragma once
// A circle around the collider's offset. Its radius grows with the larger
// of the two scale factors.

#include <string_view>

#include "engine/physics/Collider.hpp"

namespace engine {

class CircleCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float value);

    static void DescribeFields(FieldTable<CircleCollider>& fields) {
        Collider::DescribeFields(fields.Base<Collider>());
        fields.Add("_radius", &CircleCollider::_radius);
    }

protected:
    void BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
