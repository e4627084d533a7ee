#pragma once
// The 2D physics world: a runtime system over one Box2D world. The first
// physics component (or query) of a runtime creates it; the player may add
// it first to choose its settings.
//
// Each fixed step (after every OnFixedUpdate of the step):
//   1. pending changes are applied: bodies follow transforms moved by code,
//      colliders are rebuilt where their pose relative to their body
//      changed, masses are put back, joints are made;
//   2. constant forces and MovePosition / MoveRotation are applied;
//   3. Box2D steps;
//   4. body poses are written to their transforms (parents before children);
//   5. trigger enter / exit events are delivered, then contactBegan.
// Box2D is never changed inside its own callbacks: contacts are buffered.
// A collider or body that is switched off or destroyed delivers its trigger
// exits at once, while both colliders still exist.
//
// Layers: Box2D's 16 filter bits cannot hold 32 layers, so the collision
// matrix is applied by the world's contact filter.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsMath.hpp"

namespace engine {

class Rigidbody;
class Collider;
class Joint;
class ConstantForce;
class Physics;

struct PhysicsSettings {
    /// m/s².
    Vector2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
};

class PhysicsWorld final : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Physics; }
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current runtime's world, created and added when missing.
    static PhysicsWorld& Get();
    /// The current runtime's world, or nullptr.
    static PhysicsWorld* Find();

    Vector2 gravity() const;
    void SetGravity(Vector2 value);
    int velocityIterations() const { return _settings.velocityIterations; }
    void SetVelocityIterations(int value);
    int positionIterations() const { return _settings.positionIterations; }
    void SetPositionIterations(int value);

    /// Layers are 0-31; colliders on two ignored layers pass through each
    /// other and form no trigger contacts.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// Whether rays and point queries report trigger colliders (default on).
    bool queriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { _queriesHitTriggers = value; }

    /// Full passes over the bodies and shapes so far: a sync finds nothing
    /// to do, and skips the pass, while nothing is flagged and no transform,
    /// layer or material changed since the last one (diagnostics, tests).
    std::uint64_t fullFlushCount() const { return _fullFlushes; }
    /// Applies pending changes and moved transforms now (queries call it).
    void SyncTransforms();

    /// Raised after a step for each pair of solid colliders that began
    /// touching in it. Costs nothing without subscribers.
    Event<Collider&, Collider&> contactBegan;

    /// How far this frame is between the last step and the next (0..1).
    float interpolationFactor() const { return _alpha; }
    std::size_t bodyCount() const { return _bodies.size(); }
    std::size_t colliderCount() const { return _colliders.size(); }
    std::size_t jointCount() const { return _joints.size(); }
    b2World& nativeWorld() { return *_world; }
    b2Body& groundBody() { return *_ground; }

    void FixedStep(float dt) override;
    void AfterUpdate() override;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class ConstantForce;
    friend class Physics;
    class Listener;

    struct PairKey {
        std::uint64_t low, high;
        auto operator<=>(const PairKey&) const = default;
    };
    struct TriggerPair {
        Handle<Collider> a, b;
        int contacts = 0;
        bool reported = false;
    };

    bool Unlocked(const char* what) const;

    // Bodies.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void SyncBody(Rigidbody& body, bool force);
    void WriteBack(Rigidbody& body);
    /// The parent's world-to-local matrix, kept through one write-back pass.
    const Matrix4x4& InverseOf(const Transform& parent);
    void SetResidual(Rigidbody& body, const detail::Affine2& residual);
    void SortWriteOrder();
    /// Colliders at or below the object whose nearest body may have changed.
    void RecheckCollidersBelow(Transform& root);
    void MarkJointsOf(const Rigidbody& body);

    // Colliders.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void DestroyFixtures(Collider& collider);
    /// layers / materials: whether any layer or material changed since the
    /// last full pass.
    void CheckCollider(Collider& collider, bool layers = true, bool materials = true);
    Rigidbody* FindBodyFor(const Collider& collider) const;
    detail::Affine2 ToBodySpace(const Collider& collider, const Rigidbody* body) const;
    /// Changes when the collider's pose in its body's space may have changed.
    unsigned long long PoseStampOf(const Collider& collider) const;
    /// Compares (and records) the pose stamp and the body's scale changes.
    bool PoseMayHaveChanged(Collider& collider) const;
    void RefreshMaterial(Collider& collider);
    /// After a layer or matrix change: contacts are filtered again.
    void Refilter(Collider& collider);

    // Joints and forces.
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void ReleaseJoint(Joint& joint);
    void BuildJoint(Joint& joint);
    void ReleaseJointsOn(b2Body* body);
    /// Springs depend on the bodies' masses: recomputed after a mass change.
    void RefreshJointsOn(b2Body* body);
    void AddConstantForce(ConstantForce& force);
    void RemoveConstantForce(ConstantForce& force);

    /// Everything SyncTransforms does.
    void Flush();
    struct ChangeStamps;
    static ChangeStamps CurrentStamps();

    // Trigger bookkeeping.
    void ContactChanged(b2Fixture* a, b2Fixture* b, bool began);
    void DeliverTriggerEvents();
    void DeliverExitsFor(const Collider& collider);
    void DeliverBeganContacts();
    void Notify(bool enter, Collider& self, Collider& other);

    PhysicsSettings _settings;
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<b2World> _world;
    b2Body* _ground = nullptr;

    std::vector<Rigidbody*> _bodies;      // creation order
    std::vector<Rigidbody*> _writeOrder;  // parents before children
    bool _writeOrderDirty = false;
    std::vector<Collider*> _colliders;  // creation order
    std::vector<Joint*> _joints;
    std::vector<ConstantForce*> _forces;
    bool _pending = false;  // a collider, body or joint waits for Flush
    struct ChangeStamps {
        unsigned long long transforms = ~0ull, layers = ~0ull, materials = ~0ull;
        bool operator==(const ChangeStamps&) const = default;
    };
    struct ParentInverse {
        const Transform* parent;
        unsigned long long stamp;
        Matrix4x4 inverse;
    };
    std::vector<ParentInverse> _parentInverses;  // during a write-back pass only
    bool _writingBack = false;
    ChangeStamps _flushedAt;  // as they were at the last full pass
    std::uint64_t _fullFlushes = 0;

    std::array<std::uint32_t, 32> _ignoreMatrix{};  // bit b of row a: layers a and b ignore each other
    bool _queriesHitTriggers = true;

    std::map<PairKey, TriggerPair> _pairs;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> _beganContacts;
    bool _flushing = false;
    float _alpha = 1.0f;
    double _droppedTime = 0;
};

}  // namespace engine
