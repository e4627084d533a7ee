#pragma once
// The base of 2D colliders. A collider's shapes belong to the nearest body
// on its object or above it (the static ground body when there is none).
// They are built in that body's space from the collider's world matrix, so
// scale and mirroring (scale y = -1) shape them, and rebuilt when the
// collider is reparented, a body appears or goes above it, its pose
// relative to its body changes, or it is switched on again.
//
// Trigger colliders report OnTriggerEnter / OnTriggerExit (after the fixed
// step) to the behaviours on their own object and on their body's object.
// Box2D forms trigger contacts only when one of the bodies is dynamic.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Bounds.hpp"
#include "engine/physics/PhysicsMaterial.hpp"
#include "engine/physics/PhysicsMath.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class PhysicsWorld;
class Physics;
class Rigidbody;

/// Receives the shapes a collider builds, in body space.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Add(const b2Shape& shape) = 0;
    /// The shape cannot be built; the reason is logged once per build.
    virtual void Reject(const std::string& reason) = 0;
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    /// Shift of the shape in the collider's own (scaled) frame.
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 value);
    /// kg/m²; only bodies with useAutoMass take their mass from it.
    float density() const { return _density; }
    void SetDensity(float value);
    /// Overrides the body's material.
    const ConfigRef<PhysicsMaterial>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(ConfigRef<PhysicsMaterial> material);
    /// The material values in use: own material, else the body's, else defaults.
    float friction() const;
    float bounciness() const;

    /// The body the shapes are on (nullptr: the static ground, or inactive).
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shapes, after syncing moved transforms.
    /// A collider without shapes gives an empty box at its position.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;
    /// Physics::OverlapCollider for this collider.
    int OverlapCollider(const ContactFilter& filter, std::vector<Collider*>& results) const;
    /// Box2D fixtures made for this collider (polygons split into pieces).
    int shapeCount() const;

    static void DescribeFields(FieldTable<Collider>& fields);

protected:
    Collider() = default;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnTransformParentChanged() override;

    /// Adds the shapes; toBody maps the collider's local space to body space.
    virtual void BuildShapes(const detail::Affine2& toBody, ShapeSink& sink) const = 0;
    /// Rounding of polygon and edge shapes that counts as solid in queries
    /// (Box2D's thin skin around polygons does not).
    virtual float solidRadius() const { return 0; }
    /// Call after a change of shape data.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class Rigidbody;

    /// Pushes friction and bounciness to the fixtures and their contacts.
    void ApplyMaterial();

    bool _isTrigger = false;
    Vector2 _offset{};
    float _density = 1.0f;
    ConfigRef<PhysicsMaterial> _material;

    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;  // nullptr: on the ground body
    b2Body* _nativeBody = nullptr;
    std::vector<b2Fixture*> _fixtures;
    detail::Affine2 _toBody;
    unsigned long long _checkedStamp = ~0ull;  // PhysicsWorld::PoseStampOf when last checked
    unsigned _checkedResidual = 0;             // the body's scale changes then
    bool _needsRebuild = false;
    bool _needsCheck = false;
    int _layer = 0;
    unsigned _materialVersion = 0;
    unsigned _bodyMaterialVersion = 0;
    std::string _lastError;
};

}  // namespace engine
