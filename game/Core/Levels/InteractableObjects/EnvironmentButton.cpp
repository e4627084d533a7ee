/*
 * Subscribes to the plunger sensor on creation and turns its activated and deactivated events into
 * the pushed state and the scene events, with a button that has no sensor staying unpushed.
 */
#include "game/Core/Levels/InteractableObjects/EnvironmentButton.hpp"

#include "game/Core/Levels/InteractableObjects/EnvironmentButtonSensor.hpp"

namespace Tavelic::Haulstead::Core::Levels::InteractableObjects {

void EnvironmentButton::DescribeFields(engine::FieldTable<EnvironmentButton>& fields) {
    fields.Add("pushed", &EnvironmentButton::pushed)
        .Add("released", &EnvironmentButton::released)
        .Add("_sensor", &EnvironmentButton::_sensor);
}

EnvironmentButtonSensor* EnvironmentButton::sensor() const { return _sensor.Get(); }

void EnvironmentButton::OnCreated() {
    EnvironmentButtonSensor* s = sensor();
    if (!s) return;
    // The lambdas capture a handle, so a sensor that fires after the button is gone finds null and
    // does nothing.
    engine::Handle<EnvironmentButton> self(this);
    _activatedToken = s->activated.Subscribe([self] {
        if (EnvironmentButton* b = self.Get()) b->OnSensorActivated();
    });
    _deactivatedToken = s->deactivated.Subscribe([self] {
        if (EnvironmentButton* b = self.Get()) b->OnSensorDeactivated();
    });
}

void EnvironmentButton::OnDestroyed() {
    // The sensor may be destroyed first; its events are then gone too, and there is nothing to
    // unsubscribe from.
    if (EnvironmentButtonSensor* s = sensor()) {
        s->activated.Unsubscribe(_activatedToken);
        s->deactivated.Unsubscribe(_deactivatedToken);
    }
}

void EnvironmentButton::OnSensorActivated() {
    if (_isPushed) return;
    // The flag is set before the event, so listeners that ask isPushed() get the new state.
    _isPushed = true;
    pushed.Raise();
}

void EnvironmentButton::OnSensorDeactivated() {
    if (!_isPushed) return;
    _isPushed = false;
    released.Raise();
}

}  // namespace Tavelic::Haulstead::Core::Levels::InteractableObjects
