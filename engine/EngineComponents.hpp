#pragma once
// The engine's component registration. It lives above every engine folder:
// it is the one place that knows them all, so that assets (which reads the
// registry) need not include the folders whose classes it reads.

namespace engine {

/// Registers the engine's own component classes. The transform is built in:
/// its values come from an object's "transform" block.
void RegisterEngineComponents();

}  // namespace engine
