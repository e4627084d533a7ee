#pragma once
// The game's start-up component, the one object of the start-up scene. On
// its first frame it creates every service of the run one after another,
// registers each in GameContext, starts it and waits until it is ready,
// then creates the GameController, which loads the first scene: level 1
// while no level is completed, else the vehicle editor.

#include <memory>
#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Routine.hpp"
#include "framework/Common/BootstrapBase.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"

namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead {

class Bootstrap : public Common::BootstrapBase {
public:
    /// The folder of the player data inside the persistent data folder.
    static constexpr std::string_view DATA_STORAGE_FOLDER = "data_storage";
    /// Minimum real time between two interstitials.
    static constexpr float MIN_DELAY_BETWEEN_INTERSTITIAL = 60;

    static void DescribeFields(engine::FieldTable<Bootstrap>& fields);

    /// Whether the vehicle text reads and assembles with the game's own
    /// vehicle templates. Start-up checks the stored vehicle with it, so a
    /// vehicle that could not be rebuilt in a level or the editor is replaced
    /// by the start vehicle. Builds the vehicle in the active scene and
    /// destroys it again at once. When the templates themselves cannot be
    /// loaded, only the text is checked (a broken install must not cost the
    /// player the vehicle).
    static bool VehicleAssembles(const std::string& vehicleText);

    // For scenes built in code.
    void SetGameBalanceProvider(engine::ConfigRef<GameBalance::GameBalanceProvider> value) {
        _gameBalanceProvider = std::move(value);
    }
    void SetGameAssetsProvider(engine::ConfigRef<GameAssets::GameAssetsProvider> value) {
        _gameAssetsProvider = std::move(value);
    }
    void SetLazyWindowsProvider(engine::ConfigRef<::Tavelic::UI::Providers::LazyWindowsProvider> value) {
        _lazyWindowsProvider = std::move(value);
    }
    void SetLazyLocalizationProvider(engine::ConfigRef<Localization::Providers::LazyLocalizationProvider> value) {
        _lazyLocalizationProvider = std::move(value);
    }

protected:
    void OnStart() override;

private:
    engine::Routine Run();
    /// Names the first reference the scene left empty; empty when all are set.
    std::string MissingReference() const;
    engine::Routine CreateCrashReporting();
    void CreateConfigurationAssets();
    engine::Routine CreateUIModule();
    engine::Routine CreateGameDataStorage();
    void ApplyFirstLaunchData(GameData::GameDataStorage& gameDataStorage);
    engine::Routine CreateLocalizations();
    engine::Routine CreateAudioModule(GameData::GameDataStorage* gameDataStorage);
    engine::Routine CreateTimeModule();
    void CreateAnalyticsProvider();
    engine::Routine CreateAdvertisementModule(GameData::GameDataStorage* gameDataStorage);
    void CreateGameController(GameData::GameDataStorage* gameDataStorage);

    engine::ConfigRef<GameBalance::GameBalanceProvider> _gameBalanceProvider;
    engine::ConfigRef<GameAssets::GameAssetsProvider> _gameAssetsProvider;
    engine::ConfigRef<::Tavelic::UI::Providers::LazyWindowsProvider> _lazyWindowsProvider;
    engine::ConfigRef<Localization::Providers::LazyLocalizationProvider> _lazyLocalizationProvider;
};

}  // namespace Tavelic::Haulstead
