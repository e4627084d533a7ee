#pragma once
// A polygon given by its outline (either winding). Concave outlines and
// outlines of more than 8 points are split into convex pieces of at most 8;
// an outline that crosses itself, or collapses when scaled, is refused with
// an error in the log and gives no shapes.

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.hpp"

namespace engine {

class PolygonCollider final : public Collider {
public:
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);
    /// Convex pieces of the outline in local space (empty when refused).
    const std::vector<std::vector<Vector2>>& pieces() const;

    static void DescribeFields(FieldTable<PolygonCollider>& fields) {
        Collider::DescribeFields(fields.Base<Collider>());
        fields.Add("_points", &PolygonCollider::_points);
    }

protected:
    void BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const override;

private:
    void Decompose() const;

    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    mutable std::vector<Vector2> _decomposedFrom;
    mutable std::vector<std::vector<Vector2>> _pieces;
    mutable std::string _error;
    mutable bool _decomposed = false;
};

}  // namespace engine
