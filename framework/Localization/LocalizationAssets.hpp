#pragma once
// Makes the localisation classes known to the asset loaders.

namespace Tavelic::Localization {

/// Registers the locale registry asset class (LazyLocalizationProvider).
/// Repeating the call is harmless.
void RegisterLocalizationAssets();

}  // namespace Tavelic::Localization
