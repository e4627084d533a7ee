/*
 * Mirrors scene components into a Box2D world and carries the simulated poses back to their
 * transforms. Registering a component mostly just sets dirty flags; Flush then brings bodies,
 * fixtures, masses and joints up to date in that order, as the later stages read what the earlier
 * ones set. FixedStep flushes, applies forces and move targets, steps Box2D and writes poses back,
 * parents first. Trigger and contact events are recorded while the world is locked and delivered
 * after the write-back. Change stamps and version counters let a flush pass over whatever has not
 * changed.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/TimeState.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ConstantForce.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsMaterial.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {

/// Relative poses closer than this (matrix entries, metres) need no rebuild.
constexpr float RELATIVE_EPSILON = 1e-5f;

Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// Angle difference wrapped into (-pi, pi].
float WrapAngle(float a) {
    // The remainder lies in [-pi, pi]: 3.5 pi becomes -0.5 pi. The next line moves -pi itself to
    // pi, so a half turn has one form.
    a = std::remainder(a, 2.0f * PI);
    return a <= -PI ? a + 2.0f * PI : a;
}

// True for bodies that Box2D moves, whose poses are written to their transforms. Static and
// disabled bodies work the other way round and follow the transform.
bool Driven(const Rigidbody& rb) {
    const b2Body* b = rb.nativeBody();
    return b && b->IsEnabled() && b->GetType() != b2_staticBody;
}

detail::Pose2 PoseOf(const b2Body& b) { return {detail::FromB2(b.GetPosition()), b.GetAngle()}; }

void Erase(auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// Box2D's callbacks in one object. They only record: nothing here may change
// the world, which is locked while they run.
class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit Listener(PhysicsWorld& world) : _world(world) {}

    void BeginContact(b2Contact* contact) override {
        _world.ContactChanged(contact->GetFixtureA(), contact->GetFixtureB(), true);
    }
    void EndContact(b2Contact* contact) override {
        _world.ContactChanged(contact->GetFixtureA(), contact->GetFixtureB(), false);
    }
    // Replaces Box2D's default filter, so category and mask bits on fixtures play no part. It
    // reads the layer cached on the collider, which CheckCollider keeps in step with the scene
    // object. A fixture without a collider collides with everything.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return !ca || !cb || !_world.GetIgnoreLayerCollision(ca->_layer, cb->_layer);
    }
    // Box2D calls this when a joint dies along with one of its bodies. The joint is about to be
    // freed, so the pointer must go now; the dirty flag makes the next Flush try to build it
    // again.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
            j->_joint = nullptr;
            j->_dirty = true;
            _world._pending = true;
        }
    }
    void SayGoodbye(b2Fixture*) override {}

private:
    PhysicsWorld& _world;
};

// ------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : _settings(settings),
      _listener(std::make_unique<Listener>(*this)),
      _world(std::make_unique<b2World>(detail::ToB2(settings.gravity))) {
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_listener.get());
    _world->SetDestructionListener(_listener.get());
    // One static body at the origin holds the colliders that have no Rigidbody above them, and
    // stands in for the world when a joint names no connected body.
    b2BodyDef ground;
    ground.type = b2_staticBody;
    _ground = _world->CreateBody(&ground);
    // The settings were copied as given; passing the iteration counts through the setters clamps
    // them to 1-100.
    SetVelocityIterations(settings.velocityIterations);
    SetPositionIterations(settings.positionIterations);
}

PhysicsWorld::~PhysicsWorld() {
    // ~b2World frees everything without callbacks: nothing may point into it.
    for (Rigidbody* rb : _bodies) {
        rb->_body = nullptr;
        rb->_world = nullptr;
    }
    for (Collider* c : _colliders) {
        c->_fixtures.clear();
        c->_nativeBody = nullptr;
        c->_body = nullptr;
        c->_world = nullptr;
    }
    for (Joint* j : _joints) {
        j->_joint = nullptr;
        j->_world = nullptr;
    }
    for (ConstantForce* f : _forces) f->_world = nullptr;
    _world.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    Runtime& runtime = Runtime::Get();
    if (auto* world = runtime.GetSystem<PhysicsWorld>()) return *world;
    return *runtime.AddSystem(std::make_unique<PhysicsWorld>());
}

// Unlike Get, this does not add a world: the result is null when there is no current runtime or it
// has no physics system yet.
PhysicsWorld* PhysicsWorld::Find() {
    Runtime* runtime = Runtime::current();
    return runtime ? runtime->GetSystem<PhysicsWorld>() : nullptr;
}

Vector2 PhysicsWorld::gravity() const { return detail::FromB2(_world->GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        Log::Error("Physics.SetGravity: gravity must be finite");
        return;
    }
    _settings.gravity = value;
    _world->SetGravity(detail::ToB2(value));
    // Box2D does not apply gravity to sleeping bodies, so without this a resting body would ignore
    // the new value until something touched it.
    for (Rigidbody* rb : _bodies) rb->WakeUp();
}

void PhysicsWorld::SetVelocityIterations(int value) { _settings.velocityIterations = std::clamp(value, 1, 100); }
void PhysicsWorld::SetPositionIterations(int value) { _settings.positionIterations = std::clamp(value, 1, 100); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!LayerMask::IsValidLayer(layerA) || !LayerMask::IsValidLayer(layerB)) {
        Log::Error("Physics.IgnoreLayerCollision: layers are 0-31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // The matrix is kept symmetric so that a lookup gives the same answer in either order:
    // ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5.
    auto set = [&](int row, int column) {
        if (ignore)
            _ignoreMatrix[static_cast<std::size_t>(row)] |= 1u << column;
        else
            _ignoreMatrix[static_cast<std::size_t>(row)] &= ~(1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    if (!Unlocked("changing the layer matrix")) return;
    for (Collider* c : _colliders)
        if (c->_layer == layerA || c->_layer == layerB) Refilter(*c);
}

void PhysicsWorld::Refilter(Collider& c) {
    // A sleeping body would otherwise keep resting on what it no longer touches.
    if (c._nativeBody && c._nativeBody->GetType() != b2_staticBody) c._nativeBody->SetAwake(true);
    // Flags the fixture's contacts, so that Box2D asks ShouldCollide about them again in the next
    // step.
    for (b2Fixture* f : c._fixtures) f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // Layers out of range count as colliding, and never reach the array index or the shift.
    if (!LayerMask::IsValidLayer(layerA) || !LayerMask::IsValidLayer(layerB)) return false;
    return (_ignoreMatrix[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

bool PhysicsWorld::Unlocked(const char* what) const {
    if (!_world->IsLocked()) return true;
    Log::Error(std::string("Physics: ") + what + " while the world is stepping is not allowed");
    return false;
}

void PhysicsWorld::SyncTransforms() {
    if (_world->IsLocked()) return;
    Flush();
}

// These counters are engine-wide. Moving an object that has no physics also causes a full pass,
// which costs some time but misses nothing.
PhysicsWorld::ChangeStamps PhysicsWorld::CurrentStamps() {
    return {Transform::lastChangeStamp(), SceneObject::layerChangeStamp(), PhysicsMaterial::changeCount()};
}

void PhysicsWorld::Flush() {
    // A sync asked for from inside a running one returns at once instead of walking half-updated
    // lists.
    if (_flushing) return;
    // Nothing flagged and no transform, layer or material changed anywhere
    // since the last full pass: every body and shape is up to date (queries
    // in a row cost nothing).
    const ChangeStamps now = CurrentStamps();
    if (!_pending && now == _flushedAt) return;
    // Cleared before the work, not after: rebuilding a collider on a body sets it again, and the
    // next call then makes another pass.
    _pending = false;
    ++_fullFlushes;
    _flushing = true;
    // Every collider was brought up to date at the last full pass: layers
    // and materials need a look only if one changed anywhere since.
    const bool layers = now.layers != _flushedAt.layers, materials = now.materials != _flushedAt.materials;
    // Bodies come first because this refreshes their residuals, which CheckCollider and BuildJoint
    // both read.
    for (Rigidbody* rb : _bodies) SyncBody(*rb, false);
    // BuildShapes runs inside this loop. An index stays usable if the list grows meanwhile, where
    // an iterator might not.
    for (std::size_t i = 0; i < _colliders.size(); ++i) CheckCollider(*_colliders[i], layers, materials);
    // Several colliders may sit on one body, so its mass waits until all their fixtures exist.
    for (Rigidbody* rb : _bodies)
        if (rb->_massDirty) rb->ApplyMass();
    for (std::size_t i = 0; i < _joints.size(); ++i)
        if (_joints[i]->_dirty) BuildJoint(*_joints[i]);
    _flushing = false;
    // Stores the stamps read at the start. Anything that changed during the pass differs from them
    // and is picked up by the next call.
    _flushedAt = now;
}

// ------------------------------------------------------------------- step

void PhysicsWorld::FixedStep(float dt) {
    // Written as !(dt > 0) so that a NaN is turned away along with zero and negative steps.
    if (!Unlocked("stepping") || !(dt > 0)) return;
    Flush();
    // Whether everything is as the last full pass left it; then the poses
    // written below leave it so too (see the end of the write-back).
    const bool clean = !_pending && _flushedAt == CurrentStamps();

    for (ConstantForce* f : _forces) {
        Rigidbody* rb = f->GetComponent<Rigidbody>();
        if (!rb || !rb->_body) continue;
        b2Body* b = rb->_body;
        b2Vec2 force = detail::ToB2(f->_force) + b2Mul(b->GetTransform().q, detail::ToB2(f->_relativeForce));
        // Applying a force wakes the body, so a zero force is skipped to let it fall asleep.
        if (force.x != 0 || force.y != 0) b->ApplyForceToCenter(force, true);
        if (f->_torque != 0) b->ApplyTorque(f->_torque, true);
    }

    for (Rigidbody* rb : _bodies) {
        if (!rb->_moveTarget && !rb->_moveAngle) continue;
        b2Body* b = rb->_body;
        if (!Driven(*rb)) {
            // Nothing to push with: a static or switched-off body is placed.
            b2Vec2 p = rb->_moveTarget ? detail::ToB2(*rb->_moveTarget) : b->GetPosition();
            float a = rb->_moveAngle ? b->GetAngle() + WrapAngle(*rb->_moveAngle - b->GetAngle()) : b->GetAngle();
            b->SetTransform(p, a);
            // Setting both poses alike leaves no stretch to interpolate over: the body jumps to
            // its target.
            rb->_previousPose = rb->_stepPose = PoseOf(*b);
            WriteBack(*rb);
            // Taken after WriteBack, which may itself change the stamp; otherwise the next sync
            // would take that write for a move made from outside.
            rb->_syncedStamp = rb->transform().changeStamp();
        } else {
            rb->_velocityBeforeMove = b->GetLinearVelocity();
            rb->_angularBeforeMove = b->GetAngularVelocity();
            if (rb->_moveTarget) {
                // The speed that covers the whole distance in one step: a target 0.1 m away with a
                // dt of 0.02 needs 5 m/s.
                b2Vec2 v = (1.0f / dt) * (detail::ToB2(*rb->_moveTarget) - b->GetPosition());
                if (b->GetType() == b2_dynamicBody) {
                    // The step adds gravity, then damps, before it moves the
                    // body: start from what ends up as v.
                    v *= 1.0f + dt * b->GetLinearDamping();
                    // With v.y = 5, dt = 0.02, damping 0.5 and gravity -10, the start value is 5 *
                    // 1.01 + 0.2 = 5.25. The step then computes (5.25 - 0.2) / 1.01 = 5. Kinematic
                    // bodies get neither gravity nor damping, so they use v as it is.
                    v -= (dt * b->GetGravityScale()) * _world->GetGravity();
                }
                b->SetLinearVelocity(v);
            }
            // Turns the short way. In degrees, going from 350 to 10 gives a difference of -340,
            // which wraps to 20.
            if (rb->_moveAngle) b->SetAngularVelocity(WrapAngle(*rb->_moveAngle - b->GetAngle()) / dt);
            b->SetAwake(true);
            rb->_moving = true;
        }
        // A target lasts for one step; to keep moving, a body needs a new one before each step.
        rb->_moveTarget.reset();
        rb->_moveAngle.reset();
    }

    // The start of the interval that drawing interpolates over; _stepPose, taken after the step,
    // is its end.
    for (Rigidbody* rb : _bodies) rb->_previousPose = PoseOf(*rb->_body);
    _world->Step(dt, _settings.velocityIterations, _settings.positionIterations);

    for (Rigidbody* rb : _bodies) {
        if (!rb->_moving) continue;
        rb->_moving = false;
        // Gives back the velocities saved before the move, so the body does not fly on at the
        // speed that brought it to the target.
        rb->_body->SetLinearVelocity(rb->_velocityBeforeMove);
        rb->_body->SetAngularVelocity(rb->_angularBeforeMove);
    }

    if (_writeOrderDirty) SortWriteOrder();
    _writingBack = true;
    // The cache holds bare parent pointers, so it is emptied before and after this pass and never
    // outlives it.
    _parentInverses.clear();
    for (Rigidbody* rb : _writeOrder) {
        rb->_stepPose = PoseOf(*rb->_body);
        if (Driven(*rb)) WriteBack(*rb);
    }
    _writingBack = false;
    _parentInverses.clear();
    // Bodies that follow their transform (static or switched off) keep their
    // old stamp, so a parent carried along moves them at the next sync.
    bool carried = false;
    for (Rigidbody* rb : _writeOrder) {
        // Taking over the new stamp keeps the next sync from reading the pose just written as a
        // move made from outside.
        if (Driven(*rb))
            rb->_syncedStamp = rb->transform().changeStamp();
        else if (rb->_body && rb->transform().changeStamp() != rb->_syncedStamp)
            carried = true;
    }
    // Writing poses moved only whole bodies: no shape moved on its body (a
    // collider's pose there depends on the local poses below the body), so
    // unless a following body was carried along, the next sync has nothing
    // to do until something else changes.
    if (clean && !carried && !_pending) _flushedAt.transforms = Transform::lastChangeStamp();

    // Handlers run last, when the world is unlocked and the transforms hold the new poses, so they
    // may add or remove physics objects.
    DeliverTriggerEvents();
    DeliverBeganContacts();
}

// Works out how far the current frame lies between two fixed steps. With a step of 0.02, a time of
// 1.03 and a fixedTime of 1.02, the lag is 0.01 and _alpha 0.5. Had the time been 1.50, the lag of
// 0.48 would be cut to 0.02 and the other 0.46 remembered in _droppedTime, so that later frames do
// not count it again.
void PhysicsWorld::AfterUpdate() {
    const auto& t = detail::g_time;
    double step = t.fixedDeltaTime;
    double lag = t.time - t.fixedTime - _droppedTime;
    // Time the runtime's step cap threw away never comes back.
    if (lag > step) {
        _droppedTime += lag - step;
        lag = step;
    } else if (lag < 0) {
        // Too much was written off earlier: the negative lag is taken back out of _droppedTime,
        // which brings the lag to exactly 0.
        _droppedTime += lag;
        lag = 0;
    }
    _alpha = step > 0 ? static_cast<float>(lag / step) : 1.0f;
}

// ----------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._body || !Unlocked("creating a body")) return;
    Transform& t = rb.transform();
    const Matrix4x4& m = t.localToWorldMatrix();
    detail::Pose2 frame = detail::FrameOf(m);
    // A Box2D body has a position and an angle but no scale. Whatever else the matrix holds is
    // kept as the residual, and shapes and anchors are mapped through it. An object turned by 30
    // degrees with scale (2, 3) gets a body at 30 degrees and a residual that scales by 2 and 3.
    SetResidual(rb, detail::ResidualOf(m, frame.angle));

    b2BodyDef def;
    def.type = detail::ToB2(rb._bodyType);
    def.position = detail::ToB2(frame.position);
    def.angle = frame.angle;
    // RemoveBody saves the velocities in these fields, so a body that is removed and added again
    // carries on with its motion.
    def.linearVelocity = detail::ToB2(rb._velocity);
    def.angularVelocity = rb._angularVelocity * DEG2RAD;
    def.linearDamping = rb._linearDamping;
    def.angularDamping = rb._angularDamping;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    def.enabled = rb._simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = _world->CreateBody(&def);
    rb._world = this;
    rb._syncedStamp = t.changeStamp();
    rb._previousPose = rb._stepPose = frame;
    rb._massDirty = true;
    _pending = true;
    _bodies.push_back(&rb);
    _writeOrderDirty = true;

    // Colliders below may now have a nearer body than before, and joints that found no body here
    // can be built. Both are only flagged; the next Flush does the work.
    RecheckCollidersBelow(t);
    MarkJointsOf(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb._body) {
        Erase(_bodies, &rb);
        Erase(_writeOrder, &rb);
        rb._world = nullptr;
        return;
    }
    if (!Unlocked("destroying a body")) return;
    b2Body* body = rb._body;
    rb._velocity = detail::FromB2(body->GetLinearVelocity());
    rb._angularVelocity = body->GetAngularVelocity() * RAD2DEG;
    rb._moveTarget.reset();
    rb._moveAngle.reset();

    // Joints first, so no joint component is left pointing at a freed joint.
    ReleaseJointsOn(body);
    for (Collider* c : _colliders) {
        if (c->_nativeBody != body) continue;
        // DestroyBody would free these fixtures too, but the collider would keep dangling pointers
        // to them and destroy them a second time at its next rebuild.
        DestroyFixtures(*c);
        c->_body = nullptr;
        c->_nativeBody = nullptr;
        c->_needsRebuild = true;
        _pending = true;  // onto the next body up, or the ground
    }
    _world->DestroyBody(body);
    rb._body = nullptr;
    rb._world = nullptr;
    Erase(_bodies, &rb);
    Erase(_writeOrder, &rb);
    // Also flags joints that were never built. BuildJoint leaves them without a Box2D joint until
    // the body is back.
    MarkJointsOf(rb);
}

// Carries a transform's pose to its body, the opposite of WriteBack. An unchanged stamp ends it
// early unless force is set.
void PhysicsWorld::SyncBody(Rigidbody& rb, bool force) {
    if (!rb._body) return;
    Transform& t = rb.transform();
    unsigned long long stamp = t.changeStamp();
    if (!force && stamp == rb._syncedStamp) return;
    rb._syncedStamp = stamp;
    const Matrix4x4& m = t.localToWorldMatrix();
    detail::Pose2 frame = detail::FrameOf(m);
    SetResidual(rb, detail::ResidualOf(m, frame.angle));

    b2Body* b = rb._body;
    // Keep the body's own winding: joint angles are measured from it.
    float angle = b->GetAngle() + WrapAngle(frame.angle - b->GetAngle());
    b2Vec2 p = detail::ToB2(frame.position);
    // A body at 370 degrees whose transform reads 10 keeps its 370, as the difference of -360
    // wraps to 0. Returning here when the pose is the same matters: going on would wake a sleeping
    // body for nothing.
    if (p == b->GetPosition() && angle == b->GetAngle()) return;
    b->SetTransform(p, angle);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    rb._previousPose = rb._stepPose = PoseOf(*b);
}

// Use the returned reference before the next call, since adding an entry may move the stored ones.
const Matrix4x4& PhysicsWorld::InverseOf(const Transform& parent) {
    // Bodies of one vehicle share a parent: one inverse per parent and pose.
    const unsigned long long stamp = parent.changeStamp();
    for (ParentInverse& e : _parentInverses)
        if (e.parent == &parent) {
            if (e.stamp != stamp) {
                e.stamp = stamp;
                e.inverse = parent.worldToLocalMatrix();
            }
            return e.inverse;
        }
    _parentInverses.push_back({&parent, stamp, parent.worldToLocalMatrix()});
    return _parentInverses.back().inverse;
}

// Turns the body's world pose into a local one, keeping what 2D physics knows nothing of: depth
// and the tilts about x and y. During the write-back of a step the parent inverses come from the
// cache; a body placed outside it computes its own.
void PhysicsWorld::WriteBack(Rigidbody& rb) {
    const b2Body& b = *rb._body;
    Transform& t = rb.transform();
    b2Vec2 p = b.GetPosition();
    float angle = b.GetAngle();
    const Vector3 oldPos = t.localPosition();
    Vector3 localPos;
    float localAngle;
    if (Transform* parent = t.parent()) {
        const Matrix4x4& pm = parent->localToWorldMatrix();
        // The world z as the world matrix has it, without building that.
        float z = 0;
        z += pm.m[2] * oldPos.x;
        z += pm.m[6] * oldPos.y;
        z += pm.m[10] * oldPos.z;
        z += pm.m[14] * 1.0f;
        Matrix4x4 direct;
        const Matrix4x4* inverse = &direct;
        if (_writingBack)
            inverse = &InverseOf(*parent);
        else
            direct = parent->worldToLocalMatrix();
        localPos = inverse->MultiplyPoint({p.x, p.y, z});
        // The body's rotation holds the cosine and sine of its angle.
        const b2Rot& r = b.GetTransform().q;
        // Mapping a direction, rather than subtracting the parent's angle, also holds under
        // mirrored parents. With a parent scaled by (-1, 1) and a body at 30 degrees, the local
        // direction is (-cos 30, sin 30), which gives 150 degrees.
        Vector3 dir = inverse->MultiplyVector({r.c, r.s, 0});
        localAngle = std::atan2(dir.y, dir.x) * RAD2DEG;
    } else {
        localPos = {p.x, p.y, oldPos.z};
        localAngle = angle * RAD2DEG;
    }
    // FrameOf measures the angle along the scaled x axis, and a negative scale turns that axis
    // round. An unrotated object with x scale -1 has a body at 180 degrees; adding 180 gives 360,
    // which is no rotation again.
    if (t.localScale().x < 0) localAngle += 180.0f;
    const Quaternion q = t.localRotation();
    if (q.x == 0 && q.y == 0) {
        // Turned about z only (bodies nearly always are): no tilts to keep,
        // and the Euler round trip is only needed to see if it moved.
        if (localPos == oldPos && std::fabs(NormalizeAngle180(localAngle - t.localEulerAngles().z)) < 1e-6f) return;
        t.SetLocalPositionAndRotation(localPos, Quaternion::AngleAxis(localAngle, {0, 0, 1}));
        return;
    }
    Vector3 euler = t.localEulerAngles();
    // Tilts about x and y are kept; rounding noise in them is not.
    if (std::fabs(NormalizeAngle180(euler.x)) < 1e-3f) euler.x = 0;
    if (std::fabs(NormalizeAngle180(euler.y)) < 1e-3f) euler.y = 0;
    float oldAngle = euler.z;
    // An unmoved body writes nothing, so its transform's stamp stays put and causes no further
    // syncing.
    if (localPos == oldPos && std::fabs(NormalizeAngle180(localAngle - oldAngle)) < 1e-6f) return;
    t.SetLocalPositionAndRotation(localPos, Quaternion::Euler(euler.x, euler.y, localAngle));
}

void PhysicsWorld::SetResidual(Rigidbody& rb, const detail::Affine2& residual) {
    const detail::Affine2& old = rb._residual;
    // Compared exactly. A tiny change only makes the colliders look again; CheckCollider applies
    // the tolerance that decides on a rebuild.
    if (old.a == residual.a && old.b == residual.b && old.c == residual.c && old.d == residual.d &&
        old.tx == residual.tx && old.ty == residual.ty)
        return;
    rb._residual = residual;
    // Shapes on the body are in its scaled space: they are checked again.
    ++rb._residualChanges;
}

// A local pose is worked out from the parent's world matrix, so a parent has to be written before
// the bodies below it. Depth counts ancestors, with 0 for a root, and bodies of equal depth keep
// their order in _bodies.
void PhysicsWorld::SortWriteOrder() {
    _writeOrderDirty = false;
    for (Rigidbody* rb : _bodies) {
        int depth = 0;
        for (Transform* t = rb->transform().parent(); t; t = t->parent()) ++depth;
        rb->_depth = depth;
    }
    _writeOrder = _bodies;
    std::stable_sort(_writeOrder.begin(), _writeOrder.end(),
                     [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; });
}

void PhysicsWorld::RecheckCollidersBelow(Transform& root) {
    for (Collider* c : _colliders)
        if (c->transform().IsChildOf(root)) c->_needsCheck = _pending = true;
}

void PhysicsWorld::MarkJointsOf(const Rigidbody& rb) {
    for (Joint* j : _joints)
        if (&j->sceneObject() == &rb.sceneObject() || j->_connectedBody.Get() == &rb) j->_dirty = _pending = true;
}

// -------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider& c) {
    // Adding only queues the collider and does not call Box2D, so it also works during a step. A
    // second call for the same collider does nothing.
    if (c._world) return;
    c._world = this;
    c._needsRebuild = true;
    _pending = true;
    c._layer = c.sceneObject().layer();
    _colliders.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c._fixtures.empty()) {
        if (!Unlocked("destroying a collider")) return;
        // Must come before _body is cleared below: the body loses this collider's share of its
        // mass.
        if (c._body) c._body->_massDirty = _pending = true;
        DestroyFixtures(c);
    }
    Erase(_colliders, &c);
    c._world = nullptr;
    c._body = nullptr;
    c._nativeBody = nullptr;
    c._needsRebuild = c._needsCheck = false;
    // Relies on the fixtures being gone already: destroying them made Box2D report the end of
    // their contacts, which brought the counts of this collider's pairs down to 0.
    DeliverExitsFor(c);
}

void PhysicsWorld::DestroyFixtures(Collider& c) {
    if (c._nativeBody)
        for (b2Fixture* f : c._fixtures) c._nativeBody->DestroyFixture(f);
    c._fixtures.clear();
}

// Finds the nearest Rigidbody, starting at the collider's own object and going up. One without a
// live body in this world is passed over, so the collider goes to the next one above or, on null,
// to the ground.
Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->sceneObject().GetComponent<Rigidbody>(); rb && rb->_body && rb->_world == this)
            return rb;
    return nullptr;
}

unsigned long long PhysicsWorld::PoseStampOf(const Collider& c) const {
    if (!c._body) return c.transform().changeStamp();
    // On a body: only the local poses below the body (and the body's own
    // scale, counted apart) decide where the shapes are on it.
    unsigned long long stamp = 0;
    const Transform* stop = &c._body->transform();
    for (const Transform* t = &c.transform(); t && t != stop; t = t->parent())
        stamp = std::max(stamp, t->localChangeStamp());
    return stamp;
}

// Stores the stamp while asking, so the same move is not reported twice. The residual count is
// only compared here; CheckCollider stores it.
bool PhysicsWorld::PoseMayHaveChanged(Collider& c) const {
    const unsigned long long stamp = PoseStampOf(c);
    const bool changed = stamp != c._checkedStamp || (c._body && c._body->_residualChanges != c._checkedResidual);
    c._checkedStamp = stamp;
    return changed;
}

detail::Affine2 PhysicsWorld::ToBodySpace(const Collider& c, const Rigidbody* body) const {
    // Such shapes sit on the ground body, which lies unturned at the origin, so body space is
    // world space.
    if (!body) return detail::Affine2::FromMatrix(c.transform().localToWorldMatrix());
    // Local poses from the body down: exact wherever the body is in the world.
    detail::Affine2 chain;
    const Transform* stop = &body->transform();
    for (const Transform* t = &c.transform(); t && t != stop; t = t->parent()) chain = detail::LocalAffine(*t) * chain;
    // The body's scale is applied last: a collider at local (1, 0) under a body scaled by 2 ends
    // up at (2, 0) in body space.
    return body->_residual * chain;
}

namespace {

class FixtureSink final : public ShapeSink {
public:
    // Box2D recomputes the body's mass for every fixture made with a
    // density; the density is set afterwards, and the mass put back once
    // when the sync ends.
    FixtureSink(b2Body& body, b2FixtureDef def) : _body(body), _def(def), _density(def.density) { _def.density = 0; }
    void Add(const b2Shape& shape) override {
        // CreateFixture makes its own copy of the shape, so the caller's shape need not outlive
        // this call.
        _def.shape = &shape;
        b2Fixture* f = _body.CreateFixture(&_def);
        f->SetDensity(_density);
        fixtures.push_back(f);
    }
    void Reject(const std::string& reason) override {
        // Keeps the first reason only, as one message is logged per rebuild.
        if (error.empty()) error = reason;
    }
    std::vector<b2Fixture*> fixtures;
    std::string error;

private:
    b2Body& _body;
    b2FixtureDef _def;
    float _density;
};

}  // namespace

// Makes all fixtures of a collider anew and records what they were built from: body, pose, layer
// and material versions. CheckCollider compares against these records to tell when they are out of
// date.
void PhysicsWorld::RebuildCollider(Collider& c) {
    DestroyFixtures(c);
    // The old body is flagged before _body changes, and the new one at the end, so a collider that
    // moves between bodies has both masses worked out again.
    if (c._body) c._body->_massDirty = _pending = true;
    Rigidbody* body = FindBodyFor(c);
    c._body = body;
    c._nativeBody = body ? body->_body : _ground;
    c._toBody = ToBodySpace(c, body);
    c._checkedStamp = PoseStampOf(c);
    c._checkedResidual = body ? body->_residualChanges : 0;
    c._layer = c.sceneObject().layer();
    c._needsRebuild = c._needsCheck = false;
    c._materialVersion = c._material ? c._material->version() : 0;
    c._bodyMaterialVersion = body && body->_material ? body->_material->version() : 0;

    b2FixtureDef def;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    // A trigger adds no mass to its body, and a negative density counts as 0.
    def.density = c._isTrigger ? 0.0f : std::max(0.0f, c._density);
    def.isSensor = c._isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    FixtureSink sink(*c._nativeBody, def);
    c.BuildShapes(c._toBody, sink);
    c._fixtures = std::move(sink.fixtures);
    if (!sink.error.empty()) {
        // A collider dragged about rebuilds every frame: say it once.
        if (sink.error != c._lastError) Log::Error(c.className() + " on " + c.name() + ": " + sink.error);
        c._lastError = sink.error;
    } else {
        // Forgetting the message after a good build lets the same error be logged again if it
        // comes back later.
        c._lastError.clear();
    }
    if (body) body->_massDirty = _pending = true;
}

void PhysicsWorld::CheckCollider(Collider& c, bool layers, bool materials) {
    if (c._needsRebuild) {
        RebuildCollider(c);
        return;
    }
    if (layers) {
        int layer = c.sceneObject().layer();
        if (layer != c._layer) {
            // ShouldCollide reads this cached layer, so it has to be new by the time the
            // refiltered contacts are asked about.
            c._layer = layer;
            Refilter(c);
        }
    }
    if (c._needsCheck) {
        c._needsCheck = false;
        Rigidbody* body = FindBodyFor(c);
        // The second test catches a Rigidbody that is the same component but has been given a new
        // native body since.
        if (body != c._body || (body ? body->_body : _ground) != c._nativeBody) {
            RebuildCollider(c);
            return;
        }
        c._checkedStamp = PoseStampOf(c);
    } else if (!PoseMayHaveChanged(c)) {
        if (materials) RefreshMaterial(c);
        return;
    }
    c._checkedResidual = c._body ? c._body->_residualChanges : 0;
    // Measured against the pose of the last build, not of the last check, so small shifts add up:
    // after three moves of 4e-6 the total of 1.2e-5 passes the limit and the shapes are rebuilt.
    // Below it they stay, because a rebuild would throw away their contacts.
    if (!ToBodySpace(c, c._body).NearlyEquals(c._toBody, RELATIVE_EPSILON)) {
        RebuildCollider(c);
        return;
    }
    RefreshMaterial(c);
}

void PhysicsWorld::RefreshMaterial(Collider& c) {
    // Both versions are looked at because a collider without its own material takes the one of its
    // body.
    unsigned own = c._material ? c._material->version() : 0;
    unsigned fromBody = c._body && c._body->_material ? c._body->_material->version() : 0;
    if (own == c._materialVersion && fromBody == c._bodyMaterialVersion) return;
    c.ApplyMaterial();
}

// ---------------------------------------------------------- joints, forces

void PhysicsWorld::AddJoint(Joint& j) {
    if (j._world) return;
    j._world = this;
    j._dirty = true;
    _pending = true;
    _joints.push_back(&j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j._joint && !Unlocked("destroying a joint")) return;
    ReleaseJoint(j);
    Erase(_joints, &j);
    j._world = nullptr;
    j._dirty = false;
}

void PhysicsWorld::ReleaseJoint(Joint& j) {
    if (!j._joint) return;
    b2Joint* joint = j._joint;
    // Box2D calls SayGoodbye only for joints destroyed along with a body, so here the pointer has
    // to be cleared by hand.
    j._joint = nullptr;
    _world->DestroyJoint(joint);
}

void PhysicsWorld::ReleaseJointsOn(b2Body* body) {
    for (Joint* j : _joints) {
        if (!j->_joint || (j->_joint->GetBodyA() != body && j->_joint->GetBodyB() != body)) continue;
        ReleaseJoint(*j);
        // The joint component stays registered, and the flag has the next Flush try it again.
        j->_dirty = true;
        _pending = true;
    }
}

void PhysicsWorld::RefreshJointsOn(b2Body* body) {
    for (Joint* j : _joints)
        if (j->_joint && (j->_joint->GetBodyA() == body || j->_joint->GetBodyB() == body)) j->ApplySettings();
}

void PhysicsWorld::BuildJoint(Joint& j) {
    // Cleared before any early return, so a joint that cannot be built is not tried in each flush.
    // It waits until AddBody or another change flags it again.
    j._dirty = false;
    ReleaseJoint(j);
    Rigidbody* own = j.attachedRigidbody();
    if (!own || !own->_body || own->_world != this) {
        if (!own && !j._warnedNoBody) {
            Log::Warning(j.className() + " on " + j.name() + " needs a Rigidbody on the same object");
            j._warnedNoBody = true;
        }
        return;
    }
    j._warnedNoBody = false;
    Rigidbody* other = nullptr;
    b2Body* otherBody = _ground;
    // An empty handle means the joint is tied to the world. A handle whose body is gone is a
    // different case: the joint is left unbuilt instead of being pinned to the ground.
    if (!(j._connectedBody == Handle<Rigidbody>{})) {
        other = j._connectedBody.Get();
        if (!other || !other->_body || other->_world != this) return;  // gone or inactive
        otherBody = other->_body;
    }
    if (otherBody == own->_body) {
        Log::Error(j.className() + " on " + j.name() + " cannot connect a body to itself");
        return;
    }
    Joint::Bodies bodies;
    bodies.own = own->_body;
    bodies.connected = otherBody;
    bodies.ownToBody = own->_residual;
    bodies.connectedToBody = other ? other->_residual : detail::Affine2{};
    bodies.ownAnchor = detail::ToB2(own->_residual.Apply(j._anchor));
    // Puts the connected anchor where the own anchor is now, so the joint starts without a jerk.
    // With the own body unscaled and unturned at (3, 1) and an anchor of (0.5, 0), the world point
    // is (3.5, 1). On a body at (3, 0) with scale 2 that is (0.5, 1) in body space, stored
    // unscaled as (0.25, 0.5).
    if (j._autoConfigureConnectedAnchor) {
        b2Vec2 world = own->_body->GetWorldPoint(bodies.ownAnchor);
        bodies.connectedAnchor = otherBody->GetLocalPoint(world);
        j._connectedAnchor =
            other ? other->_residual.Inverse().Apply(detail::FromB2(bodies.connectedAnchor)) : detail::FromB2(world);
    } else {
        bodies.connectedAnchor = detail::ToB2(bodies.connectedToBody.Apply(j._connectedAnchor));
    }
    b2Joint* made = j.Create(*_world, bodies);
    if (!made) return;
    // SayGoodbye finds the component through this pointer.
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
    j._joint = made;
}

void PhysicsWorld::AddConstantForce(ConstantForce& f) {
    if (f._world) return;
    f._world = this;
    _forces.push_back(&f);
}

void PhysicsWorld::RemoveConstantForce(ConstantForce& f) {
    Erase(_forces, &f);
    f._world = nullptr;
}

// --------------------------------------------------------------- triggers

void PhysicsWorld::ContactChanged(b2Fixture* fa, b2Fixture* fb, bool began) {
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    // Between two solid colliders only the beginning is recorded, and only if somebody listens.
    if (!fa->IsSensor() && !fb->IsSensor()) {
        if (began && contactBegan.hasSubscribers()) _beganContacts.emplace_back(a, b);
        return;
    }
    // Box2D may report the two in either order. Sorting by id gives both orders one key: 9 with 4
    // and 4 with 9 are both {4, 9}.
    if (a->instanceId() > b->instanceId()) std::swap(a, b);
    PairKey key{a->instanceId(), b->instanceId()};
    if (began) {
        TriggerPair& pair = _pairs[key];
        if (!pair.a) {
            pair.a = a;
            pair.b = b;
        }
        // A collider can have several fixtures, so touching ones are counted. If two began and one
        // ended, the count is 1 and the colliders still overlap.
        ++pair.contacts;
    } else if (auto it = _pairs.find(key); it != _pairs.end() && it->second.contacts > 0) {
        --it->second.contacts;
    }
}

void PhysicsWorld::DeliverTriggerEvents() {
    struct Pending {
        bool enter;
        PairKey key;
        Handle<Collider> a, b;
    };
    // Events are gathered first and sent afterwards, because a handler may remove a collider and
    // so erase from _pairs while this loop walks it.
    std::vector<Pending> events;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        TriggerPair& p = it->second;
        if (!p.a || !p.b) {
            it = _pairs.erase(it);  // a side is gone; its exits went out then
            continue;
        }
        // Compares the state now with the one last reported. A collider rebuilt inside a trigger
        // ends and begins its contact before the next delivery, and so sends neither an exit nor
        // an enter.
        if (p.contacts > 0 && !p.reported) {
            p.reported = true;
            events.push_back({true, it->first, p.a, p.b});
        } else if (p.contacts == 0 && p.reported) {
            p.reported = false;
            events.push_back({false, it->first, p.a, p.b});
        }
        if (p.contacts == 0 && !p.reported)
            it = _pairs.erase(it);
        else
            ++it;
    }
    for (const Pending& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        // An earlier handler may have changed the pair since.
        auto it = _pairs.find(e.key);
        bool inside = it != _pairs.end() && it->second.reported;
        if (inside != e.enter) continue;
        Notify(e.enter, *a, *b);
        // The first handler may have destroyed either side, so both handles are tested again.
        if (e.a && e.b) Notify(e.enter, *b, *a);
    }
}

void PhysicsWorld::DeliverExitsFor(const Collider& c) {
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> exits;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        TriggerPair& p = it->second;
        bool involved = p.a.Get() == &c || p.b.Get() == &c;
        if (involved && p.contacts == 0) {
            // An exit is sent only if the enter was; a pair that never got that far is dropped
            // silently.
            if (p.reported) exits.emplace_back(p.a, p.b);
            it = _pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [a, b] : exits) {
        if (a && b) Notify(false, *a, *b);
        if (a && b) Notify(false, *b, *a);
    }
}

void PhysicsWorld::DeliverBeganContacts() {
    if (_beganContacts.empty()) return;
    // Moved into a local list, so contacts recorded while handlers run go to a fresh one and wait
    // for the next delivery.
    auto began = std::move(_beganContacts);
    _beganContacts.clear();
    for (auto& [a, b] : began)
        if (a && b) contactBegan.Raise(*a, *b);
}

void PhysicsWorld::Notify(bool enter, Collider& self, Collider& other) {
    if (Runtime* r = Runtime::current(); !r || r->isQuitting()) return;
    // Targets are held as handles because a handler may destroy components that are still waiting
    // for their turn.
    std::vector<Handle<Behaviour>> targets;
    auto collect = [&](const SceneObject& o) {
        for (const auto& component : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) targets.emplace_back(b);
    };
    collect(self.sceneObject());
    // Behaviours on the body's object hear of it too. The test for a different object keeps those
    // beside the collider from being called twice.
    if (self._body && &self._body->sceneObject() != &self.sceneObject()) collect(self._body->sceneObject());
    Handle<Collider> otherHandle(&other);
    for (const Handle<Behaviour>& h : targets) {
        if (!otherHandle) return;
        Behaviour* b = h.Get();
        if (!b || !b->isCreated() || !b->isActiveAndEnabled()) continue;
        // An exception is logged and the remaining behaviours still get their call.
        try {
            if (enter)
                b->OnTriggerEnter(other);
            else
                b->OnTriggerExit(other);
        } catch (...) {
            detail::LogHandlerException(enter ? "OnTriggerEnter" : "OnTriggerExit");
        }
    }
}

}  // namespace engine
