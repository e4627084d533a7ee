/*
 * Tints a graphic's vertices with a two-colour gradient. ModifyMesh turns the angle into a
 * direction, optionally corrects it for the rectangle's shape, builds a matrix from it and takes
 * the second coordinate of each mapped vertex as the blend factor. The tint is multiplied into the
 * vertex colours themselves, so the setters mark the graphic dirty when a setting changes.
 */
#include "framework/UI/Components/Gradient.hpp"

#include <cmath>
#include <cstdint>

#include "engine/assets/FieldTable.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {

namespace {

constexpr float DEG_TO_RAD = 0.0174532924f;

bool IsFinite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// 0..1 to a byte: clamped, times 255, nearest with ties to even; NaN is 0.
std::uint8_t ToByte(float channel) {
    // The negated test catches NaN too, which must not reach the integer cast below.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::nearbyint(channel * 255.0f));
}

// A white vertex (255) takes the gradient's colour unchanged; 128 with 0.5 gives about 0.251,
// stored as 64.
float Channel(std::uint8_t byte, float gradient) { return static_cast<float>(byte) / 255.0f * gradient; }

}  // namespace

void Gradient::DescribeFields(engine::FieldTable<Gradient>& fields) {
    fields.Add("_firstColor", &Gradient::_firstColor)
        .Add("_secondColor", &Gradient::_secondColor)
        .Add("_angle", &Gradient::_angle)
        .Add("_ignoreRatio", &Gradient::_ignoreRatio);
}

void Gradient::SetColors(engine::Color first, engine::Color second) {
    _firstColor = first;
    _secondColor = second;
    SetGraphicDirty();
}

void Gradient::SetAngle(float degrees) {
    _angle = degrees;
    SetGraphicDirty();
}

void Gradient::SetIgnoreRatio(bool value) {
    _ignoreRatio = value;
    SetGraphicDirty();
}

engine::Vector2 Gradient::RotationDir(float angle) {
    const float a = angle * DEG_TO_RAD;
    return {std::cos(a), std::sin(a)};
}

engine::Vector2 Gradient::CompensateAspectRatio(const engine::Rect& rect, engine::Vector2 dir) {
    if (rect.width == 0.0f) return {0, 0};
    // On a 200 by 100 rectangle, 45 degrees gives (0.354, 0.707), normalised to about (0.447,
    // 0.894).
    const engine::Vector2 v{dir.x * rect.height / rect.width, dir.y};
    const float length = v.Magnitude();
    if (length > 0.00001f && std::isfinite(length)) return v / length;
    return {0, 0};
}

Gradient::Matrix2x3 Gradient::LocalPositionMatrix(const engine::Rect& rect, engine::Vector2 dir) {
    const float w = rect.width, h = rect.height;
    // These offsets put the rectangle's centre at 0.5 wherever its origin lies. With u and v the
    // fractions across and up, the second row is 0.5 + dir.y * (u - 0.5) + dir.x * (v - 0.5). At
    // 90 degrees, x = 50 in a rectangle from -100 to 100 gives 0.75. Both sides must be non-zero.
    const float a = rect.x / w + 0.5f;
    const float b = rect.y / h + 0.5f;
    return Matrix2x3(dir.x / w, dir.y / h, 0.5f - dir.x * a + dir.y * b, dir.y / w, dir.x / h,
                     0.5f - dir.y * a - dir.x * b);
}

void Gradient::ModifyMesh(engine::VertexHelper& vertices) {
    if (!IsActive()) return;
    auto* rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rectTransform) return;
    const engine::Rect rect = rectTransform->rect();
    // A rectangle without area has no gradient to place.
    if (!(rect.width != 0.0f && rect.height != 0.0f) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;

    engine::Vector2 dir = RotationDir(_angle);
    if (!_ignoreRatio) dir = CompensateAspectRatio(rect, dir);
    if (!IsFinite(dir)) dir = {0, 0};  // a non-finite angle: halfway everywhere
    if (vertices.currentVertCount() == 0) return;

    const Matrix2x3 m = LocalPositionMatrix(rect, dir);
    for (int i = 0; i < vertices.currentVertCount(); ++i) {
        engine::UIVertex vertex;
        vertices.PopulateUIVertex(vertex, i);
        float t = (m * engine::Vector2(vertex.position.x, vertex.position.y)).y;
        // Slanted angles overshoot: at 45 degrees, uncorrected, the top right corner gives 1.207
        // and is cut to 1.
        t = std::isnan(t) ? 0.5f : engine::Clamp01(t);
        const engine::Color g = engine::Color::Lerp(_firstColor, _secondColor, t);
        vertex.color = engine::Color32(ToByte(Channel(vertex.color.r, g.r)), ToByte(Channel(vertex.color.g, g.g)),
                                       ToByte(Channel(vertex.color.b, g.b)), ToByte(Channel(vertex.color.a, g.a)));
        vertices.SetUIVertex(vertex, i);
    }
}

}  // namespace Tavelic::UI::Components
