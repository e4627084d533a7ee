/*
 * Registers MotionProbe with ComponentRegistry, the single component type this function makes
 * known.
 */
#include "engine/diagnostics/Diagnostics.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/diagnostics/MotionProbe.hpp"

namespace engine {

void RegisterDiagnosticsComponents() { ComponentRegistry::Register<MotionProbe>(); }

}  // namespace engine
