#pragma once
// Makes the physics components and the physics material known to the asset
// loaders. Calling it again is harmless.

namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
