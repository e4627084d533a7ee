/*
 * Runs start-up as one coroutine whose steps are ordered by what they need. Run() stops with a log
 * entry if the scene left a reference empty; otherwise the steps that create services register
 * them in GameContext and wait for those that have an initialisation. Player data comes before
 * audio, which reads the stored music and sound switches, and the time module comes before
 * advertisements, which take it from the registry. The game controller comes last, since it loads
 * the first scene.
 */
#include "game/Bootstrap.hpp"

#include <exception>
#include <functional>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Path.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/sdk/CrashReporting.hpp"
#include "framework/Advertisement/AdvertisementModule.hpp"
#include "framework/Advertisement/Providers/MediationAdvertisementProvider.hpp"
#include "framework/Audio/AudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/DataStorage/DataStorageModule.hpp"
#include "framework/DataStorage/DataStorageModuleSettings.hpp"
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Localization/LocalizationModule.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"
#include "framework/Time/TimeModule.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"
#include "game/Analytics/CloudAnalyticsProvider.hpp"
#include "game/Constants.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead {

namespace {

using GameData::GameDataStorage;
using Helpers::SceneObjectHelper;

constexpr const char* VEHICLE_TEMPLATE = "Templates/Vehicle/Vehicle";

/// A registry entry that keeps the configuration asset alive as long as it
/// is bound, whatever happens to this component.
template <typename T>
std::shared_ptr<T> Keep(const engine::ConfigRef<T>& ref) {
    // The aliasing constructor: the pointer leads to the asset, while the reference count owns a
    // heap copy of the ConfigRef. The asset is released with the last shared_ptr, not with the
    // component's own field.
    return std::shared_ptr<T>(std::make_shared<engine::ConfigRef<T>>(ref), ref.Get());
}

float VolumeFor(bool enabled) { return enabled ? 1.0f : 0.0f; }

}  // namespace

void Bootstrap::DescribeFields(engine::FieldTable<Bootstrap>& fields) {
    // The base's fields are described through its own table first. The names below are the ones
    // MissingReference() reports, so a rename belongs in both places.
    BootstrapBase::DescribeFields(fields.Base<BootstrapBase>());
    fields.Add("_gameBalanceProvider", &Bootstrap::_gameBalanceProvider)
        .Add("_gameAssetsProvider", &Bootstrap::_gameAssetsProvider)
        .Add("_lazyWindowsProvider", &Bootstrap::_lazyWindowsProvider)
        .Add("_lazyLocalizationProvider", &Bootstrap::_lazyLocalizationProvider);
}

// Tries the vehicle in two stages: parse the text, then build it from the real template. The
// result is false only when the text or the assembly fails; a template that does not load says
// nothing about the vehicle and gives true.
bool Bootstrap::VehicleAssembles(const std::string& vehicleText) {
    Core::VehicleTree::VehicleTreeData data;
    try {
        // Parsing comes before the template is loaded, so unreadable text is rejected even when
        // the template is unavailable.
        data.Deserialize(vehicleText);
    } catch (const std::exception&) {
        return false;
    }
    engine::TemplateRef<Core::Vehicles::VehicleController> source;
    try {
        source = engine::TemplateRef<Core::Vehicles::VehicleController>::Load(VEHICLE_TEMPLATE);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Bootstrap: the stored vehicle is not checked against the vehicle templates: ") +
                           e.what());
        // The text has parsed by now. Returning false here would blame the stored vehicle for a
        // fault of the installation.
        return true;
    }
    Core::Vehicles::VehicleController* vehicle = nullptr;
    bool assembled = false;
    try {
        // If Instantiate throws, vehicle stays null and there is nothing to destroy below. If
        // Initialize throws, vehicle is already set and the object still has to go.
        vehicle = engine::Instantiate(source);
        vehicle->Initialize(data);
        assembled = true;
    } catch (const std::exception&) {
        // The vehicle's own failure path already took the half-built parts apart.
    }
    // Runs after success and failure alike, because the object was only a trial. The immediate
    // form removes it before this call returns, so it does not linger in the active scene.
    if (vehicle) engine::DestroyImmediate(vehicle->sceneObject());
    return assembled;
}

// The steps wait on one another across frames, so start-up runs as a routine and OnStart returns
// without waiting for it to finish.
void Bootstrap::OnStart() { StartRoutine(Run()); }

// Checks in declaration order and stops at the first gap: with both the assets and the windows
// reference empty, it returns "_gameAssetsProvider".
std::string Bootstrap::MissingReference() const {
    if (!_gameBalanceProvider) return "_gameBalanceProvider";
    if (!_gameAssetsProvider) return "_gameAssetsProvider";
    if (!_lazyWindowsProvider) return "_lazyWindowsProvider";
    if (!_lazyLocalizationProvider) return "_lazyLocalizationProvider";
    return {};
}

engine::Routine Bootstrap::Run() {
    // Tested before any step runs, so a badly set up scene registers no service at all. The later
    // steps dereference these references without checking again.
    if (std::string missing = MissingReference(); !missing.empty()) {
        engine::Log::Error("Bootstrap: the start-up scene sets no " + missing + "; start-up stops");
        co_return;
    }
    co_await CreateCrashReporting();
    CreateConfigurationAssets();
    co_await CreateUIModule();
    co_await CreateGameDataStorage();
    // A plain pointer lent to the later steps; the registry holds the shared ownership that keeps
    // the storage alive.
    GameDataStorage* gameDataStorage = GameContext::Get<GameDataStorage>();
    co_await CreateLocalizations();
    co_await CreateAudioModule(gameDataStorage);
    co_await CreateTimeModule();
    CreateAnalyticsProvider();
    co_await CreateAdvertisementModule(gameDataStorage);
    CreateGameController(gameDataStorage);
}

engine::Routine Bootstrap::CreateCrashReporting() {
    // Shared by the callback and the waiting routine, so the flag stays valid whichever of them
    // finishes last.
    auto ready = std::make_shared<bool>(false);
    engine::CrashReporting::CheckAndFixDependenciesAsync()->ContinueOnMainThread(
        [ready](const engine::DependencyCheck& check) {
            // A fault is tested first, because the result is only read from a check that
            // completed. Either failure is logged and start-up goes on without the fatal-exception
            // setting.
            if (check.isFaulted())
                engine::Log::Error("Bootstrap: not all of the crash-report service's dependencies were resolved: " +
                                   check.error());
            else if (check.result() != engine::DependencyStatus::Available)
                engine::Log::Error("Bootstrap: not all of the crash-report service's dependencies were resolved: " +
                                   std::string(engine::ToString(check.result())));
            else
                engine::CrashReporting::DefaultInstance().SetReportUncaughtExceptionAsFatal(true);
            *ready = true;
        });
    // Named, not a temporary: GCC 12 destroys a capturing lambda made inside
    // a co_await expression twice.
    const std::function<bool()> isReady = [ready] { return *ready; };
    co_await engine::WaitUntil(isReady);
}

// Nothing to wait for here: the assets are already loaded references and are only made reachable
// through the registry.
void Bootstrap::CreateConfigurationAssets() {
    GameContext::Bind<GameBalance::GameBalanceProvider>(Keep(_gameBalanceProvider));
    GameContext::Bind<GameAssets::GameAssetsProvider>(Keep(_gameAssetsProvider));
}

engine::Routine Bootstrap::CreateUIModule() {
    using WindowsProvider = std::shared_ptr<::Tavelic::UI::Providers::IWindowsProvider>;
    // The object outlives scene changes, which the first level load already requires.
    auto* uiModule = SceneObjectHelper::CreateDontDestroy<::Tavelic::UI::UIModule>();
    GameContext::Bind<::Tavelic::UI::IUIModule>(uiModule);
    // The template argument is spelled out and the pointer converted to the interface type,
    // because Keep() returns a shared_ptr to the concrete lazy provider.
    co_await Initialize<WindowsProvider>(uiModule, WindowsProvider(Keep(_lazyWindowsProvider)));
}

engine::Routine Bootstrap::CreateGameDataStorage() {
    // Builds the storage from the inside out: folder, disk provider, storage module, then the
    // game's own data on top.
    const std::string folder =
        engine::Path::Combine(engine::Application::persistentDataPath(), std::string(DATA_STORAGE_FOLDER));
    auto provider = std::make_shared<DataStorage::Providers::RawDiskDataStorageProvider>(folder);
    auto store = std::make_shared<DataStorage::DataStorageModule>(DataStorage::DataStorageModuleSettings(provider));
    GameDataStorage::Settings settings = GameDataStorage::Settings::FromBalance(*_gameBalanceProvider);
    // Added to the settings before the storage is constructed, so the check is in place when
    // initialisation starts.
    settings.vehicleValidator = &Bootstrap::VehicleAssembles;
    auto gameDataStorage = std::make_shared<GameDataStorage>(store, std::move(settings));
    GameContext::Bind<GameDataStorage>(gameDataStorage);
    co_await Initialize(gameDataStorage.get());
    // Asked only after initialisation has finished. Later launches skip this step, so the player's
    // own unlocks and vehicle are not overwritten.
    if (gameDataStorage->isFirstLaunch()) ApplyFirstLaunchData(*gameDataStorage);
}

// Unlocks the starting blocks and wheels first, then makes the start vehicle current, so its parts
// can already be unlocked when it is set.
void Bootstrap::ApplyFirstLaunchData(GameDataStorage& gameDataStorage) {
    for (Static::BlockType blockType : _gameBalanceProvider->startBlocks()) gameDataStorage.UnlockBlock(blockType);
    for (Static::WheelType wheelType : _gameBalanceProvider->startWheels()) gameDataStorage.UnlockWheel(wheelType);
    gameDataStorage.SetCurrentVehicle(_gameBalanceProvider->startVehicleData());
}

engine::Routine Bootstrap::CreateLocalizations() {
    auto localization = std::make_shared<Localization::LocalizationModule>(
        Keep(_lazyLocalizationProvider), engine::Application::systemLanguage(), Localization::Language::English);
    GameContext::Bind<Localization::ILocalizationModule>(localization);
    co_await Initialize(localization.get());
}

engine::Routine Bootstrap::CreateAudioModule(GameDataStorage* gameDataStorage) {
    auto* audioModule = SceneObjectHelper::CreateDontDestroy<Audio::AudioModule>();
    GameContext::Bind<Audio::IAudioModule>(audioModule);
    co_await Initialize(static_cast<Audio::IAudioModule*>(audioModule));
    // The stored switches become volumes of 1 or 0 before the music starts. With music switched
    // off the track still plays, but at volume 0, so raising the volume later is enough to hear
    // it.
    audioModule->SetMusicVolume(VolumeFor(gameDataStorage->isMusicEnabled()));
    audioModule->SetSoundsVolume(VolumeFor(gameDataStorage->isSoundsEnabled()));
    audioModule->PlayMusic(std::string(Constants::Music::MAIN), 0, 0.5f);
}

engine::Routine Bootstrap::CreateTimeModule() {
    auto* timeModule = SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
    GameContext::Bind<Time::ITimeModule>(timeModule);
    co_await Initialize(static_cast<Time::ITimeModule*>(timeModule));
}

// Registered under the interface, so callers do not depend on the SDK-backed class. The provider
// holds no state and needs no initialisation, which is why this step is not a routine.
void Bootstrap::CreateAnalyticsProvider() {
    GameContext::Bind<Analytics::IAnalyticsProvider>(
        std::shared_ptr<Analytics::IAnalyticsProvider>(std::make_shared<Analytics::CloudAnalyticsProvider>()));
}

engine::Routine Bootstrap::CreateAdvertisementModule(GameDataStorage*) {
    auto provider = std::make_shared<Advertisement::Providers::MediationAdvertisementProvider>();
    // Relies on CreateTimeModule() having run earlier in Run(); moving this step ahead of it would
    // leave the time module unregistered.
    auto* timeModule = GameContext::Get<Time::ITimeModule>();
    auto advertisementModule =
        std::make_shared<Advertisement::AdvertisementModule>(provider, timeModule, MIN_DELAY_BETWEEN_INTERSTITIAL);
    // Switched on before the module is registered and initialised, so no one can fetch it from the
    // registry while it is still off.
    advertisementModule->SetAdvertisementEnabled(true);
    GameContext::Bind<Advertisement::IAdvertisementModule>(
        std::shared_ptr<Advertisement::IAdvertisementModule>(advertisementModule));
    co_await Initialize(static_cast<Advertisement::IAdvertisementModule*>(advertisementModule.get()));
}

void Bootstrap::CreateGameController(GameDataStorage* gameDataStorage) {
    auto* gameController = SceneObjectHelper::CreateDontDestroy<GameController>();
    GameContext::Bind<GameController>(gameController);
    // With 0 completed levels the player goes straight into a level; from 1 on, the vehicle editor
    // opens first.
    if (gameDataStorage->completedLevelsCount() <= 0)
        gameController->LoadCurrentLevel(false);
    else
        gameController->LoadVehicleEditor();
}

}  // namespace Tavelic::Haulstead
