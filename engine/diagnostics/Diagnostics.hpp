#pragma once
// Tooling components for test scenes (MotionProbe, ...).

namespace engine {

/// Makes the diagnostic components known to the asset loaders. Calling it
/// again is harmless.
void RegisterDiagnosticsComponents();

}  // namespace engine
