#include "framework/FrameworkComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "framework/Audio/Providers/AudioMixerGroupProvider.hpp"
#include "framework/Localization/LocalizationAssets.hpp"

namespace Tavelic {

void RegisterFrameworkComponents() {
    // Configuration assets of the service modules.
    Localization::RegisterLocalizationAssets();
    Audio::Providers::RegisterAudioConfigAssets();
}

}  // namespace Tavelic
