#pragma once
// Turns pinch, scroll and drag input into camera zoom and pan. Sits on the
// scene's camera object; its owner (the level, the editor) calls
// HandleZoomAndDrag() once per frame.
//
// Follow mode (levels): zoom changes the follow camera's lens size, pan
// shifts its follow offset (kept within ±MAX_OFFSET). Plain mode (editor):
// zoom changes the camera's own size, pan moves the camera object.
//
// The pinch is absolute (size = size at pinch start + distance shrink ×
// TOUCH_ZOOM_SPEED); scroll is relative (size −= notches × ZOOM_SPEED).
// Sizes are kept within [MIN_ZOOM, MAX_ZOOM].

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Camera;
class FollowCamera;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Common {

class CameraController : public engine::Behaviour {
public:
    static constexpr float ZOOM_SPEED = 0.4f;
    static constexpr float TOUCH_ZOOM_SPEED = 0.01f;
    static constexpr float MIN_ZOOM = 4.0f;
    static constexpr float MAX_ZOOM = 10.0f;
    static constexpr float MAX_OFFSET = 5.0f;

    static void DescribeFields(engine::FieldTable<CameraController>& fields);

    /// true: follow mode (levels); false: plain mode (editor). Plain until called.
    void Initialize(bool isFollowCamera);
    /// One frame of input: pinch with exactly two touches, else scroll or drag.
    void HandleZoomAndDrag();

    /// Plain-mode zoom: size = start size + amount (useStartValue) or
    /// current size − amount, clamped.
    void HandleCameraZoom(float amount, bool useStartValue);
    /// The same on the follow camera's lens size.
    void HandleFollowZoom(float amount, bool useStartValue);
    /// Plain-mode pan: the camera object moves against the pointer's world delta.
    void HandleCameraDrag();
    /// Follow-mode pan: the follow offset moves against the pointer's world
    /// delta, clamped to ±MAX_OFFSET in x and y.
    void HandleFollowDrag();

    bool isFollowCamera() const { return _isFollowCamera; }
    bool isZoomStarted() const { return _isZoomStarted; }
    bool isDragStarted() const { return _isDragStarted; }
    engine::Camera* camera() const;
    engine::FollowCamera* followCamera() const;
    /// The follow camera whose lens and offset are driven (also set in the scene).
    void SetFollowCamera(engine::FollowCamera* followCamera);

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::FollowCamera> _followCamera;
    // The follow camera carries its own offset; the separate follow
    // component of other camera packages is the same object here.
    engine::Handle<engine::FollowCamera> _followComponent;
    bool _isFollowCamera = false;
    engine::Handle<engine::Camera> _camera;
    bool _isZoomStarted = false;
    float _zoomStartMagnitude = 0;
    float _zoomStartSize = 0;
    bool _isDragStarted = false;
    engine::Vector3 _previousMousePosition{};
};

}  // namespace Tavelic::Haulstead::Core::Common
