#pragma once
// The game's component classes that asset files may name.

namespace Tavelic::Haulstead {

/// Registers every game component class with the engine's registry. Safe to
/// call more than once.
void RegisterGameComponents();

}  // namespace Tavelic::Haulstead
