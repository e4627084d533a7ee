/*
 * Holds what 2D colliders share: registration with the physics world, change flags, material
 * values and queries. Setters that affect the shape store the value and flag the world, leaving
 * the rebuild for later, while a material change goes straight to the existing fixtures. Queries
 * that depend on the pose first ask the world to sync moved transforms, then read the fixtures.
 */
#include "engine/physics/Collider.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/ShapeQueries.hpp"

namespace engine {

Collider::~Collider() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnEnabled() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisabled() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
    // Reparenting requests a check, not a rebuild; without a world the flag is cleared.
    _needsCheck = _world != nullptr;
    if (_world) _world->_pending = true;
}

void Collider::MarkShapeChanged() {
    // Sets both flags at once: this collider's rebuild and the world's pending work. Without a
    // world neither is touched.
    if (_world) _needsRebuild = _world->_pending = true;
}

void Collider::DescribeFields(FieldTable<Collider>& fields) {
    fields.Add("_isTrigger", &Collider::_isTrigger)
        .Add("_offset", &Collider::_offset)
        .Add("_density", &Collider::_density)
        .Add("_material", &Collider::_material);
}

void Collider::SetIsTrigger(bool value) {
    if (value == _isTrigger) return;
    _isTrigger = value;
    MarkShapeChanged();
}

void Collider::SetOffset(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value == _offset) return;
    _offset = value;
    MarkShapeChanged();
}

void Collider::SetDensity(float value) {
    if (!std::isfinite(value)) return;
    _density = std::max(0.0f, value);
    MarkShapeChanged();
}

void Collider::SetSharedMaterial(ConfigRef<PhysicsMaterial> material) {
    _material = std::move(material);
    // Friction and bounciness can be changed on live fixtures, so no rebuild is needed.
    if (_world) ApplyMaterial();
}

float Collider::friction() const {
    if (_material) return _material->friction();
    // _body is used only while the collider has a world; otherwise the hierarchy is searched, so
    // the answer also works for an inactive collider.
    const Rigidbody* body = _world ? _body : sceneObject().GetComponentInParent<Rigidbody>();
    if (body && body->sharedMaterial()) return body->sharedMaterial()->friction();
    return PhysicsMaterial::DEFAULT_FRICTION;
}

float Collider::bounciness() const {
    if (_material) return _material->bounciness();
    const Rigidbody* body = _world ? _body : sceneObject().GetComponentInParent<Rigidbody>();
    if (body && body->sharedMaterial()) return body->sharedMaterial()->bounciness();
    return PhysicsMaterial::DEFAULT_BOUNCINESS;
}

void Collider::ApplyMaterial() {
    // Records the versions being applied; 0 stands for no material.
    _materialVersion = _material ? _material->version() : 0;
    _bodyMaterialVersion = _body && _body->sharedMaterial() ? _body->sharedMaterial()->version() : 0;
    float f = friction(), r = bounciness();
    // Fixtures come before contacts, because the resets below mix the values again from both
    // fixtures.
    for (b2Fixture* fixture : _fixtures) {
        fixture->SetFriction(f);
        fixture->SetRestitution(r);
    }
    // Contacts mix the values when they begin; refresh the live ones.
    if (_nativeBody)
        for (b2ContactEdge* edge = _nativeBody->GetContactList(); edge; edge = edge->next) {
            Collider* a = reinterpret_cast<Collider*>(edge->contact->GetFixtureA()->GetUserData().pointer);
            Collider* b = reinterpret_cast<Collider*>(edge->contact->GetFixtureB()->GetUserData().pointer);
            // The list covers the whole native body, including contacts of other colliders on it,
            // so those not involving this one are skipped.
            if (a != this && b != this) continue;
            edge->contact->ResetFriction();
            edge->contact->ResetRestitution();
        }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_world) _world->SyncTransforms();
    // _world is tested again because the sync runs in between.
    return _world ? _body : nullptr;
}

Bounds Collider::bounds() const {
    if (_world) _world->SyncTransforms();
    Vector3 at = transform().position();
    if (_fixtures.empty()) return Bounds(at, {});
    float radius = solidRadius();
    // Starts from the first fixture, as a default b2AABB has no initialised bounds to combine
    // with.
    b2AABB box = detail::FixtureBounds(*_fixtures.front(), radius);
    for (b2Fixture* f : _fixtures) box.Combine(detail::FixtureBounds(*f, radius));
    Bounds b;
    // Both corners take the object's z, so the box has no depth.
    b.SetMinMax({box.lowerBound.x, box.lowerBound.y, at.z}, {box.upperBound.x, box.upperBound.y, at.z});
    return b;
}

bool Collider::OverlapPoint(Vector2 point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    if (_world) _world->SyncTransforms();
    float radius = solidRadius();
    // A collider without fixtures contains no point, since any_of over an empty list is false.
    return std::any_of(_fixtures.begin(), _fixtures.end(),
                       [&](const b2Fixture* f) { return detail::FixtureContains(*f, detail::ToB2(point), radius); });
}

int Collider::OverlapCollider(const ContactFilter& filter, std::vector<Collider*>& results) const {
    return Physics::OverlapCollider(*this, filter, results);
}

int Collider::shapeCount() const {
    if (_world) _world->SyncTransforms();
    return static_cast<int>(_fixtures.size());
}

}  // namespace engine
