#pragma once
// A line through its points, for ground and walls. By default every segment
// is solid from both sides. With oneSided the points form one Box2D chain:
// smoother for bodies sliding along it, but solid only on the right of the
// direction the points run in the collider's local frame (a mirrored
// collider keeps that side). Points closer than 5.5 mm to the previous one
// are dropped.

#include <string_view>
#include <vector>

#include "engine/physics/Collider.hpp"

namespace engine {

class EdgeCollider final : public Collider {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    /// Thickness around the line (0: Box2D's thin skin).
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float value);
    bool oneSided() const { return _oneSided; }
    void SetOneSided(bool value);

    static void DescribeFields(FieldTable<EdgeCollider>& fields) {
        Collider::DescribeFields(fields.Base<Collider>());
        fields.Add("_points", &EdgeCollider::_points)
            .Add("_edgeRadius", &EdgeCollider::_edgeRadius)
            .Add("_oneSided", &EdgeCollider::_oneSided);
    }

protected:
    void BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const override;
    float solidRadius() const override { return _edgeRadius > 0 ? _edgeRadius : 0; }

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float _edgeRadius = 0;
    bool _oneSided = false;
};

}  // namespace engine
