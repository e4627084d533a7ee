/*
 * Keeps the settings of a rigid body in fields and passes them on to a Box2D body while one
 * exists, so they can be set before that. Changes to the type, the mass or the centre end in
 * ApplyMass, which rebuilds Box2D's mass data from the fields and the shapes. Readers that depend
 * on the shapes sync the world first and then test _body again, because a sync may change it.
 * Poses are kept for the last two steps, and drawing blends between them. Angles are degrees in
 * public calls and radians inside.
 */
#include "engine/physics/Rigidbody.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {

/// Inertia per kilogram of a body without shapes (a 1 m square).
constexpr float BARE_INERTIA_PER_KG = 1.0f / 6.0f;

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// The world holds plain pointers to its bodies, so this one must be taken out before its memory
// goes.
Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::OnEnabled() {
    // An existing pose source is left in place, and OnDisabled clears the source only when it is
    // this body.
    if (!transform().renderPoseSource()) transform().SetRenderPoseSource(this);
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (transform().renderPoseSource() == this) transform().SetRenderPoseSource(nullptr);
    if (_world) _world->RemoveBody(*this);
}

// A new parent can break the parents-before-children order of write-back. Only a flag is set, so
// several changes can share one sort.
void Rigidbody::OnTransformParentChanged() {
    if (_world) _world->_writeOrderDirty = true;
}

void Rigidbody::DescribeFields(FieldTable<Rigidbody>& fields) {
    fields.Add("_bodyType", &Rigidbody::_bodyType)
        .Add("_mass", &Rigidbody::_mass)
        .Add("_useAutoMass", &Rigidbody::_useAutoMass)
        .Add("_linearDamping", &Rigidbody::_linearDamping)
        .Add("_angularDamping", &Rigidbody::_angularDamping)
        .Add("_gravityScale", &Rigidbody::_gravityScale)
        .Add("_freezeRotation", &Rigidbody::_freezeRotation)
        .Add("_interpolation", &Rigidbody::_interpolation)
        .Add("_simulated", &Rigidbody::_simulated)
        .Add("_material", &Rigidbody::_material);
}

// ------------------------------------------------------------ type, mass

void Rigidbody::SetBodyType(RigidbodyType type) {
    // The field is set first, so the choice is kept even when there is no body or the world is
    // locked.
    _bodyType = type;
    if (!_body || !_world->Unlocked("changing a body type")) return;
    if (_body->GetType() == detail::ToB2(type)) return;
    _body->SetType(detail::ToB2(type));
    // Box2D recomputes the mass from the shapes when the type changes, which would lose a mass or
    // centre set by hand.
    ApplyMass();
}

void Rigidbody::SetSimulated(bool value) {
    _simulated = value;
    if (!_body || _body->IsEnabled() == value || !_world->Unlocked("switching a body")) return;
    _body->SetEnabled(value);
    ApplyMass();
    if (!value) {
        // Its trigger contacts are gone: say so while everything still exists.
        std::vector<Handle<Collider>> attached;
        for (Collider* c : _world->_colliders)
            if (c->_body == this) attached.emplace_back(c);
        // Handles are gathered before the first delivery because a delivery may change the world's
        // collider list; each handle and _world are tested again before every call.
        for (auto& c : attached)
            if (c && _world) _world->DeliverExitsFor(*c);
    }
}

// With automatic mass the body's own value is read after a sync, so waiting shape changes count.
// Box2D gives 0 for a body that is not dynamic.
float Rigidbody::mass() const {
    if (_useAutoMass && _body) {
        _world->SyncTransforms();
        return _body ? _body->GetMass() : _mass;
    }
    return _mass;
}

void Rigidbody::SetMass(float value) {
    // Clamping would let NaN through, so it is refused here together with the infinities.
    if (!Finite(value)) {
        Log::Error("Rigidbody.SetMass: the mass of " + name() + " must be a finite number");
        return;
    }
    _mass = std::clamp(value, MIN_MASS, MAX_MASS);
    if (_useAutoMass || !_body) return;
    // Put on the body once, at the next sync or read (assembly adds mass
    // block by block).
    _massDirty = true;
    // Without this flag a sync could find nothing to do and leave the old mass on the body.
    _world->_pending = true;
}

// Puts a waiting mass on the body before handing it out. While the world is locked the mass stays
// waiting and the body is returned with its old one.
b2Body* Rigidbody::nativeBody() const {
    if (_massDirty && _body && !_body->GetWorld()->IsLocked()) const_cast<Rigidbody*>(this)->ApplyMass();
    return _body;
}

void Rigidbody::SetUseAutoMass(bool value) {
    _useAutoMass = value;
    ApplyMass();
}

Vector2 Rigidbody::centerOfMass() const {
    if (!_body) return _centerOfMass.value_or(Vector2{});
    _world->SyncTransforms();
    return _body ? detail::FromB2(_body->GetLocalCenter()) : _centerOfMass.value_or(Vector2{});
}

void Rigidbody::SetCenterOfMass(Vector2 local) {
    if (!Finite(local.x) || !Finite(local.y)) return;
    _centerOfMass = local;
    ApplyMass();
}

void Rigidbody::ResetCenterOfMass() {
    _centerOfMass.reset();
    ApplyMass();
}

Vector2 Rigidbody::worldCenterOfMass() const {
    if (!_body) return position();
    _world->SyncTransforms();
    return _body ? detail::FromB2(_body->GetWorldCenter()) : position();
}

// Box2D reports inertia about the body's origin; taking off m|c|² gives it about the centre of
// mass. With mass 2, centre (1, 0) and 5 about the origin, the result is 5 - 2 = 3.
float Rigidbody::inertia() const {
    if (!_body) return 0;
    _world->SyncTransforms();
    if (!_body) return 0;
    b2Vec2 c = _body->GetLocalCenter();
    return _body->GetInertia() - _body->GetMass() * b2Dot(c, c);
}

void Rigidbody::ApplyMass() {
    _massDirty = false;
    if (!_body) return;
    // Only dynamic bodies have mass in Box2D; for the others just the joints are refreshed below.
    if (_body->GetType() == b2_dynamicBody) {
        b2MassData out;
        if (_useAutoMass) {
            _body->ResetMassData();
            _body->GetMassData(&out);
            if (_centerOfMass) {
                b2Vec2 c = detail::ToB2(*_centerOfMass);
                // Moves the inertia from the shapes' centre to the chosen one by the parallel axis
                // rule. With mass 2, centre (1, 0) and I = 5, it is 3 about the old centre; moving
                // to (3, 0) adds 2 * 4 and gives 11. SetMassData wants it about the origin, so 2 *
                // 9 is added and 29 is passed.
                float aboutCenter = out.I - out.mass * b2Dot(out.center, out.center);
                aboutCenter += out.mass * b2DistanceSquared(c, out.center);
                out.center = c;
                out.I = aboutCenter + out.mass * b2Dot(c, c);
                _body->SetMassData(&out);
            }
        } else {
            // The shapes (at their densities) decide the centre and how the
            // inertia is spread; the kept mass decides how much there is.
            float shapeMass = 0, shapeI = 0;
            b2Vec2 weighted(0, 0);
            for (b2Fixture* f = _body->GetFixtureList(); f; f = f->GetNext()) {
                // Shapes without density add no mass, so they must not pull the centre either.
                if (f->GetDensity() <= 0) continue;
                b2MassData md;
                f->GetMassData(&md);
                shapeMass += md.mass;
                weighted += md.mass * md.center;
                shapeI += md.I;
            }
            b2Vec2 shapeCenter = shapeMass > 0 ? (1.0f / shapeMass) * weighted : b2Vec2(0, 0);
            // Scales the shapes' inertia to the kept mass. A centred 1 m square of density 2 has
            // mass 2 and inertia 1/3; a kept mass of 10 multiplies that by 5, giving 10/6. Without
            // any mass from shapes the same square is assumed, which also avoids dividing by zero.
            float aboutCenter = shapeMass > 0
                                    ? (shapeI - shapeMass * b2Dot(shapeCenter, shapeCenter)) * (_mass / shapeMass)
                                    : _mass * BARE_INERTIA_PER_KG;
            b2Vec2 c = _centerOfMass ? detail::ToB2(*_centerOfMass) : shapeCenter;
            if (_centerOfMass) aboutCenter += _mass * b2DistanceSquared(c, shapeCenter);
            // Rounding in the subtraction above can leave zero or less, so a small floor relative
            // to the mass is kept.
            aboutCenter = std::max(aboutCenter, _mass * 1e-6f);
            out.mass = _mass;
            out.center = c;
            // Far from the origin the small term can vanish in a float: with mass 1, centre (1000,
            // 0) and 0.01 about the centre, the sum stays 1000000 and nothing is left after the
            // subtraction. The correction then raises it by about 10.
            out.I = aboutCenter + _mass * b2Dot(c, c);
            // Box2D takes m|c|² off again and asserts on what is left.
            if (!(out.I - out.mass * b2Dot(c, c) > 0)) out.I = out.mass * b2Dot(c, c) * (1 + 1e-5f) + aboutCenter;
            _body->SetMassData(&out);
        }
    }
    // Runs for every body type, since joint springs are computed from the masses of their bodies.
    if (_world) _world->RefreshJointsOn(_body);
}

// ---------------------------------------------------------------- motion

Vector2 Rigidbody::velocity() const { return _body ? detail::FromB2(_body->GetLinearVelocity()) : _velocity; }

// The field serves while there is no body; with one, velocity() reads the body, which the
// simulation changes.
void Rigidbody::SetVelocity(Vector2 value) {
    if (!Finite(value.x) || !Finite(value.y)) return;
    _velocity = value;
    if (_body) _body->SetLinearVelocity(detail::ToB2(value));
}

float Rigidbody::angularVelocity() const { return _body ? _body->GetAngularVelocity() * RAD2DEG : _angularVelocity; }

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond)) return;
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

void Rigidbody::SetGravityScale(float value) {
    if (!Finite(value)) return;
    _gravityScale = value;
    if (_body) _body->SetGravityScale(value);
}

void Rigidbody::SetLinearDamping(float value) {
    if (!Finite(value)) return;
    // Negative damping would speed the body up, so it is raised to 0.
    _linearDamping = std::max(0.0f, value);
    if (_body) _body->SetLinearDamping(_linearDamping);
}

void Rigidbody::SetAngularDamping(float value) {
    if (!Finite(value)) return;
    _angularDamping = std::max(0.0f, value);
    if (_body) _body->SetAngularDamping(_angularDamping);
}

void Rigidbody::SetFreezeRotation(bool value) {
    _freezeRotation = value;
    if (!_body || _body->IsFixedRotation() == value) return;
    _body->SetFixedRotation(value);  // resets Box2D's mass data
    // Puts back the kept mass and centre, which that reset replaced with values from the shapes.
    ApplyMass();
}

void Rigidbody::SetSharedMaterial(ConfigRef<PhysicsMaterial> material) {
    _material = std::move(material);
    if (!_world) return;
    for (Collider* c : _world->_colliders)
        if (c->_body == this) c->ApplyMaterial();
}

// Gives the simulated pose, not the drawn one; interpolatedPosition gives the blend between steps.
Vector2 Rigidbody::position() const {
    if (_body) return detail::FromB2(_body->GetPosition());
    return detail::FrameOf(transform().localToWorldMatrix()).position;
}

float Rigidbody::rotation() const {
    if (_body) return _body->GetAngle() * RAD2DEG;
    return detail::FrameOf(transform().localToWorldMatrix()).angle * RAD2DEG;
}

void Rigidbody::SetPosition(Vector2 value) {
    if (!Finite(value.x) || !Finite(value.y)) return;
    if (!_body) {
        transform().SetPosition({value.x, value.y, transform().position().z});
        return;
    }
    if (!_world->Unlocked("moving a body")) return;
    // Takes in transform changes made by code first. If the transform was just turned, the angle
    // read below already includes that turn, and the write-back does not undo it.
    _world->SyncTransforms();
    _body->SetTransform(detail::ToB2(value), _body->GetAngle());
    if (_body->GetType() != b2_staticBody) _body->SetAwake(true);
    // Both poses are set so that the body jumps. Otherwise a move from x = 0 to 10 would be drawn
    // at 5 halfway between steps.
    _previousPose = _stepPose = {value, _body->GetAngle()};
    _world->WriteBack(*this);
    // Must follow the write-back, which changes the transform itself; an older stamp would make
    // DrawnOffset take that write for a move by code.
    _syncedStamp = transform().changeStamp();
}

void Rigidbody::SetRotation(float degrees) {
    if (!Finite(degrees)) return;
    if (!_body) {
        Vector3 e = transform().eulerAngles();
        transform().SetEulerAngles({e.x, e.y, degrees});
        return;
    }
    if (!_world->Unlocked("turning a body")) return;
    // The same order as in SetPosition: sync, move the body, reset both poses, write back, and
    // only then record the stamp.
    _world->SyncTransforms();
    _body->SetTransform(_body->GetPosition(), degrees * DEG2RAD);
    if (_body->GetType() != b2_staticBody) _body->SetAwake(true);
    _previousPose = _stepPose = {detail::FromB2(_body->GetPosition()), _body->GetAngle()};
    _world->WriteBack(*this);
    _syncedStamp = transform().changeStamp();
}

// Only stores the target, which the next fixed step applies; a later call before that step
// replaces it.
void Rigidbody::MovePosition(Vector2 position) {
    if (Finite(position.x) && Finite(position.y)) _moveTarget = position;
}

void Rigidbody::MoveRotation(float degrees) {
    if (Finite(degrees)) _moveAngle = degrees * DEG2RAD;
}

void Rigidbody::AddForce(Vector2 force, ForceMode mode) {
    if (!_body || !Finite(force.x) || !Finite(force.y)) return;
    // An impulse changes the velocity at once: 6 on a body of 3 kg adds 2 m/s. A force is gathered
    // and acts over the next step. Both wake the body and, acting at the centre, cause no spin.
    if (mode == ForceMode::Impulse)
        _body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
    else
        _body->ApplyForceToCenter(detail::ToB2(force), true);
}

void Rigidbody::AddRelativeForce(Vector2 force, ForceMode mode) {
    if (!_body) return;
    // Only the body's rotation is applied, so scale does not change the strength. At 90 degrees
    // (1, 0) becomes (0, 1).
    AddForce(detail::FromB2(b2Mul(_body->GetTransform().q, detail::ToB2(force))), mode);
}

void Rigidbody::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode mode) {
    if (!_body || !Finite(force.x) || !Finite(force.y) || !Finite(worldPosition.x) || !Finite(worldPosition.y)) return;
    // The spin depends on the distance from the point to the centre of mass, so pending poses and
    // shapes are applied first.
    _world->SyncTransforms();
    if (!_body) return;
    if (mode == ForceMode::Impulse)
        _body->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPosition), true);
    else
        _body->ApplyForce(detail::ToB2(force), detail::ToB2(worldPosition), true);
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!_body || !Finite(torque)) return;
    if (mode == ForceMode::Impulse)
        _body->ApplyAngularImpulse(torque, true);
    else
        _body->ApplyTorque(torque, true);
}

void Rigidbody::WakeUp() {
    if (_body) _body->SetAwake(true);
}

// Box2D also clears the velocities and the gathered forces of a body put to sleep this way.
void Rigidbody::Sleep() {
    if (_body) _body->SetAwake(false);
}

bool Rigidbody::IsAwake() const { return _body && _body->IsAwake(); }

float Rigidbody::Alpha() const {
    // A factor of 1 picks the pose of the last step, so without interpolation nothing lags behind.
    if (!_body || !_world || _interpolation != RigidbodyInterpolation::Interpolate) return 1.0f;
    return _world->interpolationFactor();
}

Vector2 Rigidbody::interpolatedPosition() const {
    if (!_body || _interpolation == RigidbodyInterpolation::None) return position();
    return Vector2::Lerp(_previousPose.position, _stepPose.position, Alpha());
}

float Rigidbody::interpolatedRotation() const {
    if (!_body || _interpolation == RigidbodyInterpolation::None) return rotation();
    // The angles are blended without wrapping: halfway from 350 to 370 degrees is 360, not a turn
    // back through 180.
    return (_previousPose.angle + (_stepPose.angle - _previousPose.angle) * Alpha()) * RAD2DEG;
}

// Gives the world-space matrix that takes the last step's pose to the drawn one. On false, offset
// is left untouched.
bool Rigidbody::DrawnOffset(Matrix4x4& offset) const {
    if (_interpolation != RigidbodyInterpolation::Interpolate || !_body || !_world) return false;
    // Moved by code since the last sync: drawn where it was put.
    if (transform().changeStamp() != _syncedStamp) return false;
    float alpha = _world->interpolationFactor();
    Vector2 drawnPos = Vector2::Lerp(_previousPose.position, _stepPose.position, alpha);
    float drawnAngle = _previousPose.angle + (_stepPose.angle - _previousPose.angle) * alpha;
    // Undoes the step pose, then applies the drawn one. Without rotation, going from x = 0 to 1
    // with alpha 0.25 gives a shift of 0.25 - 1 = -0.75.
    detail::Affine2 delta = detail::Affine2::Rotation(drawnAngle, drawnPos) *
                            detail::Affine2::Rotation(_stepPose.angle, _stepPose.position).Inverse();
    // Only the 2D entries are written, so the caller must pass a matrix whose other entries are
    // already those of the identity.
    offset.m[0] = delta.a;
    offset.m[1] = delta.b;
    offset.m[4] = delta.c;
    offset.m[5] = delta.d;
    offset.m[12] = delta.tx;
    offset.m[13] = delta.ty;
    return true;
}

std::vector<Collider*> Rigidbody::GetAttachedColliders() const {
    std::vector<Collider*> out;
    if (!_world) return out;
    // Pending changes can attach colliders to another body, so they are applied before the list is
    // read.
    _world->SyncTransforms();
    if (!_world) return out;
    for (Collider* c : _world->_colliders)
        if (c->_body == this) out.push_back(c);
    return out;
}

int Rigidbody::attachedColliderCount() const { return static_cast<int>(GetAttachedColliders().size()); }

}  // namespace engine
