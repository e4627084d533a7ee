/*
 * Keeps the settings of a Box2D prismatic joint and carries them into the native joint. Setters
 * for the motor and limits store the value and push it into a live joint through ApplySettings. A
 * new angle goes through MarkDefinitionChanged instead, because Box2D takes the axis only when the
 * joint is created. Create reads the same fields, so settings made without a native joint still
 * count.
 */
#include "engine/physics/SliderJoint.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
JointTranslationLimits Ordered(JointTranslationLimits l) {
    if (l.min > l.max) std::swap(l.min, l.max);
    return l;
}
}  // namespace

void SliderJoint::SetAngle(float degrees) {
    if (!std::isfinite(degrees)) return;
    _angle = degrees;
    MarkDefinitionChanged();
}

void SliderJoint::SetUseMotor(bool value) {
    _useMotor = value;
    ApplySettings();
}

void SliderJoint::SetMotor(JointMotor value) {
    // One bad number rejects the whole value, so speed and force stay a matching pair.
    if (!std::isfinite(value.motorSpeed) || !std::isfinite(value.maxMotorTorque)) return;
    value.maxMotorTorque = std::max(0.0f, value.maxMotorTorque);
    _motor = value;
    ApplySettings();
}

void SliderJoint::SetUseLimits(bool value) {
    _useLimits = value;
    ApplySettings();
}

void SliderJoint::SetLimits(JointTranslationLimits value) {
    if (!std::isfinite(value.min) || !std::isfinite(value.max)) return;
    _limits = Ordered(value);
    ApplySettings();
}

b2Joint* SliderJoint::Create(b2World& world, const Bodies& bodies) {
    // _limits is also a registered field and can be filled without SetLimits, while Box2D asserts
    // lower <= upper. A stored 2 to -1 is passed as -1 to 2.
    JointTranslationLimits limits = Ordered(_limits);
    Vector2 axis = bodies.ownToBody.ApplyVector({std::cos(_angle * DEG2RAD), std::sin(_angle * DEG2RAD)});
    b2Vec2 localAxis = detail::ToB2(axis);
    // Normalize returns the length before scaling. A direction the transform squashed to almost
    // nothing has no usable axis, so the body's x axis replaces it.
    if (localAxis.Normalize() < 1e-6f) localAxis.Set(1, 0);
    b2PrismaticJointDef def;
    FillDefinition(def, bodies);
    def.localAxisA = localAxis;
    def.enableLimit = _useLimits;
    def.lowerTranslation = limits.min;
    def.upperTranslation = limits.max;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motor.motorSpeed;
    def.maxMotorForce = std::max(0.0f, _motor.maxMotorTorque);
    return world.CreateJoint(&def);
}

void SliderJoint::ApplySettings() {
    auto* j = static_cast<b2PrismaticJoint*>(nativeJoint());
    if (!j) return;
    JointTranslationLimits limits = Ordered(_limits);
    j->EnableMotor(_useMotor);
    j->SetMotorSpeed(_motor.motorSpeed);
    j->SetMaxMotorForce(std::max(0.0f, _motor.maxMotorTorque));
    j->EnableLimit(_useLimits);
    j->SetLimits(limits.min, limits.max);
}

float SliderJoint::jointTranslation() const {
    auto* j = static_cast<b2PrismaticJoint*>(LiveJoint());
    return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint::jointSpeed() const {
    auto* j = static_cast<b2PrismaticJoint*>(LiveJoint());
    return j ? j->GetJointSpeed() : 0.0f;
}

}  // namespace engine
