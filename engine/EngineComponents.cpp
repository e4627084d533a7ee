#include "engine/EngineComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UIComponents.hpp"

namespace engine {

void RegisterEngineComponents() {
    // The transform is built in; each engine folder with components registers
    // its own.
    (void)ComponentRegistry::TransformType();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterUIComponents();
}

}  // namespace engine
