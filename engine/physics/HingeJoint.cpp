/*
 * Builds a Box2D revolute joint from a motor and angle limits held in degrees, converting to
 * radians on the way in and back on the way out. Setters push to the live joint through
 * ApplySettings without a rebuild, and Create applies the same values to a new one.
 */
#include "engine/physics/HingeJoint.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Box2D asserts that the lower limit does not exceed the upper, so 30 to -45 becomes -45 to 30.
JointAngleLimits Ordered(JointAngleLimits l) {
    if (l.min > l.max) std::swap(l.min, l.max);
    return l;
}
}  // namespace

void HingeJoint::SetUseMotor(bool value) {
    _useMotor = value;
    ApplySettings();
}

void HingeJoint::SetMotor(JointMotor value) {
    if (!std::isfinite(value.motorSpeed) || !std::isfinite(value.maxMotorTorque)) return;
    value.maxMotorTorque = std::max(0.0f, value.maxMotorTorque);
    _motor = value;
    ApplySettings();
}

void HingeJoint::SetUseLimits(bool value) {
    _useLimits = value;
    ApplySettings();
}

void HingeJoint::SetLimits(JointAngleLimits value) {
    if (!std::isfinite(value.min) || !std::isfinite(value.max)) return;
    _limits = Ordered(value);
    ApplySettings();
}

b2Joint* HingeJoint::Create(b2World& world, const Bodies& bodies) {
    // Ordered again because DescribeFields exposes _limits directly, past the check in SetLimits.
    JointAngleLimits limits = Ordered(_limits);
    b2RevoluteJointDef def;
    FillDefinition(def, bodies);
    def.enableLimit = _useLimits;
    def.lowerAngle = limits.min * DEG2RAD;
    def.upperAngle = limits.max * DEG2RAD;
    def.enableMotor = _useMotor;
    def.motorSpeed = _motor.motorSpeed * DEG2RAD;
    def.maxMotorTorque = std::max(0.0f, _motor.maxMotorTorque);
    return world.CreateJoint(&def);
}

void HingeJoint::ApplySettings() {
    auto* j = static_cast<b2RevoluteJoint*>(nativeJoint());
    if (!j) return;
    JointAngleLimits limits = Ordered(_limits);
    j->EnableMotor(_useMotor);
    j->SetMotorSpeed(_motor.motorSpeed * DEG2RAD);
    j->SetMaxMotorTorque(std::max(0.0f, _motor.maxMotorTorque));
    j->EnableLimit(_useLimits);
    j->SetLimits(limits.min * DEG2RAD, limits.max * DEG2RAD);
}

// LiveJoint may remake the joint first, and the angle then counts from the new reference pose.
float HingeJoint::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(LiveJoint());
    return j ? j->GetJointAngle() * RAD2DEG : 0.0f;
}

float HingeJoint::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(LiveJoint());
    return j ? j->GetJointSpeed() * RAD2DEG : 0.0f;
}

}  // namespace engine
