/*
 * Turns the screen size and the scaler's settings into one factor and hands it to the canvas on
 * the same object. Setters store their value unchecked and call Apply, which does nothing unless
 * the scaler is active and the canvas is a root canvas. Unusable values are replaced later, inside
 * ComputeScaleFactor, which changes no state. Enabling also registers the scaler with the
 * UISystem, and disabling removes it and returns the canvas to 1.
 */
#include "engine/ui/layout/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/ComponentLookup.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"

namespace engine {

void CanvasScaler::DescribeFields(FieldTable<CanvasScaler>& fields) {
    fields.Add("_uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Add("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Add("_screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Add("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Add("_scaleFactor", &CanvasScaler::_scaleFactor);
}

CanvasScaler::~CanvasScaler() = default;

void CanvasScaler::SetUIScaleMode(ScaleMode mode) {
    _uiScaleMode = mode;
    Apply();
}
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
    _referenceResolution = resolution;
    Apply();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _screenMatchMode = mode;
    Apply();
}
void CanvasScaler::SetMatchWidthOrHeight(float value) {
    _matchWidthOrHeight = value;
    Apply();
}
void CanvasScaler::SetScaleFactor(float factor) {
    _scaleFactor = factor;
    Apply();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    // Zero, negative, infinite and NaN inputs become 1, so the ratios below never divide by zero
    // and log2 gets a positive number.
    auto valid = [](float v) { return v > 0 && std::isfinite(v) ? v : 1.0f; };
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) return valid(_scaleFactor);
    float sw = std::max(1.0f, valid(screenSize.x)), sh = std::max(1.0f, valid(screenSize.y));
    float rw = valid(_referenceResolution.x), rh = valid(_referenceResolution.y);
    float kx = sw / rw, ky = sh / rh;
    switch (_screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(kx, ky);
        case ScreenMatchMode::Shrink:
            return std::max(kx, ky);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::isfinite(_matchWidthOrHeight) ? Clamp01(_matchWidthOrHeight) : 0.0f;
            // Doubling and halving weigh the same in log space. With ratios 2 and 1 and m = 0.5,
            // the logs 1 and 0 blend to 0.5, giving about 1.414 where a plain average would give
            // 1.5.
            float logWeighted = Lerp(std::log2(kx), std::log2(ky), m);
            return std::exp2(logWeighted);
        }
    }
}

void CanvasScaler::Apply() {
    if (!isActiveAndEnabled()) return;
    Canvas* canvas = ui_detail::FirstComponent<Canvas>(sceneObject());
    if (!canvas || !canvas->isRootCanvas()) return;
    Vector2 screen{static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
    float k = ComputeScaleFactor(screen);
    if (k != canvas->scaleFactor()) canvas->SetScaleFactor(k);
}

void CanvasScaler::OnEnabled() {
    UISystem::Ensure().AddScaler(*this);
    Apply();
}

void CanvasScaler::OnDisabled() {
    if (UISystem* ui = UISystem::instance()) ui->RemoveScaler(*this);
    // An object on its way out gets no reset; its canvas is left untouched.
    if (sceneObject().isDestroyRequested()) return;
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

}  // namespace engine
