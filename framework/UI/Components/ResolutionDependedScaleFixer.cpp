/*
 * Undoes a screen-dependent scale on a rectangle's size. OnStart fills in whichever of the scaler
 * and rectangle is unset, then may run Fix, which takes the factor from GetScale and multiplies
 * the chosen sides by its inverse. A factor of 0 from GetScale means that none could be formed,
 * and Fix then leaves the rectangle alone.
 */
#include "framework/UI/Components/ResolutionDependedScaleFixer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Application.hpp"

namespace Tavelic::UI::Components {

void ResolutionDependedScaleFixer::DescribeFields(engine::FieldTable<ResolutionDependedScaleFixer>& fields) {
    fields.Add("_scaler", &ResolutionDependedScaleFixer::_scaler)
        .Add("_uiRect", &ResolutionDependedScaleFixer::_uiRect)
        .Add("_fixVertical", &ResolutionDependedScaleFixer::_fixVertical)
        .Add("_fixHorizontal", &ResolutionDependedScaleFixer::_fixHorizontal)
        .Add("_autoFixOnStart", &ResolutionDependedScaleFixer::_autoFixOnStart);
}

float ResolutionDependedScaleFixer::GetScale(const engine::CanvasScaler& scaler) {
    const engine::Vector2 reference = scaler.referenceResolution();
    const auto screenWidth = static_cast<float>(engine::Application::screenWidth());
    const auto screenHeight = static_cast<float>(engine::Application::screenHeight());
    // Written as a negated conjunction so that a NaN reference is refused along with zero and
    // negative sides, before the divisions below.
    if (!(reference.x > 0 && reference.y > 0 && screenWidth > 0 && screenHeight > 0)) return 0.0f;
    // A 1080 by 1920 reference gives 1.778 and a 1536 by 2048 screen 1.333, so the scale is 2048 /
    // 1920, about 1.067. Equal ratios take the width branch.
    float a = reference.y / reference.x;
    if (a < 1) a = 1 / a;
    float b = screenHeight / screenWidth;
    if (b < 1) b = 1 / b;
    // The reference height divides in both cases.
    return a > b ? screenHeight / reference.y : screenWidth / reference.y;
}

void ResolutionDependedScaleFixer::Fix() {
    engine::CanvasScaler* scaler = _scaler.Get();
    engine::RectTransform* rect = _uiRect.Get();
    if (!scaler || !rect) return;
    const float scale = GetScale(*scaler);
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const float k = 1 / scale;
    using Axis = engine::RectTransform::Axis;
    // Works from the present size, so the factor is applied again on each call: with a scale of
    // 1.067, a height of 1600 becomes 1500.
    if (_fixVertical) rect->SetSizeWithCurrentAnchors(Axis::Vertical, std::max(1.0f, rect->rect().height * k));
    if (_fixHorizontal) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, std::max(1.0f, rect->rect().width * k));
}

void ResolutionDependedScaleFixer::OnStart() {
    if (!_scaler) _scaler = sceneObject().GetComponentInParent<engine::CanvasScaler>();
    if (!_uiRect) _uiRect = dynamic_cast<engine::RectTransform*>(&transform());
    if (_autoFixOnStart) Fix();
}

}  // namespace Tavelic::UI::Components
