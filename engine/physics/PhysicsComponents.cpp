/*
 * Enters the rigidbody, the colliders, the joints, the constant force and the physics material in
 * the registries that asset loading looks types up in, so it has to run before assets using them
 * are loaded.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/ConstantForce.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/PhysicsMaterial.hpp"
#include "engine/physics/PolygonCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SliderJoint.hpp"
#include "engine/physics/WheelJoint.hpp"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<CircleCollider>();
    ComponentRegistry::Register<PolygonCollider>();
    ComponentRegistry::Register<EdgeCollider>();
    ComponentRegistry::Register<FixedJoint>();
    ComponentRegistry::Register<HingeJoint>();
    ComponentRegistry::Register<SliderJoint>();
    ComponentRegistry::Register<WheelJoint>();
    ComponentRegistry::Register<ConstantForce>();
    // The material is a shared ConfigAsset, not something attached to a scene object, so it goes
    // to the config registry instead.
    ConfigRegistry::Register<PhysicsMaterial>();
}

}  // namespace engine
