#pragma once
// A rectangle centred on the collider's offset.

#include <string_view>

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
public:
    /// Full width and height in the collider's local frame.
    Vector2 size() const { return _size; }
    void SetSize(Vector2 value);
    /// Rounds the corners: the box grows by this radius on every side.
    float edgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float value);

    static void DescribeFields(FieldTable<BoxCollider>& fields) {
        Collider::DescribeFields(fields.Base<Collider>());
        fields.Add("_size", &BoxCollider::_size).Add("_edgeRadius", &BoxCollider::_edgeRadius);
    }

protected:
    void BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const override;
    float solidRadius() const override { return _edgeRadius > 0 ? _edgeRadius : 0; }

private:
    Vector2 _size{1, 1};
    float _edgeRadius = 0;
};

}  // namespace engine
