/*
 * Passes the game's component classes, one call each, to the engine's registry, which is how asset
 * files can name them. The classes are template arguments, so each needs its full header included
 * above. A new component needs both an include and a Register line here. The configuration asset
 * classes have a registry of their own and are added by the call to RegisterGameConfigAssets near
 * the end.
 */
#include "game/GameComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/Bootstrap.hpp"
#include "game/Core/Common/CameraController.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/CargoSensor.hpp"
#include "game/Core/Levels/InteractableObjects/EnvironmentButton.hpp"
#include "game/Core/Levels/InteractableObjects/EnvironmentButtonSensor.hpp"
#include "game/Core/Levels/InteractableObjects/LoadZone.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/OffscreenIndicators/OffscreenIndicator.hpp"
#include "game/Core/Levels/Parallax.hpp"
#include "game/Core/Levels/SkyResizer.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Levels/VehicleSpawnPoint.hpp"
#include "game/Core/VehicleEditor/Remover.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/GameController.hpp"
#include "game/UI/Components/ButtonSound.hpp"
#include "game/UI/Components/SoftCurrencyPanel.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"
#include "game/UI/Windows/Level/ActionButton.hpp"
#include "game/UI/Windows/Level/LevelWindow.hpp"
#include "game/UI/Windows/LevelCompleted/BlockItem.hpp"
#include "game/UI/Windows/LevelCompleted/LevelCompletedWindow.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"
#include "game/UI/Windows/MoreLevels/MoreLevelsWindow.hpp"
#include "game/UI/Windows/Pause/PauseWindow.hpp"
#include "game/UI/Windows/SelectLevel/LevelButton.hpp"
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"
#include "game/UI/Windows/Settings/SettingsWindow.hpp"
#include "game/UI/Windows/Shop/ShopWindow.hpp"
#include "game/UI/Windows/Shop/WatchAdsPanel.hpp"
#include "game/UI/Windows/Tutorial/FirstLevelDeliverCargoTutorialWindow.hpp"
#include "game/UI/Windows/Tutorial/TutorialHand.hpp"
#include "game/UI/Windows/Tutorial/VehicleEditorAddBlockTutorialWindow.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/ExtraMenu.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"

namespace Tavelic::Haulstead {

// Holds no state of its own: the whole effect is in the engine's registry, and a repeated call
// passes the same fixed list of types again. The groups only help the reader; each call stands by
// itself and uses no result of another.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    namespace V = Core::Vehicles;

    // Vehicle editor: controller, remover tool, panel and its items.
    ComponentRegistry::Register<Core::VehicleEditor::VehicleEditorController>();
    // Not the same class as VehicleEditorUIRemover below: this one belongs to Core, the other to
    // the editor's UI, and each needs its own entry.
    ComponentRegistry::Register<Core::VehicleEditor::Remover>();
    ComponentRegistry::Register<UI::Windows::VehicleEditor::BlocksPanel>();
    ComponentRegistry::Register<UI::Windows::VehicleEditor::ExtraMenu>();
    // Block and wheel items are separate classes, so registering one does not cover the other.
    ComponentRegistry::Register<UI::Windows::VehicleEditor::VehicleEditorUIBlockItem>();
    ComponentRegistry::Register<UI::Windows::VehicleEditor::VehicleEditorUIWheelItem>();
    ComponentRegistry::Register<UI::Windows::VehicleEditor::VehicleEditorUIRemover>();

    // Vehicle parts.
    ComponentRegistry::Register<V::BlockBase>();
    ComponentRegistry::Register<V::BlockConnectionPoint>();
    // Mounts are child objects of a block with a component of their own, so registering BlockBase
    // alone would not cover them.
    ComponentRegistry::Register<V::WheelConnectionPoint>();
    // The other end of a WheelConnectionPoint's wheel handle; the two are registered as separate
    // components.
    ComponentRegistry::Register<V::WheelBase>();
    ComponentRegistry::Register<V::Servo>();
    ComponentRegistry::Register<V::HydraulicCylinder>();
    ComponentRegistry::Register<V::VehicleController>();

    // Levels: controller, delivery rule and spawn point.
    ComponentRegistry::Register<Core::Levels::LevelController>();
    // Listed next to LevelController, the class GameController looks for once a level scene has
    // loaded.
    ComponentRegistry::Register<Core::Levels::VehicleSpawnPoint>();
    ComponentRegistry::Register<Core::Levels::CargoSensor>();
    ComponentRegistry::Register<Core::Levels::Cargo>();
    // GameController.cpp includes this class too, because LevelController's inline getters read it
    // through a handle.
    ComponentRegistry::Register<Core::Levels::UnloadZone>();

    // Camera, backdrops and level set pieces.
    ComponentRegistry::Register<Core::Common::CameraController>();
    ComponentRegistry::Register<Core::Levels::SkyResizer>();
    ComponentRegistry::Register<Core::Levels::Parallax>();
    // The header lies in the InteractableObjects folder, but the class is named directly in
    // Core::Levels, unlike the two button classes below.
    ComponentRegistry::Register<Core::Levels::LoadZone>();
    ComponentRegistry::Register<Core::Levels::InteractableObjects::EnvironmentButtonSensor>();
    ComponentRegistry::Register<Core::Levels::InteractableObjects::EnvironmentButton>();

    // Screens and their widgets.
    ComponentRegistry::Register<UI::Components::ButtonSound>();
    ComponentRegistry::Register<UI::Components::SoftCurrencyPanel>();
    // The window GameController opens at the start of a scene change and closes in FinishLoading.
    ComponentRegistry::Register<UI::Windows::Loading::LoadingWindow>();

    // Level screens: level window with its hold buttons and indicators,
    // pause, settings, level completed and the first-level hint.
    ComponentRegistry::Register<Core::Levels::OffscreenIndicators::OffscreenIndicator>();
    // OffscreenIndicator above is a Core::Levels class; from here on the group comes from
    // UI::Windows.
    ComponentRegistry::Register<UI::Windows::Level::ActionButton>();
    ComponentRegistry::Register<UI::Windows::Level::LevelWindow>();
    ComponentRegistry::Register<UI::Windows::Pause::PauseWindow>();
    ComponentRegistry::Register<UI::Windows::Settings::SettingsWindow>();
    // The level-completed window's own item class, distinct from the editor's
    // VehicleEditorUIBlockItem.
    ComponentRegistry::Register<UI::Windows::LevelCompleted::BlockItem>();
    ComponentRegistry::Register<UI::Windows::LevelCompleted::LevelCompletedWindow>();
    // The tutorial classes are split by the screen they go with: this one is listed with the level
    // screens, the hand and the add-block window with the editor screens.
    ComponentRegistry::Register<UI::Windows::Tutorial::FirstLevelDeliverCargoTutorialWindow>();

    // Editor screens: the editor window, level choice, shop and cheats.
    ComponentRegistry::Register<UI::Windows::VehicleEditor::VehicleEditorWindow>();
    // The button and the window that follows are separate components in the same namespace, so
    // each has its own line.
    ComponentRegistry::Register<UI::Windows::SelectLevel::LevelButton>();
    ComponentRegistry::Register<UI::Windows::SelectLevel::SelectLevelWindow>();
    ComponentRegistry::Register<UI::Windows::MoreLevels::MoreLevelsWindow>();
    ComponentRegistry::Register<UI::Windows::Shop::WatchAdsPanel>();
    ComponentRegistry::Register<UI::Windows::Shop::ShopWindow>();
    ComponentRegistry::Register<UI::Windows::Cheats::CheatsWindow>();
    ComponentRegistry::Register<UI::Windows::Tutorial::TutorialHand>();
    ComponentRegistry::Register<UI::Windows::Tutorial::VehicleEditorAddBlockTutorialWindow>();

    // Start-up and scene flow; the start-up scene names the balance and icon assets.
    RegisterGameConfigAssets();
    // Bootstrap and GameController sit directly in the Haulstead namespace and so need no further
    // qualification.
    ComponentRegistry::Register<Bootstrap>();
    // GameController describes no fields, yet it still needs an entry to be named as a component.
    ComponentRegistry::Register<GameController>();
}

}  // namespace Tavelic::Haulstead
