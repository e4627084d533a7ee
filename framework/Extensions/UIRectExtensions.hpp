#pragma once
// Conveniences for UI rectangles.

#include "engine/core/Math.hpp"

namespace engine {
class RectTransform;
}

namespace Tavelic::Extensions {

class UIRectExtensions {
public:
    UIRectExtensions() = delete;

    /// The world point midway between the rectangle's bottom-left and
    /// top-right corners: its centre, in screen pixels on a screen canvas.
    static engine::Vector3 GetScreenPosition(const engine::RectTransform& uiRect);
};

}  // namespace Tavelic::Extensions
