/*
 * Polls the plunger's local position each frame to detect presses, while the force that moves it
 * is applied separately in the physics step.
 */
#include "game/Core/Levels/InteractableObjects/EnvironmentButtonSensor.hpp"

#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace Tavelic::Haulstead::Core::Levels::InteractableObjects {

void EnvironmentButtonSensor::DescribeFields(engine::FieldTable<EnvironmentButtonSensor>& fields) {
    fields.Add("_rigidbody", &EnvironmentButtonSensor::_rigidbody)
        .Add("_positionTrigger", &EnvironmentButtonSensor::_positionTrigger)
        .Add("_force", &EnvironmentButtonSensor::_force);
}

void EnvironmentButtonSensor::OnUpdate() {
    const float x = transform().localPosition().x;
    // The comparison is strict and has no dead band: with a trigger at 0.5, 0.49 activates and
    // exactly 0.5 deactivates.
    if (x < _positionTrigger) {
        if (!_isActive) {
            _isActive = true;
            activated.Raise();
        }
    } else if (_isActive) {
        _isActive = false;
        deactivated.Raise();
    }
}

void EnvironmentButtonSensor::OnFixedUpdate() {
    // Without a body no force is applied, but the position is still polled.
    if (engine::Rigidbody* body = _rigidbody.Get()) body->AddForce({_force, _force}, engine::ForceMode::Force);
}

}  // namespace Tavelic::Haulstead::Core::Levels::InteractableObjects
