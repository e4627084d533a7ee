/*
 * Registers the lazy provider with the engine's configuration registry, which keeps the provider's
 * header out of the callers' includes.
 */
#include "framework/Localization/LocalizationAssets.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"

namespace Tavelic::Localization {

void RegisterLocalizationAssets() { engine::ConfigRegistry::Register<Providers::LazyLocalizationProvider>(); }

}  // namespace Tavelic::Localization
