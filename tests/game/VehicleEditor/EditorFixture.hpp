#pragma once
// The editor controller over the game's real part templates, with a real
// player-data folder, the balance asset, a main camera and scripted pointer
// input. No window manager is bound, so no window opens: the tests take
// parts by raising the panel items' class-level events themselves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/JSONUtility.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/Core/VehicleEditor/Remover.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"
#include "tests/game/Vehicles/RealVehicle.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor {

/// Reaches the controller's private steps and state.
struct VehicleEditorControllerProbe {
    static void TryToSnapNewBlock(VehicleEditorController& c) { c.TryToSnapNewBlock(); }
    static void TryToSnapNewWheel(VehicleEditorController& c) { c.TryToSnapNewWheel(); }
    static bool justSnapped(const VehicleEditorController& c) { return c._justSnapped; }
};

namespace Testing {

namespace RV = ::Tavelic::Haulstead::Vehicles::Testing;
using Vehicles::BlockBase;
using Vehicles::BlockConnectionPoint;
using Vehicles::VehicleController;
using Vehicles::WheelBase;
namespace EditorUI = UI::Windows::VehicleEditor;

/// The controller's template fields as the editor scene sets them.
inline constexpr const char* CONTROLLER_FIELDS = R"({
  "_vehicleTemplate": {"template": "Templates/Vehicle/Vehicle"},
  "_hubTemplate": {"template": "Templates/Vehicle/Hub"},
  "_clawTemplate": {"template": "Templates/Vehicle/Claw"},
  "_connectorTemplate": {"template": "Templates/Vehicle/Connector"},
  "_bendConnector30Template": {"template": "Templates/Vehicle/Connector30"},
  "_tConnectorTemplate": {"template": "Templates/Vehicle/TConnector"},
  "_bend30Template": {"template": "Templates/Vehicle/Bend30"},
  "_bend90Template": {"template": "Templates/Vehicle/Bend90"},
  "_spacerTemplate": {"template": "Templates/Vehicle/Spacer"},
  "_jawTemplate": {"template": "Templates/Vehicle/Jaw"},
  "_servoTemplate": {"template": "Templates/Vehicle/Servo"},
  "_hydraulicCylinderTemplate": {"template": "Templates/Vehicle/HydraulicCylinder"},
  "_smallWheelTemplate": {"template": "Templates/Vehicle/SmallWheel"},
  "_bigWheelTemplate": {"template": "Templates/Vehicle/BigWheel"},
  "_removerTemplate": {"template": "Templates/Editor/Remover"}
})";

inline constexpr float FRAME = 1.0f / 60.0f;
inline constexpr const char* VEHICLE_KEY = "garage_current_vehicle";

class EditorTest : public ::testing::Test {
protected:
    EditorTest() {
        RV::UseGameTemplates();
        RegisterGameConfigAssets();
        engine::Input::mutableState().Clear();
        balanceRef = engine::ConfigRef<GameBalance::GameBalanceProvider>::Load("Config/GameBalanceProvider");
        BindBalance(balanceRef.Get());
        storage = folder.Load();
        GameContext::Bind<GameData::GameDataStorage>(storage.get());

        engine::SceneObject& cameraObject = runtime.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        camera->SetMain(true);
    }
    ~EditorTest() override {
        engine::Input::mutableState().Clear();
        GameContext::UnbindAll();
        RV::StopUsingGameTemplates();
    }

    void BindBalance(GameBalance::GameBalanceProvider* balance) {
        activeBalance = balance;
        GameContext::Bind<GameBalance::GameBalanceProvider>(activeBalance);
    }

    /// Stores the vehicle and soft currency, makes the controller and runs
    /// its first frame.
    VehicleEditorController* Start(const std::string& vehicle = RV::STARTER, int softCurrency = 1000) {
        storage->SetCurrentVehicle(vehicle);
        const int delta = softCurrency - storage->softCurrency();
        if (delta > 0) storage->AddSoftCurrency(delta);
        if (delta < 0) storage->SubtractSoftCurrency(-delta);
        storage->Save();
        engine::SceneObject& o = runtime.CreateObject("VehicleEditorController");
        controller = o.AddComponent<VehicleEditorController>();
        engine::JSONUtility::FromJSONOverwrite(CONTROLLER_FIELDS, *controller);
        Frame();
        return controller;
    }

    VehicleController& vehicle() const { return *controller->currentVehicle(); }

    void Frame() { runtime.Frame(FRAME); }

    /// The screen position whose drag point (200 px above it) is the world point.
    engine::Vector2 PointerFor(engine::Vector2 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y - VehicleEditorController::DRAG_Y_OFFSET};
    }

    /// One frame with the pointer moved so that the drag point is at world.
    void DragTo(engine::Vector2 world) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseMove(PointerFor(world));
        Frame();
    }
    void Press(engine::Vector2 world) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseMove(PointerFor(world));
        input.MouseButtonDown(0);
    }
    /// One frame in which the button goes up, without moving.
    void Release() {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseButtonUp(0);
        Frame();
    }
    void HoldFrame() {
        engine::Input::mutableState().BeginFrame();
        Frame();
    }
    void KeyDownFrame(engine::KeyCode key) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.KeyDown(key);
        Frame();
        input.BeginFrame();
        input.KeyUp(key);
    }

    EditorUI::VehicleEditorUIBlockItem* BlockItem(Static::BlockType type) {
        engine::SceneObject& o = runtime.CreateObject("BlockItem");
        auto* item = o.AddComponent<EditorUI::VehicleEditorUIBlockItem>();
        item->Initialize(type);
        return item;
    }
    EditorUI::VehicleEditorUIWheelItem* WheelItem(Static::WheelType type) {
        engine::SceneObject& o = runtime.CreateObject("WheelItem");
        auto* item = o.AddComponent<EditorUI::VehicleEditorUIWheelItem>();
        item->Initialize(type);
        return item;
    }
    EditorUI::VehicleEditorUIRemover* RemoverItem() {
        engine::SceneObject& o = runtime.CreateObject("RemoverItem");
        return o.AddComponent<EditorUI::VehicleEditorUIRemover>();
    }

    /// Presses at the drag point and takes the block there, as an item's
    /// vertical drag does; one frame runs.
    BlockBase* TakeBlock(Static::BlockType type, engine::Vector2 at) {
        Press(at);
        Frame();
        EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(BlockItem(type));
        return controller->newBlock();
    }
    WheelBase* TakeWheel(Static::WheelType type, engine::Vector2 at) {
        Press(at);
        Frame();
        EditorUI::VehicleEditorUIWheelItem::dragStarted.Raise(WheelItem(type));
        return controller->newWheel();
    }
    Remover* TakeRemover(engine::Vector2 at) {
        Press(at);
        Frame();
        EditorUI::VehicleEditorUIRemover::dragStarted.Raise(RemoverItem());
        return controller->remover();
    }

    /// The stored vehicle as it is on disk, read back and assembled again.
    std::string StoredVehicle() const { return folder.Read(VEHICLE_KEY); }

    int cost(Static::BlockType t) const { return activeBalance->GetBlockCost(t); }
    int cost(Static::WheelType t) const { return activeBalance->GetWheelCost(t); }

    GameData::Testing::PlayerDataFolder folder;
    engine::ConfigRef<GameBalance::GameBalanceProvider> balanceRef;
    GameBalance::GameBalanceProvider* activeBalance = nullptr;
    std::unique_ptr<GameData::GameDataStorage> storage;
    engine::Camera* camera = nullptr;
    VehicleEditorController* controller = nullptr;
    // Last: the scene goes first, while the services its parts listen to still exist.
    engine::Runtime runtime;
};

}  // namespace Testing
}  // namespace Tavelic::Haulstead::Core::VehicleEditor
