/*
 * Keeps a joint's definition and its membership of the physics world. Changing the bodies, anchors
 * or collision flag only marks the joint dirty; the world remakes it at a later sync, which
 * LiveJoint forces when a caller needs the current joint.
 */
#include "engine/physics/Joint.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Joint::~Joint() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::OnEnabled() { PhysicsWorld::Get().AddJoint(*this); }

void Joint::OnDisabled() {
    if (_world) _world->RemoveJoint(*this);
}

void Joint::DescribeFields(FieldTable<Joint>& fields) {
    fields.Add("_connectedBody", &Joint::_connectedBody)
        .Add("_anchor", &Joint::_anchor)
        .Add("_connectedAnchor", &Joint::_connectedAnchor)
        .Add("_autoConfigureConnectedAnchor", &Joint::_autoConfigureConnectedAnchor)
        .Add("_enableCollision", &Joint::_enableCollision);
}

Rigidbody* Joint::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Joint::MarkDefinitionChanged() {
    // Flags both the joint and the world, so the next sync knows there is work. An unregistered
    // joint needs neither.
    if (_world) _dirty = _world->_pending = true;
}

void Joint::SetConnectedBody(Handle<Rigidbody> body) {
    _connectedBody = body;
    MarkDefinitionChanged();
}

void Joint::SetAnchor(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    _anchor = value;
    MarkDefinitionChanged();
}

void Joint::SetConnectedAnchor(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    _connectedAnchor = value;
    MarkDefinitionChanged();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    // Setting the same value must not cause a rebuild, which would take a new reference angle.
    if (value == _autoConfigureConnectedAnchor) return;
    _autoConfigureConnectedAnchor = value;
    MarkDefinitionChanged();
}

void Joint::SetEnableCollision(bool value) {
    if (value == _enableCollision) return;
    _enableCollision = value;
    MarkDefinitionChanged();
}

b2Joint* Joint::LiveJoint() const {
    if (_world && _dirty) _world->SyncTransforms();
    return _joint;
}

bool Joint::hasJoint() const { return LiveJoint() != nullptr; }

Vector2 Joint::reactionForce() const {
    // Reads _joint without a sync, since a remade joint would hold no impulse from the last step.
    if (!_joint) return {};
    // Box2D stores impulses and wants the inverse step: 0.2 N·s over 0.02 s is 10 N.
    b2Vec2 onB = _joint->GetReactionForce(1.0f / Time::fixedDeltaTime());
    // Box2D reports the force on body B; body A feels the opposite.
    return ownIsBodyB() ? detail::FromB2(onB) : -detail::FromB2(onB);
}

float Joint::reactionTorque() const {
    if (!_joint) return 0;
    float onB = _joint->GetReactionTorque(1.0f / Time::fixedDeltaTime());
    return ownIsBodyB() ? onB : -onB;
}

}  // namespace engine
