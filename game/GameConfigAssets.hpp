#pragma once
// The game's configuration asset classes that asset files may name.

namespace Tavelic::Haulstead {

/// Registers the balance and icon asset classes (GameBalanceProvider,
/// GameAssetsProvider) with the engine's registry. Safe to call more than once.
void RegisterGameConfigAssets();

}  // namespace Tavelic::Haulstead
