/*
 * Registers the component with the physics world while it is enabled, and unregisters it on
 * disable or destruction if still registered.
 */
#include "engine/physics/ConstantForce.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

ConstantForce::~ConstantForce() {
    if (_world) _world->RemoveConstantForce(*this);
}

void ConstantForce::OnEnabled() { PhysicsWorld::Get().AddConstantForce(*this); }

void ConstantForce::OnDisabled() {
    if (_world) _world->RemoveConstantForce(*this);
}

}  // namespace engine
