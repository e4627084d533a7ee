#pragma once

namespace engine {

/// Registers the UI toolkit's component classes for asset files (the rect
/// transform is written as a component entry that replaces the object's
/// transform). Registering again is harmless.
void RegisterUIComponents();

}  // namespace engine
