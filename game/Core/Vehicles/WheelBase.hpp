#pragma once
// A wheel of a vehicle. Wheels are numbered apart from blocks, always have
// a body of their own and hang on a block's wheel mount by a wheel joint
// whose connected body and anchor the vehicle sets. Mount and wheel name
// each other.

#include <cstdint>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "game/Static/WheelType.hpp"

namespace engine {
class Collider;
class Rigidbody;
class SpriteRenderer;
class WheelJoint;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Vehicles {

class WheelConnectionPoint;

class WheelBase : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<WheelBase>& fields);

    std::int32_t id() const { return _id; }
    Static::WheelType wheelType() const { return _wheelType; }
    /// The mount that carries the wheel, or null (also once it is destroyed).
    WheelConnectionPoint* connectedPoint() const;
    engine::Collider* collider() const;
    engine::WheelJoint* joint() const;
    engine::Rigidbody* rigidbody() const;
    /// Motor speed of the joint at full input.
    float speed() const { return _speed; }

    void Initialize(std::int32_t id) { _id = id; }
    /// Sets this side only; the mount is not changed.
    void Connect(WheelConnectionPoint* point);
    void SetJointEnabled(bool value);
    /// Motor speed := speed × direction; the maximum torque is kept.
    void SetMotorDirection(float direction);
    void SetSimulationEnabled(bool value);
    void SetRigidbodyType(engine::RigidbodyType type);
    void SetColor(engine::Color color);

    /// Frees the mount at once (both sides) and destroys the wheel at the
    /// end of the frame. The caller removes it from the vehicle's list first.
    void Delete();

private:
    std::int32_t _id = 0;
    engine::Handle<WheelConnectionPoint> _connectedPoint;
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::SpriteRenderer> _sprite;
    engine::Handle<engine::Collider> _collider;
    Static::WheelType _wheelType = Static::WheelType::Small;
    engine::Handle<engine::WheelJoint> _joint;
    float _speed = 0;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
