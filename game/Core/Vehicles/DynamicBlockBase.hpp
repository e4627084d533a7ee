#pragma once
// The base of the two actuator blocks (servo and hydraulic cylinder): a
// motor speed, the current input direction (+1, -1 or 0) and a switch that
// makes the actuator drive its motor joint every frame.
//
// Note: SetEnabled here is the actuator's drive switch and hides the
// behaviour's own enabled switch of the same name; call
// engine::Behaviour::SetEnabled explicitly to switch the component itself.

#include "game/Core/Vehicles/BlockBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

class DynamicBlockBase : public BlockBase {
public:
    static void DescribeFields(engine::FieldTable<DynamicBlockBase>& fields);

    /// Drive the motor every frame (true) or leave it alone.
    virtual void SetEnabled(bool value) { _isEnabled = value; }
    void Move(float direction) { _direction = direction; }

    float speed() const { return _speed; }
    float direction() const { return _direction; }
    bool isEnabled() const { return _isEnabled; }

protected:
    float _speed = 0;
    float _direction = 0;
    bool _isEnabled = false;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
