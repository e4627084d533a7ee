/*
 * Picks one gesture per frame, in the order pinch, scroll, drag, and sends it to the follow-camera
 * or plain-camera handler according to _isFollowCamera. State carried between frames makes the
 * gestures continuous: a pinch keeps its starting distance and size, a drag the last pointer
 * position. A press that begins over the UI starts no drag, and two touches zoom only while
 * neither is over the UI.
 */
#include "game/Core/Common/CameraController.hpp"

#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/ui/events/EventSystem.hpp"

namespace Tavelic::Haulstead::Core::Common {

namespace {

// Without a current event system there is no UI to hit, so the touch counts as free.
bool IsTouchOverUI(int fingerId) {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverUI(fingerId);
}

bool IsMouseOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverUI();
}

}  // namespace

void CameraController::DescribeFields(engine::FieldTable<CameraController>& fields) {
    fields.Add("_followCamera", &CameraController::_followCamera)
        .Add("_followComponent", &CameraController::_followComponent);
}

void CameraController::OnCreated() { _camera = GetComponent<engine::Camera>(); }

engine::Camera* CameraController::camera() const { return _camera.Get(); }
engine::FollowCamera* CameraController::followCamera() const { return _followCamera.Get(); }

// Zoom works through the first handle and pan through the second; setting both keeps them on the
// same camera.
void CameraController::SetFollowCamera(engine::FollowCamera* followCamera) {
    _followCamera = followCamera;
    _followComponent = followCamera;
}

void CameraController::Initialize(bool isFollowCamera) { _isFollowCamera = isFollowCamera; }

void CameraController::HandleZoomAndDrag() {
    if (engine::Input::touchCount() == 2) {
        // A pinch ends the drag. The finger left after a lift must press anew before it pans, so
        // the view does not jump by the distance covered during the pinch.
        _isDragStarted = false;
        const engine::Touch t0 = engine::Input::GetTouch(0);
        const engine::Touch t1 = engine::Input::GetTouch(1);
        // Each touch is asked about by its own finger id: after a lift the
        // touch at index 0 need not be finger 0.
        if (IsTouchOverUI(t0.fingerId) || IsTouchOverUI(t1.fingerId)) return;

        if (t1.phase == engine::TouchPhase::Began) {
            // Records the reference for the whole pinch. In this same frame the distance equals
            // the start distance, so the amount below is 0.
            _zoomStartMagnitude = engine::Vector2::Distance(t0.position, t1.position);
            const engine::Camera* cam = camera();
            _zoomStartSize = cam ? cam->orthographicSize() : 0.0f;
            _isZoomStarted = true;
        } else if (t0.phase == engine::TouchPhase::Ended || t1.phase == engine::TouchPhase::Ended) {
            _isZoomStarted = false;
            return;
        } else if (!_isZoomStarted) {
            // The start of this pair was not recorded, for instance because it began over the UI,
            // so there is no distance to compare with.
            return;
        }

        const float distance = engine::Vector2::Distance(t0.position, t1.position);
        // Fingers closing from 300 to 100 pixels give (300 - 100) * 0.01 = 2, so a start size of 5
        // becomes 7 and more of the scene shows.
        const float amount = (_zoomStartMagnitude - distance) * TOUCH_ZOOM_SPEED;
        if (_isFollowCamera)
            HandleFollowZoom(amount, true);
        else
            HandleCameraZoom(amount, true);
        return;
    }

    // Any touch count other than two drops the pinch, so a stale start size is not reused.
    _isZoomStarted = false;
    const float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
    if (scroll != 0.0f) {
        const float amount = scroll * ZOOM_SPEED;
        if (_isFollowCamera)
            HandleFollowZoom(amount, false);
        else
            HandleCameraZoom(amount, false);
        return;  // the pointer position is kept: the next pan covers both frames
    }

    if (engine::Input::GetMouseButtonDown(0)) {
        const bool overUI =
            engine::Input::touchCount() > 0 ? IsTouchOverUI(engine::Input::GetTouch(0).fingerId) : IsMouseOverUI();
        if (!overUI) _isDragStarted = true;
    } else if (engine::Input::GetMouseButton(0) && _isDragStarted) {
        if (_isFollowCamera)
            HandleFollowDrag();
        else
            HandleCameraDrag();
    } else {
        _isDragStarted = false;
    }
    // Stored on the press frame too, so the first drag frame moves only by the travel since the
    // press.
    _previousMousePosition = engine::Input::mousePosition();
}

void CameraController::HandleCameraZoom(float amount, bool useStartValue) {
    engine::Camera* cam = camera();
    if (!cam) return;
    // One scroll notch of 1 gives an amount of 0.4, taking a size of 5 to 4.6.
    const float size = useStartValue ? _zoomStartSize + amount : cam->orthographicSize() - amount;
    cam->SetOrthographicSize(size);
    cam->SetOrthographicSize(engine::Clamp(cam->orthographicSize(), MIN_ZOOM, MAX_ZOOM));
}

void CameraController::HandleFollowZoom(float amount, bool useStartValue) {
    engine::FollowCamera* follow = followCamera();
    if (!follow) return;
    const float size = useStartValue ? _zoomStartSize + amount : follow->lens().orthographicSize - amount;
    follow->SetLensOrthographicSize(engine::Clamp(size, MIN_ZOOM, MAX_ZOOM));
}

namespace {

// Projects both pointer positions with the camera as it stands now, so its own movement since the
// last frame does not enter the delta.
engine::Vector3 WorldDelta(const engine::Camera& cam, engine::Vector3 previous) {
    return cam.ScreenToWorldPoint(engine::Input::mousePosition()) - cam.ScreenToWorldPoint(previous);
}

}  // namespace

void CameraController::HandleCameraDrag() {
    const engine::Camera* cam = camera();
    if (!cam) return;
    const engine::Vector3 delta = WorldDelta(*cam, _previousMousePosition);
    engine::Transform& t = transform();
    engine::Vector3 p = t.position();
    // Subtracting makes the scene follow the pointer: a drag 2 units to the right moves the camera
    // 2 units to the left. The depth in z is left alone.
    p.x -= delta.x;
    p.y -= delta.y;
    t.SetPosition(p);
}

void CameraController::HandleFollowDrag() {
    const engine::Camera* cam = camera();
    // Falls back to the zoom handle when the scene sets no separate follow component.
    engine::FollowCamera* follow = _followComponent ? _followComponent.Get() : followCamera();
    if (!cam || !follow) return;
    const engine::Vector3 delta = WorldDelta(*cam, _previousMousePosition);
    engine::Vector3 offset = follow->followOffset();
    // With an offset of 4.5 and a delta of -1 the sum is 5.5, which is held at 5.
    offset.x = engine::Clamp(offset.x - delta.x, -MAX_OFFSET, MAX_OFFSET);
    offset.y = engine::Clamp(offset.y - delta.y, -MAX_OFFSET, MAX_OFFSET);
    follow->SetFollowOffset(offset);
}

}  // namespace Tavelic::Haulstead::Core::Common
