/*
 * Initialize turns the current pose into yaw, pitch and distance; each drag frame then changes the
 * two angles and rebuilds rotation and position from them around the pivot. OnUpdate does nothing
 * until Initialize has run. A press only decides whether a drag may start, and _isScrollStarted
 * carries that decision to the frames that follow.
 */
#include "framework/Components/Camera/CameraOrbit.hpp"

#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/events/EventSystem.hpp"

namespace Tavelic::Components {

void CameraOrbit::DescribeFields(engine::FieldTable<CameraOrbit>& fields) {
    fields.Add("_xMin", &CameraOrbit::_xMin)
        .Add("_xMax", &CameraOrbit::_xMax)
        .Add("_rotationSpeed", &CameraOrbit::_rotationSpeed)
        .Add("_target", &CameraOrbit::_target);
}

engine::Quaternion CameraOrbit::LookRotation(engine::Vector3 direction) {
    engine::Vector3 d = direction.Normalized();
    // Needed before the angles: a zero vector has no heading to take them from.
    if (d == engine::Vector3::zero()) return engine::Quaternion::identity();
    // Euler(pitch, yaw, 0) turns forward into (sin yaw cos pitch, -sin pitch, cos yaw cos pitch).
    float pitch = std::asin(engine::Clamp(-d.y, -1.0f, 1.0f)) * engine::RAD2DEG;
    // Direction (0, -1, 1) normalizes to y = -0.707, giving pitch 45 and yaw 0: a positive pitch
    // looks down.
    float yaw = std::atan2(d.x, d.z) * engine::RAD2DEG;
    return engine::Quaternion::Euler(pitch, yaw, 0.0f);
}

float CameraOrbit::ClampAngle(float angle, float min, float max) {
    // Euler angles come in as 0..360, so a camera tilted up by 30 degrees
    // reads 330; taken as -30 it keeps its pose instead of snapping to max.
    float a = engine::NormalizeAngle180(angle);
    if (a < min) return min;
    if (a > max) return max;
    return a;
}

engine::Vector3 CameraOrbit::Pivot() const {
    engine::Transform* t = _target.Get();
    // Read afresh on each call, so a drag follows a target that has moved; without a target the
    // pivot is the world origin.
    return t ? t->position() : engine::Vector3::zero();
}

void CameraOrbit::Initialize(engine::Vector3 startPosition, engine::Transform* target,
                             std::function<void()> onComplete) {
    transform().SetPosition(startPosition);
    _target = target;
    if (target) {
        engine::Vector3 direction = target->position() - startPosition;
        // Standing on the target there is no direction to look in.
        if (direction.SqrMagnitude() > 0.0f) transform().SetRotation(LookRotation(direction));
    }
    // Has to come last, as it measures the position and rotation written above.
    Initialize(std::move(onComplete));
}

void CameraOrbit::Initialize(std::function<void()> onComplete) {
    engine::Vector3 position = transform().position();
    engine::Vector3 pivot = Pivot();
    engine::Vector3 euler = transform().eulerAngles();
    _y = euler.y;
    // May be stored as 330 for an upward tilt; ClampAngle wraps it on the first drag frame.
    _x = euler.x;
    _isInitialized = true;
    _distance = engine::Vector3::Distance(position, pivot);
    if (onComplete) onComplete();
}

bool CameraOrbit::IsPrimaryPointerOverUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    // Without an event system no press counts as being on the UI, so every press may start a drag.
    if (!events) return false;
    if (engine::Input::touchCount() > 0) return events->IsPointerOverUI(engine::Input::GetTouch(0).fingerId);
    return events->IsPointerOverUI();
}

void CameraOrbit::OnUpdate() {
    using engine::Input;
    if (!_isInitialized) return;

    if (Input::touchCount() >= 2) {
        // Two fingers end the drag, and the finger left over cannot resume it: that takes a new
        // press.
        _isScrollStarted = false;
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        _isScrollStarted = !IsPrimaryPointerOverUI();
        return;
    }
    if (Input::GetMouseButton(0) && _isScrollStarted) {
        // Yaw wraps freely; keeping it small keeps it precise.
        _y = engine::NormalizeAngle180(_y + Input::GetAxis("Mouse X") * _rotationSpeed);
        // Subtracted because positive pitch looks down: with speed 15, a Mouse Y of 0.2 lowers the
        // pitch by 3 degrees.
        _x = ClampAngle(_x - Input::GetAxis("Mouse Y") * _rotationSpeed, _xMin, _xMax);
        engine::Quaternion rotation = engine::Quaternion::Euler(_x, _y, 0.0f);
        // Steps back from the pivot along the new forward axis, which keeps the pivot in the
        // centre of view. With yaw 90, pitch 0 and distance 10 the offset is (-10, 0, 0), looking
        // along +x.
        engine::Vector3 position = rotation * engine::Vector3(0.0f, 0.0f, -_distance) + Pivot();
        transform().SetRotation(rotation);
        transform().SetPosition(position);
        return;
    }
    if (Input::GetMouseButtonUp(0)) _isScrollStarted = false;
}

}  // namespace Tavelic::Components
