#pragma once
// The servo: turns what hangs on its block point 1 about its own origin.
// Point 0 is its fixed side. While the vehicle is split around it, a fixed
// joint holds point 0's side and a motor hinge drives point 1's side; the
// turning part follows the hinge's angle every frame. The motor turns the
// opposite way to the sign of the direction.

#include "engine/core/Transform.hpp"
#include "game/Core/Vehicles/DynamicBlockBase.hpp"

namespace engine {
class Collider;
class FixedJoint;
class HingeJoint;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockConnectionPoint;

class Servo : public DynamicBlockBase {
public:
    static void DescribeFields(engine::FieldTable<Servo>& fields);

    /// The turning part, a child of the block.
    engine::Transform* part() const { return _part.Get(); }
    engine::HingeJoint* hingeJoint() const;
    engine::FixedJoint* fixedJoint() const;

    /// Switches the polygon collider off and the circle collider on, for
    /// either value: once freed, the servo keeps the circle.
    void SetEnabled(bool value) override;

    /// A weld at connectionPoint to connectedBlock's body.
    void CreateFixedJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock);
    /// The motor hinge about the servo's origin to connectedBlock's body;
    /// connectionPoint is not used. Remembers the part's angle.
    void CreateHingeJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock);

protected:
    void OnUpdate() override;

private:
    engine::Handle<engine::Transform> _part;
    engine::Handle<engine::Collider> _polygonCollider;
    engine::Handle<engine::Collider> _circleCollider;
    float _startAngle = 0;
    engine::Handle<engine::HingeJoint> _hingeJoint;
    engine::Handle<engine::FixedJoint> _fixedJoint;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
