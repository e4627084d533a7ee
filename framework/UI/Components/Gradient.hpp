#pragma once
// A mesh effect that tints the vertices of the graphic on its object with a
// two-colour linear gradient, multiplying the colours already there.
//
// Angle 0 runs _firstColor at the bottom edge to _secondColor at the top;
// 90 left to right; 180 and 270 the reverse. At those angles the gradient
// spans the rectangle edge to edge; at others it is clamped before the far
// corners. The centre is always halfway.

#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/ui/UITypes.hpp"
#include "engine/ui/graphics/VertexHelper.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::UI::Components {

class Gradient : public engine::BaseMeshEffect {
public:
    static void DescribeFields(engine::FieldTable<Gradient>& fields);

    /// A 2 x 3 affine map of 2D points; note the minus in the first row.
    struct Matrix2x3 {
        float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;
        Matrix2x3() = default;
        Matrix2x3(float m00_, float m01_, float m02_, float m10_, float m11_, float m12_)
            : m00(m00_), m01(m01_), m02(m02_), m10(m10_), m11(m11_), m12(m12_) {}
        engine::Vector2 operator*(engine::Vector2 p) const {
            return {m00 * p.x - m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
        }
    };

    void ModifyMesh(engine::VertexHelper& vertices) override;

    void SetColors(engine::Color first, engine::Color second);
    void SetAngle(float degrees);
    void SetIgnoreRatio(bool value);

    /// The unit vector of the angle in degrees.
    static engine::Vector2 RotationDir(float angle);
    /// The direction corrected for the rectangle's aspect, normalised; (0, 0)
    /// when it is (nearly) zero or the rectangle has no width.
    static engine::Vector2 CompensateAspectRatio(const engine::Rect& rect, engine::Vector2 dir);
    /// Maps a point of the rectangle into a unit square turned by dir.
    static Matrix2x3 LocalPositionMatrix(const engine::Rect& rect, engine::Vector2 dir);

private:
    engine::Color _firstColor = engine::Color::white();
    engine::Color _secondColor = engine::Color::black();
    float _angle = 0.0f;
    bool _ignoreRatio = true;
};

}  // namespace Tavelic::UI::Components
