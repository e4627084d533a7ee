#pragma once
// Scales a sky sprite so that it always covers the whole camera view.
//
// First frame: grows the local scale by _step until the sprite's bounds pass
// every edge of the viewport, then records camera size, scale and screen
// ratio. Every frame: refits when the screen ratio changed. Resize() scales
// the sky in proportion to the camera's size (the level calls it before the
// camera zooms); the late step repeats that when the camera's size changed
// since the last resize, so the sky covers the view after the zoom of the
// same frame too.
//
// Without a camera it takes the main camera when it starts; a sky at a scene
// root then moves under that camera, keeping its local pose (level scenes
// carry their themed sky but cannot refer to the shared scene's camera).
//
// A step that does not grow the sprite's bounds would fit forever: the fit
// gives up after MAX_FIT_STEPS steps and logs an error.

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Levels {

class SkyResizer : public engine::Behaviour {
public:
    static constexpr int MAX_FIT_STEPS = 10000;

    static void DescribeFields(engine::FieldTable<SkyResizer>& fields);

    /// Local scale := initial scale × camera size / initial camera size.
    void Resize();

    engine::Vector3 initialScale() const { return _initialScale; }
    float initialCameraSize() const { return _initialCameraSize; }
    float initialScreenRatio() const { return _initialScreenRatio; }
    /// Whether the sprite's bounds pass every edge of the camera's viewport.
    bool IsFitToScreen() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void FitToScreen();
    /// The fit test and fit for a camera size other than the current one
    /// (0: the current size).
    bool IsFitAtSize(float cameraSize) const;
    void FitAtSize(float cameraSize);
    void ResizeTo(float cameraSize);
    static float ScreenRatio();

    engine::Handle<engine::SpriteRenderer> _sprite;
    engine::Handle<engine::Camera> _camera;
    engine::Vector3 _step{0.1f, 0.1f, 0.0f};
    float _initialCameraSize = 0;
    engine::Vector3 _initialScale{1, 1, 1};
    float _initialScreenRatio = 0;
    bool _started = false;
    float _lastResizeCameraSize = 0;
};

}  // namespace Tavelic::Haulstead::Core::Levels
