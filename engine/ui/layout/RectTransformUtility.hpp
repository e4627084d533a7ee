#pragma once
// Conversions between screen points and rect transforms. On screen-space
// canvases world coordinates are screen pixels, so these are the inverse of
// the rectangle's world matrix in its own plane.

#include "engine/core/Math.hpp"
#include "engine/ui/UITypes.hpp"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    /// The screen point in the rectangle's own space. False (and the point
    /// untouched) when the rectangle is flattened to nothing (a scale of 0).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
    /// Whether the screen point lies on the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    /// The screen-aligned box around the rectangle's world corners.
    static Rect ScreenBounds(const RectTransform& rect);
};

}  // namespace engine
