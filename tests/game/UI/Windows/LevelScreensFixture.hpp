/*
 * Sets up and tears down the surroundings that the level window tests share. The constructor
 * points the asset system at the game's assets, registers components and configs, then fills
 * GameContext with storage, balance, icons, recorders and the window module. StartLevel puts a
 * vehicle into storage and starts a level controller, and the input helpers then drive the windows
 * one runtime frame at a time. Bindings, input, time scale and asset root are global state, so the
 * destructor puts them back for the next test.
 */
#pragma once
// The level's screens as the game runs them: the real window registry and
// templates, a real player-data folder, the game controller, and a level
// controller started in code (a vehicle, optional cargos and unload zone,
// no ground). Audio and analytics are recorded instead of played or sent.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Levels/VehicleSpawnPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameComponents.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"
#include "tests/game/UI/TableLocalization.hpp"

namespace Tavelic::Haulstead::UI::Windows::Testing {

/// Every analytics event as "name:level" (or "name:id").
class RecordingAnalytics final : public Analytics::IAnalyticsProvider {
public:
    // Events stay in call order, so a test can compare the whole vector. Tests that care only
    // about later events clear it after starting the level.
    std::vector<std::string> events;
    void SendLevelStart(int n) override { events.push_back("level_start:" + std::to_string(n)); }
    void SendLevelRestart(int n) override { events.push_back("level_restart:" + std::to_string(n)); }
    void SendLevelExit(int n) override { events.push_back("level_exit:" + std::to_string(n)); }
    void SendLevelComplete(int n) override { events.push_back("level_complete:" + std::to_string(n)); }
    void SendBuyBlock(const std::string& id) override { events.push_back("buy_block:" + id); }
    void SendBuyWheel(const std::string& id) override { events.push_back("buy_wheel:" + id); }
};

/// Records the volumes set as well as the sounds played.
class VolumeRecordingAudio final : public ::Tavelic::UI::Testing::FakeAudioModule {
public:
    // The overrides only append and pass nothing on, so an empty vector means that the volume was
    // not set at all, and a single 0 means one switch to silence.
    std::vector<float> musicVolumes;
    std::vector<float> soundsVolumes;
    void SetMusicVolume(float value) override { musicVolumes.push_back(value); }
    void SetSoundsVolume(float value) override { soundsVolumes.push_back(value); }
};

using ::Tavelic::Haulstead::Testing::TableLocalization;

/// A vehicle with one servo (so the actuator buttons show) and one without.
inline constexpr const char* SERVO_VEHICLE = "blocks=0_1,1_11;block_joints=0_0_1_0;";
// Differs from SERVO_VEHICLE only in the second block entry, 1_2 instead of 1_11; the joint is the
// same.
inline constexpr const char* PLAIN_VEHICLE = "blocks=0_1,1_2;block_joints=0_0_1_0;";

class LevelScreensTest : public ::testing::Test {
public:  // the table-driven cases call the helpers from outside
    // The order matters: the asset root has to be set before the first LoadConfig, and the
    // component and config types have to be registered before assets that name them are loaded.
    LevelScreensTest() {
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        RegisterFrameworkComponents();
        RegisterGameComponents();
        RegisterGameConfigAssets();
        ::Tavelic::UI::Testing::RegisterUIComponentsForTests();
        // Input and time scale are global, so they are reset here as well as in the destructor. A
        // scale of 0 left by a pause window would otherwise freeze the next test.
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        runtime.AddSystem(std::make_unique<engine::TweenSystem>());

        storage = folder.Load();
        // GameContext receives a plain pointer; the fixture keeps ownership through the
        // unique_ptr.
        GameContext::Bind<GameData::GameDataStorage>(storage.get());
        balance = engine::Assets::LoadConfig<GameBalance::GameBalanceProvider>("Config/GameBalanceProvider");
        GameContext::Bind<GameBalance::GameBalanceProvider>(balance);
        icons = engine::Assets::LoadConfig<GameAssets::GameAssetsProvider>("Config/GameAssetsProvider");
        GameContext::Bind<GameAssets::GameAssetsProvider>(icons);
        GameContext::Bind<Analytics::IAnalyticsProvider>(&analytics);
        GameContext::Bind<Audio::IAudioModule>(&audio);
        localization.table["level_window_level_label"] = "Level {0}";
        GameContext::Bind<Localization::ILocalizationModule>(&localization);

        registry =
            engine::Assets::LoadConfig<::Tavelic::UI::Providers::LazyWindowsProvider>("Config/LazyWindowsProvider");
        // The window module is bound before Initialize gives it the registry, and both happen
        // before the game controller is created.
        ui = Helpers::SceneObjectHelper::CreateDontDestroy<::Tavelic::UI::UIModule>();
        GameContext::Bind<::Tavelic::UI::IUIModule>(ui);
        ui->Initialize(*registry);
        gameController = Helpers::SceneObjectHelper::CreateDontDestroy<GameController>();
        GameContext::Bind<GameController>(gameController);

        engine::SceneObject& cameraObject = engine::CreateSceneObject("Main Camera");
        camera = cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5.0f);
    }
    // Unbinding comes first, in the body, because the members are destroyed only after it ends.
    // GameContext therefore holds no pointer to storage, audio or analytics by the time they go.
    ~LevelScreensTest() override {
        GameContext::UnbindAll();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Assets::Clear();
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }

    /// A cargo at a world position, with no sensors (it is put in the zone
    /// by hand where a test needs it).
    Core::Levels::Cargo* AddCargo(engine::Vector3 position, const std::string& name = "Cargo") {
        // Add cargos before StartLevel when a test needs them in the controller's cargos(). The
        // position is set before the component is added, so the cargo starts in its place.
        engine::SceneObject& o = engine::CreateSceneObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<Core::Levels::Cargo>();
    }
    Core::Levels::UnloadZone* AddUnloadZone(engine::Vector3 position) {
        engine::SceneObject& o = engine::CreateSceneObject("UnloadZone");
        o.transform().SetPosition(position);
        return o.AddComponent<Core::Levels::UnloadZone>();
    }

    /// Starts a level controller for the level number with the vehicle text
    /// and runs its first step (which opens the level window and, while the
    /// tutorial step is open, the first-level hint).
    Core::Levels::LevelController* StartLevel(int levelNumber, std::optional<std::string> vehicle = PLAIN_VEHICLE) {
        // The vehicle text is not handed to the controller, only stored, so this must come before
        // Initialize. Passing std::nullopt stores no vehicle.
        storage->SetCurrentVehicle(std::move(vehicle));
        engine::CreateSceneObject("SpawnPoint").AddComponent<Core::Levels::VehicleSpawnPoint>();
        engine::SceneObject& o = engine::CreateSceneObject("LevelController");
        auto* controller = o.AddComponent<Core::Levels::LevelController>();
        // The template and the camera have to be in place before the routine starts, because its
        // first step runs within StartRoutine.
        controller->SetVehicleTemplate(
            engine::TemplateRef<Core::Vehicles::VehicleController>::Load("Templates/Vehicle/Vehicle"));
        controller->SetCamera(camera);
        controller->StartRoutine(controller->Initialize(levelNumber));
        return controller;
    }

    // Does not begin a new input frame. The helpers below call BeginFrame, add their events and
    // only then come here, so that this frame sees them.
    void Frame(float dt = 1.0f / 60.0f) { runtime.Frame(dt); }

    /// The screen point at the centre of a UI rectangle.
    static engine::Vector2 CentreOf(const engine::RectTransform& rect) {
        // Corners 0 and 2 lie on a diagonal, so their average is the centre: (100, 40) and (300,
        // 100) give (200, 70). The result is used directly as a pointer position.
        const std::array<engine::Vector3, 4> c = rect.GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // The component must sit on an object with a RectTransform; the reference cast throws
    // std::bad_cast otherwise.
    static engine::Vector2 CentreOf(const engine::Component& component) {
        return CentreOf(dynamic_cast<const engine::RectTransform&>(component.transform()));
    }

    // Pointer input through the event system, one frame per step.
    void MouseDown(engine::Vector2 at) {
        // BeginFrame has to come before the new events, so that they belong to this frame and not
        // to the last one. The button stays down until MouseUp.
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseMove(at);
        input.MouseButtonDown(0);
        Frame();
    }
    // Without a position the release happens where the pointer already is; with one, the move and
    // the release fall in the same frame.
    void MouseUp(std::optional<engine::Vector2> at = std::nullopt) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        if (at) input.MouseMove(*at);
        input.MouseButtonUp(0);
        Frame();
    }
    // Takes two frames, since press and release each need their own for the event system to see
    // both.
    void Click(engine::Vector2 at) {
        MouseDown(at);
        MouseUp();
    }
    // The touch stays down until TouchEnd is called with the same id or the input is reset.
    void TouchBegin(int id, engine::Vector2 at) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.TouchBegin(id, at);
        Frame();
    }
    void TouchEnd(int id) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.TouchEnd(id);
        Frame();
    }
    // Runs a frame with no new events, mostly to let windows finish opening or closing. A held
    // button or touch is not released by it.
    void IdleFrame() {
        engine::Input::mutableState().BeginFrame();
        Frame();
    }

    engine::Runtime runtime;
    GameData::Testing::PlayerDataFolder folder;
    std::unique_ptr<GameData::GameDataStorage> storage;
    // The raw pointers here are borrowed: the fixture never deletes them, and of the services only
    // storage is owned through a smart pointer.
    GameBalance::GameBalanceProvider* balance = nullptr;
    GameAssets::GameAssetsProvider* icons = nullptr;
    RecordingAnalytics analytics;
    VolumeRecordingAudio audio;
    TableLocalization localization;
    ::Tavelic::UI::Providers::LazyWindowsProvider* registry = nullptr;
    ::Tavelic::UI::UIModule* ui = nullptr;
    GameController* gameController = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Testing
