#pragma once
// Small value types of the UI toolkit: rectangles, paddings, anchors of
// text and children, and the 8-bit colours stored in UI meshes.

#include <cmath>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

template <typename T>
class FieldTable;

/// An axis-aligned rectangle: position of its lower-left corner and size.
/// A negative size is kept as given (min and max then swap roles).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool isEmpty() const { return !(width > 0) || !(height > 0); }
    /// The overlap of two rectangles of non-negative size (empty when apart).
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::fmax(a.xMin(), b.xMin()), y0 = std::fmax(a.yMin(), b.yMin());
        float x1 = std::fmin(a.xMax(), b.xMax()), y1 = std::fmin(a.yMax(), b.yMax());
        return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
    }
};

/// Padding inside a layout group, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    static void DescribeFields(FieldTable<RectOffset>& fields);
    constexpr bool operator==(const RectOffset&) const = default;
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
};

/// Where text sits in its rectangle, and where a layout group puts its
/// children: rows from the top, columns from the left.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0, 0.5 or 1: the share of spare room left of (axis 0) or above (axis 1)
/// the content.
inline float AlignmentOnAxis(TextAnchor anchor, int axis) {
    int a = static_cast<int>(anchor);
    if (a < 0 || a > 8) a = 0;
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

/// A colour of four 8-bit channels, as UI vertices store it.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    static Color32 From(const Color& c) {
        return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
    }
    constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
};

}  // namespace engine
