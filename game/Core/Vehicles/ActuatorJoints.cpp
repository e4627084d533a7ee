/*
 * Creates the fixed joint that ties an actuator to a block linked to it. Both anchors come from
 * the world positions of the two linked points, each converted by InFrameOf into the frame of the
 * body it belongs to.
 */
#include "game/Core/Vehicles/ActuatorJoints.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles::ActuatorJoints {

// Undoes position and rotation but not the size of the scale, so distances keep their world
// length. For an unrotated frame at (2, 1), the point (2, 4) gives (0, 3), or (0, -3) when
// mirrored is set and the frame's local y scale is negative.
engine::Vector2 InFrameOf(const engine::Transform& frame, engine::Vector3 worldPoint, bool mirrored) {
    engine::Vector3 local = frame.rotation().Inverse() * (worldPoint - frame.position());
    if (mirrored && frame.localScale().y < 0) local.y = -local.y;
    return local.xy();
}

engine::FixedJoint* CreateFixedJoint(BlockBase& actuator, BlockConnectionPoint& connectionPoint,
                                     BlockBase& connectedBlock) {
    auto* joint = actuator.sceneObject().AddComponent<engine::FixedJoint>();
    joint->SetEnableCollision(true);
    joint->SetDampingRatio(1);
    joint->SetFrequency(0);
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(connectedBlock.rigidbody());
    // The actuator's own side is read without mirroring.
    joint->SetAnchor(InFrameOf(actuator.transform(), connectionPoint.transform().position(), false));
    // Without a linked point the joint is still returned, with its connected anchor not set here.
    if (BlockConnectionPoint* linked = connectionPoint.connectedPoint())
        joint->SetConnectedAnchor(InFrameOf(connectedBlock.transform(), linked->transform().position(), true));
    return joint;
}

}  // namespace Tavelic::Haulstead::Core::Vehicles::ActuatorJoints
