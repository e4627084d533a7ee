#pragma once
// The base of 2D joints. A joint sits on an object with a Rigidbody (its own
// body) and ties it to connectedBody; with no connected body ever set it is
// tied to the world, and connectedAnchor is a world point. The component
// keeps its definition; the Box2D joint is (re)made at the next sync once
// both bodies exist, and released at once when either body goes. A
// connected body that was set and then destroyed leaves the joint without a
// Box2D joint until another body is set.
//
// Anchors are points in the scaled local frames of the two objects (what
// Transform::TransformPoint takes). Angles and speeds are those of the
// connected body relative to this object's body, counter-clockwise
// positive: a positive hinge motor turns the connected body
// counter-clockwise, and a positive wheel motor rolls the wheel clockwise
// (to +x on flat ground).

#include <string_view>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/physics/PhysicsMath.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Joint : public Behaviour {
public:
    ~Joint() override;

    /// The body on this object (nullptr when there is none).
    Rigidbody* attachedRigidbody() const;
    const Handle<Rigidbody>& connectedBody() const { return _connectedBody; }
    void SetConnectedBody(Handle<Rigidbody> body);
    /// On this object, in its scaled local frame.
    Vector2 anchor() const { return _anchor; }
    void SetAnchor(Vector2 value);
    /// On the connected object, in its scaled local frame (world space when
    /// tied to the world). With autoConfigureConnectedAnchor it is worked
    /// out from anchor whenever the joint is made.
    Vector2 connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 value);
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    /// Whether the two bodies still collide with each other.
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool value);

    /// Whether a Box2D joint exists now (pending changes are applied first).
    bool hasJoint() const;
    /// Force and torque the joint put on this object's body in the last step.
    Vector2 reactionForce() const;
    float reactionTorque() const;
    b2Joint* nativeJoint() const { return _joint; }

    static void DescribeFields(FieldTable<Joint>& fields);

protected:
    Joint() = default;

    /// Everything a joint needs to be made, in Box2D terms.
    struct Bodies {
        b2Body* own = nullptr;
        b2Body* connected = nullptr;  // the ground body when tied to the world
        /// Body space of each side from the objects' local frames.
        detail::Affine2 ownToBody;
        detail::Affine2 connectedToBody;
        b2Vec2 ownAnchor{0, 0};        // in own body space
        b2Vec2 connectedAnchor{0, 0};  // in connected body space
    };

    void OnEnabled() override;
    void OnDisabled() override;
    /// Makes the Box2D joint.
    virtual b2Joint* Create(b2World& world, const Bodies& bodies) = 0;
    /// The fields every Box2D joint definition shares: the bodies (this
    /// object's is body A, or B when ownIsBodyB()), their anchors, the angle
    /// between them now where the definition keeps one, and enableCollision.
    template <typename Def>
    void FillDefinition(Def& def, const Bodies& bodies) const {
        const bool ownB = ownIsBodyB();
        def.bodyA = ownB ? bodies.connected : bodies.own;
        def.bodyB = ownB ? bodies.own : bodies.connected;
        def.localAnchorA = ownB ? bodies.connectedAnchor : bodies.ownAnchor;
        def.localAnchorB = ownB ? bodies.ownAnchor : bodies.connectedAnchor;
        if constexpr (requires { def.referenceAngle; })
            def.referenceAngle = def.bodyB->GetAngle() - def.bodyA->GetAngle();
        def.collideConnected = _enableCollision;
    }
    /// Pushes motor, limit and spring values to the live joint.
    virtual void ApplySettings() {}
    /// Call after a change that needs a new Box2D joint.
    void MarkDefinitionChanged();
    /// The joint, or nullptr; applies pending changes first.
    b2Joint* LiveJoint() const;
    /// Whether this object's body is Box2D's body B (the wheel joint's is:
    /// Box2D keeps a wheel's axis on body A).
    virtual bool ownIsBodyB() const { return false; }

private:
    friend class PhysicsWorld;

    Handle<Rigidbody> _connectedBody;
    Vector2 _anchor{};
    Vector2 _connectedAnchor{};
    bool _autoConfigureConnectedAnchor = true;
    bool _enableCollision = false;

    PhysicsWorld* _world = nullptr;
    b2Joint* _joint = nullptr;
    bool _dirty = false;
    bool _warnedNoBody = false;
};

}  // namespace engine
