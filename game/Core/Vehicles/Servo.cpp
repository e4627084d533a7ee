/*
 * Joins a servo to the two sides of a split vehicle and turns its part with the hinge. The weld
 * and the hinge are made first and the drive is switched on after them; updates need both the
 * switch and a live hinge. The part's angle is read when the hinge is made and serves as the zero
 * for later updates.
 */
#include "game/Core/Vehicles/Servo.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Core/Vehicles/ActuatorJoints.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

void Servo::DescribeFields(engine::FieldTable<Servo>& fields) {
    DynamicBlockBase::DescribeFields(fields.Base<DynamicBlockBase>());
    fields.Add("_part", &Servo::_part)
        .Add("_polygonCollider", &Servo::_polygonCollider)
        .Add("_circleCollider", &Servo::_circleCollider);
}

engine::HingeJoint* Servo::hingeJoint() const { return _hingeJoint.Get(); }
engine::FixedJoint* Servo::fixedJoint() const { return _fixedJoint.Get(); }

void Servo::SetEnabled(bool value) {
    DynamicBlockBase::SetEnabled(value);
    if (engine::Collider* polygon = _polygonCollider.Get()) polygon->engine::Behaviour::SetEnabled(false);
    if (engine::Collider* circle = _circleCollider.Get()) circle->engine::Behaviour::SetEnabled(true);
}

void Servo::CreateFixedJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock) {
    if (!connectionPoint || !connectedBlock) return;
    _fixedJoint = ActuatorJoints::CreateFixedJoint(*this, *connectionPoint, *connectedBlock);
}

void Servo::CreateHingeJoint(BlockConnectionPoint* /*connectionPoint*/, BlockBase* connectedBlock) {
    if (!connectedBlock) return;
    auto* hinge = sceneObject().AddComponent<engine::HingeJoint>();
    _hingeJoint = hinge;
    hinge->SetEnableCollision(true);
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetAnchor({0, 0});
    hinge->SetUseMotor(true);
    // The servo's origin is also the hinge's own anchor, so both anchors start on the same world
    // point, whichever block of the chunk carries the body.
    const engine::Vector2 connectedAnchor =
        ActuatorJoints::InFrameOf(connectedBlock->transform(), transform().position(), true);
    hinge->SetConnectedBody(connectedBlock->rigidbody());
    hinge->SetConnectedAnchor(connectedAnchor);
    // Taken anew for each hinge, so a part left turned by an earlier split carries on from there
    // instead of jumping back.
    if (engine::Transform* p = part()) _startAngle = p->localEulerAngles().z;
}

void Servo::OnUpdate() {
    engine::HingeJoint* hinge = hingeJoint();
    if (!_isEnabled || !hinge) return;
    engine::JointMotor motor = hinge->motor();
    motor.motorSpeed = -(_direction * _speed);
    hinge->SetMotor(motor);
    if (engine::Transform* p = part()) {
        // The part turns with the hinged side; under a mirrored servo a local
        // turn shows the other way round, so the angle takes the sign of the
        // servo's handedness.
        const engine::Vector3 scale = transform().lossyScale();
        // The sign of the product shows mirroring: (1, -1) gives -1, while two negative scales
        // amount to a half turn and give 1. The world scale is used because a flipped parent
        // mirrors the servo too.
        const float handedness = scale.x * scale.y < 0 ? -1.0f : 1.0f;
        // With a start angle of 30 and the hinge at 20, the part shows 50, or 10 when mirrored.
        p->SetLocalEulerAngles({0, 0, _startAngle + handedness * hinge->jointAngle()});
    }
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
