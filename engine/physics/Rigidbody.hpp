#pragma once
// A 2D rigid body. The object's world pose is the body's pose: after each
// fixed step the body's position (x, y) and angle are written to the
// transform (z is kept), and a transform moved by code moves the body at the
// next sync (a teleport). Colliders on this object and on descendants
// without a nearer body belong to it.
//
// Mass: unless useAutoMass is on, the component keeps its own mass (default
// 1 kg) and puts it back on the body after every collider, type or enable
// change; the shapes only decide the centre of mass and how the inertia is
// spread. With useAutoMass the colliders' densities decide.
//
// Interpolation: the transform always holds the pose of the last step.
// A body with interpolation on is drawn between its last two step poses;
// the body is the render pose source of its transform, so renderers get
// that pose from Transform::renderMatrix() (or from interpolatedPosition /
// interpolatedRotation).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsMaterial.hpp"
#include "engine/physics/PhysicsMath.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class PhysicsWorld;
class Physics;
class Collider;
class Joint;

class Rigidbody final : public Component, private RenderPoseSource {
public:
    static constexpr float MIN_MASS = 0.0001f;
    static constexpr float MAX_MASS = 1000000.0f;

    Rigidbody() = default;
    ~Rigidbody() override;

    RigidbodyType bodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType type);
    /// Off: the body takes no part in the simulation or in queries (its
    /// colliders' trigger contacts end at once).
    bool simulated() const { return _simulated; }
    void SetSimulated(bool value);

    /// Kilograms. The kept mass, also for kinematic and static bodies; with
    /// useAutoMass, what the colliders' densities give.
    float mass() const;
    /// Clamped to MIN_MASS..MAX_MASS; a value that is not finite is refused.
    void SetMass(float value);
    bool useAutoMass() const { return _useAutoMass; }
    void SetUseAutoMass(bool value);
    /// Centre of mass in body space (the object's position and rotation).
    Vector2 centerOfMass() const;
    /// Fixes the centre of mass instead of taking it from the shapes.
    void SetCenterOfMass(Vector2 local);
    void ResetCenterOfMass();
    Vector2 worldCenterOfMass() const;
    /// Rotational inertia about the centre of mass, kg·m².
    float inertia() const;

    /// Metres per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float value);
    float linearDamping() const { return _linearDamping; }
    void SetLinearDamping(float value);
    float angularDamping() const { return _angularDamping; }
    void SetAngularDamping(float value);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool value);
    RigidbodyInterpolation interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation value) { _interpolation = value; }
    /// The material of colliders that have none of their own.
    const ConfigRef<PhysicsMaterial>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(ConfigRef<PhysicsMaterial> material);

    /// The body's pose in world space (the transform's while there is no body).
    Vector2 position() const;
    /// Degrees.
    float rotation() const;
    /// Teleports the body and its transform now.
    void SetPosition(Vector2 value);
    void SetRotation(float degrees);
    /// Moves the body to the position during the next fixed step, pushing
    /// what is in the way (it is given the velocity that gets it there, for
    /// a dynamic body net of gravity and damping, and its own velocity back
    /// afterwards). Kinematic and dynamic bodies; others are placed.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    /// World-space force in newtons (an impulse in N·s). Forces last for the
    /// current step only; call again every fixed step.
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    /// A force given in the body's own axes.
    void AddRelativeForce(Vector2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode mode = ForceMode::Force);
    /// N·m (N·m·s for an impulse), counter-clockwise.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    /// The pose to draw this frame (the step pose without interpolation).
    Vector2 interpolatedPosition() const;
    float interpolatedRotation() const;

    /// Colliders whose shapes are on this body now.
    std::vector<Collider*> GetAttachedColliders() const;
    int attachedColliderCount() const;
    /// The Box2D body while the component is active (nullptr otherwise),
    /// with a mass set since the last sync put on it.
    b2Body* nativeBody() const;

    static void DescribeFields(FieldTable<Rigidbody>& fields);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class Collider;
    friend class Joint;

    void ApplyMass();
    void ApplyBodySettings();
    bool DrawnOffset(Matrix4x4& offset) const override;
    float Alpha() const;

    // Authored fields.
    RigidbodyType _bodyType = RigidbodyType::Dynamic;
    float _mass = 1.0f;
    bool _useAutoMass = false;
    float _linearDamping = 0.0f;
    float _angularDamping = 0.05f;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    bool _simulated = true;
    ConfigRef<PhysicsMaterial> _material;

    // Live state.
    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    std::optional<Vector2> _centerOfMass;
    Vector2 _velocity{};         // kept while there is no body
    float _angularVelocity = 0;  // degrees per second, likewise
    detail::Affine2 _residual;   // scale and mirroring of the transform, in body space
    unsigned _residualChanges = 0;
    unsigned long long _syncedStamp = ~0ull;
    std::optional<Vector2> _moveTarget;
    std::optional<float> _moveAngle;  // radians
    b2Vec2 _velocityBeforeMove{0, 0};
    float _angularBeforeMove = 0;
    bool _moving = false;
    bool _massDirty = false;
    detail::Pose2 _previousPose;
    detail::Pose2 _stepPose;
    int _depth = 0;
    unsigned _materialVersion = 0;
};

}  // namespace engine
