/*
 * Builds a Box2D weld joint and keeps its spring in step with the stored frequency and damping
 * ratio. Setters change a live joint in place; without one, the values wait for Create.
 */
#include "engine/physics/FixedJoint.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void FixedJoint::SetDampingRatio(float value) {
    if (!std::isfinite(value)) return;
    _dampingRatio = std::max(0.0f, value);
    ApplySettings();
}

void FixedJoint::SetFrequency(float value) {
    if (!std::isfinite(value)) return;
    _frequency = std::max(0.0f, value);
    ApplySettings();
}

b2Joint* FixedJoint::Create(b2World& world, const Bodies& bodies) {
    b2WeldJointDef def;
    FillDefinition(def, bodies);
    // FillDefinition must run first, because the stiffness depends on both bodies' inertia.
    if (_frequency > 0) b2AngularStiffness(def.stiffness, def.damping, _frequency, _dampingRatio, def.bodyA, def.bodyB);
    return world.CreateJoint(&def);
}

void FixedJoint::ApplySettings() {
    auto* j = static_cast<b2WeldJoint*>(nativeJoint());
    if (!j) return;
    // Zeros make the weld rigid again when the frequency returns to 0.
    float stiffness = 0, damping = 0;
    if (_frequency > 0) b2AngularStiffness(stiffness, damping, _frequency, _dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

}  // namespace engine
