/*
 * Finds the centre of a UI rectangle from two opposite corners.
 */
#include "framework/Extensions/UIRectExtensions.hpp"

#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::Extensions {

engine::Vector3 UIRectExtensions::GetScreenPosition(const engine::RectTransform& uiRect) {
    const auto corners = uiRect.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    // Corners (0, 0) and (200, 100) give (100, 50).
    return corners[0] + (corners[2] - corners[0]) * 0.5f;
}

}  // namespace Tavelic::Extensions
