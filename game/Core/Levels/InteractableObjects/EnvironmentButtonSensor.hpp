#pragma once
// The plunger of an environment button. A constant force pushes it every
// physics step (in world axes, (_force, _force)); it counts as pressed
// while its local x is below the trigger position, and reports each change
// once.

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Levels::InteractableObjects {

class EnvironmentButtonSensor : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<EnvironmentButtonSensor>& fields);

    /// The local x fell below the trigger position.
    engine::Event<> activated;
    /// The local x is back at or above the trigger position.
    engine::Event<> deactivated;

    bool isActive() const { return _isActive; }
    float positionTrigger() const { return _positionTrigger; }
    float force() const { return _force; }

protected:
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
    float _positionTrigger = 0;
    float _force = 0;
    bool _isActive = false;
};

}  // namespace Tavelic::Haulstead::Core::Levels::InteractableObjects
