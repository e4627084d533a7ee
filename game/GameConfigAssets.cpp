/*
 * Registers the balance and icon classes with ConfigRegistry, not ComponentRegistry, because both
 * derive from ConfigAsset and are not components.
 */
#include "game/GameConfigAssets.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"

namespace Tavelic::Haulstead {

void RegisterGameConfigAssets() {
    engine::ConfigRegistry::Register<GameBalance::GameBalanceProvider>();
    engine::ConfigRegistry::Register<GameAssets::GameAssetsProvider>();
}

}  // namespace Tavelic::Haulstead
