/*
 * Stores a world-space force, a body-space force and a torque as plain values, with setters that
 * tell nobody of a change. The physics world reaches them as a friend once OnEnabled has
 * registered the component.
 */
#pragma once
// Pushes the body on this object every fixed step.

#include <string_view>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class ConstantForce final : public Behaviour {
public:
    ~ConstantForce() override;

    /// World-space newtons.
    Vector2 force() const { return _force; }
    void SetForce(Vector2 value) { _force = value; }
    /// Newtons in the body's own axes.
    Vector2 relativeForce() const { return _relativeForce; }
    void SetRelativeForce(Vector2 value) { _relativeForce = value; }
    /// N·m, counter-clockwise.
    float torque() const { return _torque; }
    void SetTorque(float value) { _torque = value; }

    static void DescribeFields(FieldTable<ConstantForce>& fields) {
        fields.Add("_force", &ConstantForce::_force)
            .Add("_relativeForce", &ConstantForce::_relativeForce)
            .Add("_torque", &ConstantForce::_torque);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    Vector2 _force{};
    Vector2 _relativeForce{};
    float _torque = 0;
    // Null while unregistered. This class only reads it, as the guard before RemoveConstantForce,
    // and leaves it out of DescribeFields because it is runtime state.
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine
