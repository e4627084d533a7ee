/*
 * Each update reads the first two touches, records where they were when the second one landed, and
 * sets the size from the difference between that distance and the present one. The start positions
 * and start size live from the landing until either finger ends, when EndGesture clears all three
 * together.
 */
#include "framework/Components/Camera/CameraZoom.hpp"

#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/input/Input.hpp"

namespace Tavelic::Components {

namespace {
bool HasEnded(const engine::Touch& touch) {
    return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
}
}  // namespace

void CameraZoom::DescribeFields(engine::FieldTable<CameraZoom>& fields) {
    fields.Add("_camera", &CameraZoom::_camera)
        .Add("_speed", &CameraZoom::_speed)
        .Add("_min", &CameraZoom::_min)
        .Add("_max", &CameraZoom::_max);
}

// Uses _camera unchecked; OnUpdate returns early when there is none. Viewport units make the zoom
// independent of the screen's pixel size.
engine::Vector2 CameraZoom::ToViewport(engine::Vector2 screen) const {
    return _camera->ScreenToViewportPoint(engine::Vector3(screen)).xy();
}

void CameraZoom::EndGesture() {
    _firstTouchStartPosition.reset();
    _secondTouchStartPosition.reset();
    // Makes the next pinch read the camera's size anew instead of jumping back to this one's
    // start.
    _startCameraSize.reset();
}

void CameraZoom::OnUpdate() {
    using engine::Input;
    if (!_camera || Input::touchCount() == 0) return;

    const engine::Touch first = Input::GetTouch(0);
    if (first.phase == engine::TouchPhase::Began) _firstTouchStartPosition = ToViewport(first.position);
    if (Input::touchCount() < 2) return;

    const engine::Touch second = Input::GetTouch(1);
    if (second.phase == engine::TouchPhase::Began) {
        // The pinch starts where the first finger is when the second one
        // lands, not where it once went down: it may have moved since, or
        // have been on the screen before this component ran.
        _firstTouchStartPosition = ToViewport(first.position);
        _secondTouchStartPosition = ToViewport(second.position);
    }
    if (HasEnded(first) || HasEnded(second)) {
        EndGesture();
        return;
    }
    // Fingers whose landing was not seen have no start distance, so they do not zoom.
    if (!_firstTouchStartPosition || !_secondTouchStartPosition) return;
    if (!_startCameraSize) _startCameraSize = _camera->orthographicSize();

    float startDistance = engine::Vector2::Distance(*_firstTouchStartPosition, *_secondTouchStartPosition);
    float currentDistance = engine::Vector2::Distance(ToViewport(first.position), ToViewport(second.position));
    // Computed from the gesture's start, not the last frame, so nothing accumulates. Start size 5,
    // speed 10 and a distance going from 0.5 to 0.3 give 5 + 0.2 * 10 = 7.
    float size = *_startCameraSize + (startDistance - currentDistance) * _speed;
    if (size < _min)
        size = _min;
    else if (size > _max)
        size = _max;
    // NaN passes both comparisons above unchanged and is stopped here, before it reaches the
    // camera.
    if (!std::isfinite(size)) return;
    _camera->SetOrthographicSize(size);
}

}  // namespace Tavelic::Components
