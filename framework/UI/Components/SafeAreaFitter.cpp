/*
 * Pins a rectangle's anchors to the safe area, once at creation if _fitOnAwake is set and
 * otherwise when Fit is called. Nothing here follows later screen changes, so those need another
 * Fit.
 */
#include "framework/UI/Components/SafeAreaFitter.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {

void SafeAreaFitter::DescribeFields(engine::FieldTable<SafeAreaFitter>& fields) {
    fields.Add("_fitOnAwake", &SafeAreaFitter::_fitOnAwake);
}

void SafeAreaFitter::OnCreated() {
    if (_fitOnAwake) Fit();
}

void SafeAreaFitter::Fit() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect) return;
    const auto width = static_cast<float>(engine::Application::screenWidth());
    const auto height = static_cast<float>(engine::Application::screenHeight());
    if (!(width > 0 && height > 0)) return;
    const engine::ScreenRect safe = engine::Application::safeArea();
    // On a 1000 by 2000 screen, a safe area from y = 100 with height 1800 gives vertical anchors
    // 0.05 and 0.95.
    rect->SetAnchors({safe.x / width, safe.y / height},
                     {(safe.x + safe.width) / width, (safe.y + safe.height) / height});
}

}  // namespace Tavelic::UI::Components
