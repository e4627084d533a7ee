#pragma once
// Sets the scale factor of the root canvas on its object from the screen
// size, so one layout serves every screen.
//
// Modes:
//   ConstantPixelSize   the scale factor as set (1: a canvas unit is a pixel)
//   ScaleWithScreenSize the screen over the reference resolution, by one of:
//     MatchWidthOrHeight  width ratio and height ratio blended by
//                         matchWidthOrHeight (0: width only, 1: height only),
//                         in log space, so 0.5 is their geometric mean
//     Expand              the smaller ratio (the whole reference area shows)
//     Shrink              the larger ratio (the reference area fills the screen)
// A reference side of 0 or less counts as 1, and so does a screen side.
// The factor is set when the scaler is enabled and again whenever the
// screen size changes.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

template <typename T>
class FieldTable;
class Canvas;

class CanvasScaler : public Behaviour {
public:
    static void DescribeFields(FieldTable<CanvasScaler>& fields);
    ~CanvasScaler() override;

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    static constexpr Vector2 DEFAULT_REFERENCE_RESOLUTION{1920.0f, 1080.0f};

    ScaleMode uiScaleMode() const { return _uiScaleMode; }
    void SetUIScaleMode(ScaleMode mode);
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution);
    ScreenMatchMode screenMatchMode() const { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);
    /// The factor of ConstantPixelSize.
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);

    /// The factor these settings give on a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;
    /// Sets the canvas's factor from the current screen.
    void Apply();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0.0f;
    float _scaleFactor = 1.0f;
};

}  // namespace engine
