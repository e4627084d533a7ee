#pragma once
// The framework's component and configuration asset classes that asset
// files may name.

namespace Tavelic {

/// Registers the engine's classes, then every framework component and
/// configuration asset class. Safe to call more than once.
void RegisterFrameworkComponents();

}  // namespace Tavelic
