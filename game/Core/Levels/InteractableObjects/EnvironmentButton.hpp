#pragma once
// A push button of the level: follows its plunger and raises the scene
// events "pushed" and "released" once per change. Their listeners are set
// in the level scenes (a load zone's StartLoading, for one).

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneEvent.hpp"

namespace Tavelic::Haulstead::Core::Levels::InteractableObjects {

class EnvironmentButtonSensor;

class EnvironmentButton : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<EnvironmentButton>& fields);

    engine::SceneEvent pushed;
    engine::SceneEvent released;

    bool isPushed() const { return _isPushed; }
    EnvironmentButtonSensor* sensor() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnSensorActivated();
    void OnSensorDeactivated();

    engine::Handle<EnvironmentButtonSensor> _sensor;
    bool _isPushed = false;
    engine::EventToken _activatedToken = 0;
    engine::EventToken _deactivatedToken = 0;
};

}  // namespace Tavelic::Haulstead::Core::Levels::InteractableObjects
