#pragma once
// Resizes a UI rectangle by the inverse of a scale derived from the screen
// and a canvas scaler's reference resolution, so that the rectangle keeps
// its size in screen pixels when the scaler scales the canvas.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {

class ResolutionDependedScaleFixer : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<ResolutionDependedScaleFixer>& fields);

    /// Height and/or width times 1 / GetScale, at least 1. Does nothing
    /// without a scaler or rectangle, or when no scale can be formed.
    void Fix();
    /// Long side over short side of the reference and of the screen: when
    /// the reference is the longer, screen height / reference height,
    /// otherwise screen width / reference height. 0 when a side is not
    /// positive.
    static float GetScale(const engine::CanvasScaler& scaler);

    void SetScaler(engine::CanvasScaler* scaler) { _scaler = scaler; }
    void SetUIRect(engine::RectTransform* uiRect) { _uiRect = uiRect; }
    void SetFix(bool vertical, bool horizontal) {
        _fixVertical = vertical;
        _fixHorizontal = horizontal;
    }
    void SetAutoFixOnStart(bool value) { _autoFixOnStart = value; }

protected:
    /// Fills in the scaler (own object or nearest ancestor) and the
    /// rectangle (own object) when not set, then fixes if asked to.
    void OnStart() override;

private:
    engine::Handle<engine::CanvasScaler> _scaler;
    engine::Handle<engine::RectTransform> _uiRect;
    bool _fixVertical = false;
    bool _fixHorizontal = false;
    bool _autoFixOnStart = false;
};

}  // namespace Tavelic::UI::Components
