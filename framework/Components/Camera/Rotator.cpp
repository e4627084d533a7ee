/*
 * Each update multiplies a small Euler step onto the right of the local rotation, which makes it
 * turn about the object's own axes.
 */
#include "framework/Components/Camera/Rotator.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

namespace Tavelic::Components {

void Rotator::DescribeFields(engine::FieldTable<Rotator>& fields) {
    fields.Add("_direction", &Rotator::_direction).Add("_speed", &Rotator::_speed);
}

void Rotator::OnUpdate() {
    if (!(_speed > 0.0f)) return;  // also NaN
    // Direction (0, 90, 0), speed 0.5 and a frame of 0.02 s give 0.9 degrees of yaw.
    engine::Vector3 step = _direction * (_speed * engine::Time::deltaTime());
    transform().SetLocalRotation(transform().localRotation() * engine::Quaternion::Euler(step));
}

}  // namespace Tavelic::Components
