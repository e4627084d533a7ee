/*
 * Passes the vehicle's motor, joint, body and colour requests on to the engine components bound in
 * DescribeFields. Each component is looked up through its handle at the time of the call, so a
 * request for an absent joint or sprite does nothing, and one for an absent body is logged as
 * well. Connect records the mount on this side only, while Delete undoes the link before
 * destroying the object.
 */
#include "game/Core/Vehicles/WheelBase.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

void WheelBase::DescribeFields(engine::FieldTable<WheelBase>& fields) {
    fields.Add("_rigidbody", &WheelBase::_rigidbody)
        .Add("_sprite", &WheelBase::_sprite)
        .Add("_collider", &WheelBase::_collider)
        .Add("_wheelType", &WheelBase::_wheelType)
        .Add("_joint", &WheelBase::_joint)
        .Add("_speed", &WheelBase::_speed);
}

WheelConnectionPoint* WheelBase::connectedPoint() const { return _connectedPoint.Get(); }

void WheelBase::Connect(WheelConnectionPoint* point) { _connectedPoint = point; }

engine::Collider* WheelBase::collider() const { return _collider.Get(); }
engine::WheelJoint* WheelBase::joint() const { return _joint.Get(); }
engine::Rigidbody* WheelBase::rigidbody() const { return _rigidbody.Get(); }

void WheelBase::SetJointEnabled(bool value) {
    if (engine::WheelJoint* j = joint()) j->engine::Behaviour::SetEnabled(value);
}

void WheelBase::SetMotorDirection(float direction) {
    engine::WheelJoint* j = joint();
    if (!j) return;
    // This is a copy, so the new speed takes effect only through SetMotor below. With _speed 200,
    // direction -1 gives -200 and 0 gives 0.
    engine::JointMotor motor = j->motor();
    motor.motorSpeed = _speed * direction;
    j->SetMotor(motor);
}

// Every wheel template carries a body; one that does not is an authoring
// error, logged rather than crashing the level.
namespace {
// Returns null after logging, so callers must still test the result.
engine::Rigidbody* RequireBody(const WheelBase& wheel, engine::Rigidbody* body) {
    if (!body) engine::Log::Error("WheelBase: the wheel " + wheel.name() + " has no rigid body");
    return body;
}
}  // namespace

void WheelBase::SetSimulationEnabled(bool value) {
    if (engine::Rigidbody* body = RequireBody(*this, rigidbody())) body->SetSimulated(value);
}

void WheelBase::SetRigidbodyType(engine::RigidbodyType type) {
    if (engine::Rigidbody* body = RequireBody(*this, rigidbody())) body->SetBodyType(type);
}

void WheelBase::SetColor(engine::Color color) {
    if (engine::SpriteRenderer* sprite = _sprite.Get()) sprite->SetColor(color);
}

void WheelBase::Delete() {
    if (WheelConnectionPoint* mount = connectedPoint()) {
        // Destruction waits for the end of the frame; without this the mount's handle would still
        // find the wheel and isEmpty would stay false until then.
        mount->Disconnect();
        _connectedPoint = nullptr;
    }
    engine::Destroy(sceneObject());
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
