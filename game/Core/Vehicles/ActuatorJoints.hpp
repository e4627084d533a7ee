#pragma once
// Anchors and welds shared by the two actuators.

#include "engine/core/Math.hpp"

namespace engine {
class FixedJoint;
class Transform;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockBase;
class BlockConnectionPoint;

namespace ActuatorJoints {

/// A world point in the frame of a block: rotated back by the block's world
/// rotation about its position. With mirrored, y is negated when the block
/// is flipped (its local scale y is negative), which is how the connected
/// side of a joint reads it.
engine::Vector2 InFrameOf(const engine::Transform& frame, engine::Vector3 worldPoint, bool mirrored);

/// A rigid weld on the actuator's object at connectionPoint, to the body of
/// connectedBlock (anchored at the point linked to connectionPoint). The
/// two bodies keep colliding.
engine::FixedJoint* CreateFixedJoint(BlockBase& actuator, BlockConnectionPoint& connectionPoint,
                                     BlockBase& connectedBlock);

}  // namespace ActuatorJoints

}  // namespace Tavelic::Haulstead::Core::Vehicles
