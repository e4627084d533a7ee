/*
 * Converts between screen points and a rectangle's plane using the x and y parts of its world
 * matrix. The hit test maps the point into local space and compares it there, so it also works for
 * rotated rectangles, while ScreenBounds maps the corners outwards. Sizes come from RawRect, which
 * does not flush pending layouts.
 */
#include "engine/ui/layout/RectTransformUtility.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    const Matrix4x4& m = rect.localToWorldMatrix();
    // The plane z = 0 of the rectangle: [a c; b d] * local + t = world.
    float a = m.at(0, 0), b = m.at(1, 0), c = m.at(0, 1), d = m.at(1, 1);
    float det = a * d - b * c;
    // The finite test is needed because a NaN determinant would pass the comparison with the
    // threshold.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    float px = screenPoint.x - m.at(0, 3), py = screenPoint.y - m.at(1, 3);
    // With scale 2 and translation (100, 50), the point (140, 70) gives px = 40, py = 20 and det =
    // 4, so the local point is (20, 10).
    localPoint = {(d * px - c * py) / det, (a * py - b * px) / det};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect.RawRect();
    // A negative sizeDelta can make the width or height negative, so the edges are put in order
    // before the test.
    float x0 = std::min(r.xMin(), r.xMax()), x1 = std::max(r.xMin(), r.xMax());
    float y0 = std::min(r.yMin(), r.yMax()), y1 = std::max(r.yMin(), r.yMax());
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

Rect RectTransformUtility::ScreenBounds(const RectTransform& rect) {
    Rect r = rect.RawRect();
    const Matrix4x4& m = rect.localToWorldMatrix();
    Vector3 c[4] = {m.MultiplyPoint({r.xMin(), r.yMin(), 0}), m.MultiplyPoint({r.xMin(), r.yMax(), 0}),
                    m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax({x0, y0}, {x1, y1});
}

}  // namespace engine
