/*
 * Fills the component and configuration registries with the classes that asset files may name.
 * RegisterFrameworkComponents is the single entry point: it has the engine register its classes,
 * adds the framework's own, and ends with the functions through which the localisation and audio
 * modules add their configuration assets.
 */
#include "framework/FrameworkComponents.hpp"

#include "engine/EngineComponents.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "framework/Audio/Providers/AudioMixerGroupProvider.hpp"
#include "framework/Components/Camera/CameraOrbit.hpp"
#include "framework/Components/Camera/CameraZoom.hpp"
#include "framework/Components/Camera/Rotator.hpp"
#include "framework/Localization/Components/LocalizedText.hpp"
#include "framework/Localization/LocalizationAssets.hpp"
#include "framework/UI/Components/Gradient.hpp"
#include "framework/UI/Components/GridSizeFitter.hpp"
#include "framework/UI/Components/ResolutionDependedScaleFixer.hpp"
#include "framework/UI/Components/SafeAreaFitter.hpp"
#include "framework/UI/Components/Toggle.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"

namespace Tavelic {

// Must run before an asset that names one of these classes is loaded. A new framework component
// needs its own line here.
void RegisterFrameworkComponents() {
    using engine::ComponentRegistry;
    using engine::ConfigRegistry;
    engine::RegisterEngineComponents();

    // Camera components.
    ComponentRegistry::Register<Components::CameraOrbit>();
    ComponentRegistry::Register<Components::CameraZoom>();
    ComponentRegistry::Register<Components::Rotator>();

    // UI framework.
    ComponentRegistry::Register<UI::UIModule>();
    ComponentRegistry::Register<UI::Components::GridSizeFitter>();
    ComponentRegistry::Register<UI::Components::ResolutionDependedScaleFixer>();
    ComponentRegistry::Register<UI::Components::SafeAreaFitter>();
    ComponentRegistry::Register<UI::Components::Toggle>();
    ComponentRegistry::Register<UI::Components::Gradient>();
    // Goes to ConfigRegistry, unlike its neighbours, because it is a configuration asset and not a
    // component.
    ConfigRegistry::Register<UI::Providers::LazyWindowsProvider>();

    // Localisation.
    ComponentRegistry::Register<Localization::Components::LocalizedText>();

    // Configuration assets of the service modules.
    Localization::RegisterLocalizationAssets();
    // Audio configuration classes are registered inside this function, not listed one by one here.
    Audio::Providers::RegisterAudioConfigAssets();
}

}  // namespace Tavelic
