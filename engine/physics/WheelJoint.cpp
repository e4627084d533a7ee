/*
 * Keeps the suspension and motor settings of a Box2D wheel joint and translates them between the
 * engine's units and signs and Box2D's. A changed suspension angle goes through
 * MarkDefinitionChanged, since the axis is fixed at creation; other changes reach a live joint
 * through ApplySettings. Create and ApplySettings both turn the frequency into either a spring or
 * a locked translation, so a change to one has to be matched in the other.
 */
#include "engine/physics/WheelJoint.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void WheelJoint::SetSuspension(JointSuspension value) {
    if (!std::isfinite(value.dampingRatio) || !std::isfinite(value.frequency) || !std::isfinite(value.angle)) return;
    // Compared before the assignment below, after which the two angles would be equal.
    bool axisChanged = value.angle != _suspension.angle;
    _suspension = value;
    if (axisChanged)
        MarkDefinitionChanged();
    else
        ApplySettings();
}

void WheelJoint::SetUseMotor(bool value) {
    _useMotor = value;
    ApplySettings();
}

void WheelJoint::SetMotor(JointMotor value) {
    if (!std::isfinite(value.motorSpeed) || !std::isfinite(value.maxMotorTorque)) return;
    value.maxMotorTorque = std::max(0.0f, value.maxMotorTorque);
    _motor = value;
    ApplySettings();
}

// Box2D keeps the suspension axis on body A, so the connected body (the
// chassis) is A and the wheel is B; motor and readings are negated to keep
// the joint convention of the connected body relative to this one.
b2Joint* WheelJoint::Create(b2World& world, const Bodies& bodies) {
    float a = _suspension.angle * DEG2RAD;
    // The axis is stored in body A's frame, and A is the connected body here, hence
    // connectedToBody where the slider uses ownToBody.
    b2Vec2 axis = detail::ToB2(bodies.connectedToBody.ApplyVector({std::cos(a), std::sin(a)}));
    if (axis.Normalize() < 1e-6f) axis.Set(0, 1);
    b2WheelJointDef def;
    FillDefinition(def, bodies);
    def.localAxisA = axis;
    def.enableMotor = _useMotor;
    // Box2D expects radians per second of B relative to A: a motorSpeed of 180 is passed as about
    // -3.14.
    def.motorSpeed = -_motor.motorSpeed * DEG2RAD;
    def.maxMotorTorque = std::max(0.0f, _motor.maxMotorTorque);
    if (_suspension.frequency > 0) {
        // The conversion uses the masses of both bodies, so FillDefinition has to set bodyA and
        // bodyB first.
        b2LinearStiffness(def.stiffness, def.damping, _suspension.frequency, std::max(0.0f, _suspension.dampingRatio),
                          def.bodyA, def.bodyB);
    } else {
        // No spring: Box2D would let the wheel slide freely, so hold it.
        def.enableLimit = true;
        def.lowerTranslation = def.upperTranslation = 0;
    }
    return world.CreateJoint(&def);
}

void WheelJoint::ApplySettings() {
    auto* j = static_cast<b2WheelJoint*>(nativeJoint());
    if (!j) return;
    j->EnableMotor(_useMotor);
    j->SetMotorSpeed(-_motor.motorSpeed * DEG2RAD);
    j->SetMaxMotorTorque(std::max(0.0f, _motor.maxMotorTorque));
    if (_suspension.frequency > 0) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, _suspension.frequency, std::max(0.0f, _suspension.dampingRatio),
                          j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        // The joint may have been locked by an earlier frequency of 0; with the limit still on,
        // the spring could not move.
        j->EnableLimit(false);
    } else {
        j->SetStiffness(0);
        j->SetDamping(0);
        // Equal limits pin the translation at 0, matching what Create does without a spring.
        j->SetLimits(0, 0);
        j->EnableLimit(true);
    }
}

float WheelJoint::jointTranslation() const {
    auto* j = static_cast<b2WheelJoint*>(LiveJoint());
    return j ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint::jointLinearSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(LiveJoint());
    return j ? j->GetJointLinearSpeed() : 0.0f;
}

float WheelJoint::jointSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(LiveJoint());
    // Undoes the motor's sign and unit change: a wheel driven at 180 turns at about -3.14 in Box2D
    // and reads back as 180.
    return j ? -j->GetJointAngularSpeed() * RAD2DEG : 0.0f;
}

float WheelJoint::jointAngle() const {
    auto* j = static_cast<b2WheelJoint*>(LiveJoint());
    return j ? -j->GetJointAngle() * RAD2DEG : 0.0f;
}

}  // namespace engine
