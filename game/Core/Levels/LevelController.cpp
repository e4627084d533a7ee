/*
 * Sets a level up and then runs it from per-frame input and events. Initialize is a coroutine that
 * gathers services and cargos, spawns and lifts the vehicle, opens the windows and, after waiting
 * for the end of the frame, turns simulation and driving on. OnUpdate handles taps and zoom, the
 * window's events are passed on to the current vehicle, and cargo events feed the win test. Scene
 * objects are held through handles and looked up again at each use, so a destroyed vehicle, camera
 * or cargo reads as null.
 */
#include "game/Core/Levels/LevelController.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "game/Core/Common/CameraController.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/SkyResizer.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Levels/VehicleSpawnPoint.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/DynamicBlockBase.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Level/LevelWindow.hpp"
#include "game/UI/Windows/LevelCompleted/LevelCompletedWindow.hpp"
#include "game/UI/Windows/Tutorial/FirstLevelDeliverCargoTutorialWindow.hpp"

namespace Tavelic::Haulstead::Core::Levels {

using Vehicles::VehicleController;
using VehicleTree::VehicleTreeData;

void LevelController::DescribeFields(engine::FieldTable<LevelController>& fields) {
    fields.Add("_vehicleTemplate", &LevelController::_vehicleTemplate)
        .Add("_followCamera", &LevelController::_followCamera)
        .Add("_camera", &LevelController::_camera)
        .Add("_cameraController", &LevelController::_cameraController)
        .Add("_skyResizer", &LevelController::_skyResizer);
}

void LevelController::SetVehicleTemplate(engine::TemplateRef<Vehicles::VehicleController> vehicleTemplate) {
    _vehicleTemplate = std::move(vehicleTemplate);
}
void LevelController::SetCamera(engine::Camera* camera) { _camera = camera; }
void LevelController::SetFollowCamera(engine::FollowCamera* followCamera) { _followCamera = followCamera; }
void LevelController::SetCameraController(Common::CameraController* cameraController) {
    _cameraController = cameraController;
}
// A resizer set here before Initialize is kept, because Initialize searches the scene only when
// the handle is empty.
void LevelController::SetSkyResizer(SkyResizer* skyResizer) { _skyResizer = skyResizer; }
SkyResizer* LevelController::skyResizer() const { return _skyResizer.Get(); }

engine::Routine LevelController::Initialize(int levelNumber) {
    _levelNumber = levelNumber;
    // Each of these three pointers is tested for null before it is used further down, so the level
    // can start without any of them.
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _uiModule = GameContext::Get<::Tavelic::UI::IUIModule>();
    _audioModule = GameContext::Get<::Tavelic::Audio::IAudioModule>();

    if (Common::CameraController* cameraController = _cameraController.Get()) cameraController->Initialize(true);

    CollectCargos();
    _unloadZone = engine::FindFirstObjectByType<UnloadZone>();
    // The sky belongs to the level's theme, so it lives in the level scene.
    if (!_skyResizer) _skyResizer = engine::FindFirstObjectByType<SkyResizer>();

    // The order matters: lifting needs the spawned blocks, and the windows are handed this
    // controller, through which they can read the vehicle, cargos and unload zone.
    SpawnVehicle();
    LiftVehicle();
    OpenWindows();

    // The vehicle is simulated and driven from the next frame on, so the
    // first frame's keys and physics never see it half-placed.
    co_await engine::WaitForEndOfFrame();

    // The vehicle is looked up again after the wait, since it may have failed to spawn or been
    // destroyed meanwhile. The level counts as started either way.
    if (VehicleController* vehicle = currentVehicle()) {
        vehicle->SetSimulationEnabled(true);
        vehicle->SetCanManipulate(true);
    }
    _isStarted = true;
}

void LevelController::CollectCargos() {
    // Old subscriptions go first, so collecting again cannot leave a cargo calling the win test
    // twice.
    UnsubscribeCargos();
    _cargos.clear();
    engine::Handle<LevelController> self(this);
    // Inactive cargos are included on purpose to the win test's effect: one that is still switched
    // off and outside the zone holds back completion.
    for (Cargo* cargo : engine::FindObjectsByType<Cargo>(true)) {
        _cargos.emplace_back(cargo);
        engine::EventToken token = cargo->unloadZoneEnter().Subscribe([self](Cargo* entered) {
            if (LevelController* controller = self.Get()) controller->OnCargoUnloadZoneEnter(entered);
        });
        _cargoSubscriptions.push_back({cargo, token});
    }
}

std::string LevelController::StoredVehicleText() const {
    // No storage and no stored vehicle both give an empty text, which SpawnVehicle passes to
    // Deserialize like any other.
    if (!_gameDataStorage) return {};
    const std::optional<std::string>& text = _gameDataStorage->currentVehicle();
    return text ? *text : std::string();
}

VehicleController* LevelController::BuildVehicle(const VehicleTreeData* data, engine::Vector3 position,
                                                 engine::Quaternion rotation) {
    VehicleController* vehicle = engine::Instantiate(_vehicleTemplate, position, rotation);
    if (!vehicle) return nullptr;
    // Each build attempt points the follow camera at its own vehicle, so a fallback vehicle takes
    // the camera over from one whose assembly failed.
    if (engine::FollowCamera* follow = _followCamera.Get()) follow->SetFollow(vehicle->cameraTargetPoint());
    // A failed assembly throws and leaves the vehicle deactivated and on its
    // way out (VehicleController::Initialize).
    vehicle->Initialize(data);
    return vehicle;
}

void LevelController::SpawnVehicle() {
    // Cleared first, so that every early return below leaves no current vehicle and later users
    // skip their work.
    _currentVehicle = nullptr;
    if (!_vehicleTemplate) {
        engine::Log::Error("LevelController.SpawnVehicle: no vehicle template");
        return;
    }
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    if (VehicleSpawnPoint* spawnPoint = engine::FindFirstObjectByType<VehicleSpawnPoint>()) {
        position = spawnPoint->transform().position();
        rotation = spawnPoint->transform().rotation();
    } else {
        engine::Log::Error(
            "LevelController.SpawnVehicle: the level has no active VehicleSpawnPoint; spawning at the origin");
    }

    // The stored vehicle first; when it cannot be read or assembled, the
    // balance's start vehicle, and failing that the Base block alone, so
    // the level can always be played.
    VehicleController* vehicle = nullptr;
    // Reading the text and assembling the blocks share one try, so a failure in either leads to
    // the same fallback. The data is local to the attempt, and a half-read tree never reaches the
    // next one.
    try {
        VehicleTreeData data;
        data.Deserialize(StoredVehicleText());
        vehicle = BuildVehicle(&data, position, rotation);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("LevelController.SpawnVehicle: the stored vehicle cannot be built (") +
                           e.what() + "); using the start vehicle");
        vehicle = nullptr;
    }
    if (!vehicle) {
        try {
            const auto* balance = GameContext::Get<GameBalance::GameBalanceProvider>();
            VehicleTreeData data;
            // Without a balance provider the attempt still runs, with a tree that nothing was read
            // into. Only if that gives no vehicle is the last fallback tried.
            if (balance) data.Deserialize(balance->startVehicleData());
            vehicle = BuildVehicle(&data, position, rotation);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("LevelController.SpawnVehicle: the start vehicle cannot be built (") +
                               e.what() + "); using the Base block alone");
            vehicle = nullptr;
        }
    }
    if (!vehicle) {
        try {
            // Null data, unlike an empty tree object, asks for the Base block alone. If this
            // throws as well, the level goes on without a vehicle.
            vehicle = BuildVehicle(nullptr, position, rotation);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("LevelController.SpawnVehicle: ") + e.what());
            return;
        }
    }
    if (!vehicle) return;

    _currentVehicle = vehicle;
    vehicle->CreateJoints();
    vehicle->SetRigidbodyType(engine::RigidbodyType::Dynamic);
    // Simulation stays off while LiftVehicle repositions the vehicle; Initialize turns it on after
    // the end of the frame.
    vehicle->SetSimulationEnabled(false);
}

// Finds the lowest bottom edge among the block colliders and raises the whole vehicle by its
// distance from the vehicle's origin. With the origin at y = 2 and the lowest edge at 1.25, the
// lift is 0.75: the origin moves to 2.75 and the edge to 2, the spawn height.
void LevelController::LiftVehicle() {
    VehicleController* vehicle = currentVehicle();
    if (!vehicle) return;
    float lowest = std::numeric_limits<float>::max();
    for (const auto& block : vehicle->blocks()) {
        // Destroyed blocks and blocks without a collider have no edge to measure and are passed
        // over.
        if (!block) continue;
        const engine::Collider* collider = block->collider();
        if (!collider) continue;
        const engine::Bounds bounds = collider->bounds();
        lowest = std::min(lowest, bounds.center.y - bounds.extents.y);
    }
    // Nothing to measure: leave the vehicle where it was spawned.
    if (lowest == std::numeric_limits<float>::max()) return;

    engine::Transform& t = vehicle->transform();
    engine::Vector3 position = t.position();
    position.y += std::fabs(position.y - lowest);
    t.SetPosition(position);
    // The move was made on the transform, so the physics is brought up to date before anything
    // queries or simulates the colliders.
    engine::Physics::SyncTransforms();
}

void LevelController::OpenWindows() {
    if (!_uiModule) {
        engine::Log::Error("LevelController.OpenWindows: no IUIModule");
        return;
    }
    engine::Handle<LevelController> self(this);
    // The callback captures a handle and tests both sides, so it does nothing if the window is
    // null or the controller has gone by the time it runs.
    _uiModule->Open<UI::Windows::Level::LevelWindow>(0, [self](UI::Windows::Level::LevelWindow* window) {
        LevelController* controller = self.Get();
        if (!window || !controller) return;
        window->Initialize(controller);
        // These subscriptions are not removed in OnDestroyed; they rely on the handle, which
        // yields null once the controller is destroyed.
        window->selectDynamicBlock().Subscribe([self] {
            if (LevelController* c = self.Get()) c->OnSelectDynamicBlock();
        });
        window->moveChanged().Subscribe([self](float direction) {
            if (LevelController* c = self.Get()) c->OnMoveChanged(direction);
        });
        window->applyChanged().Subscribe([self](float direction) {
            if (LevelController* c = self.Get()) c->OnApplyChanged(direction);
        });
    });

    // Without storage the tutorial state is unknown, and the hint is not shown.
    if (_gameDataStorage &&
        !_gameDataStorage->IsTutorialStepCompleted(Constants::TutorialSteps::FIRST_LEVEL_DELIVER_CARGO)) {
        _uiModule->Open<UI::Windows::Tutorial::FirstLevelDeliverCargoTutorialWindow>(
            0, [self](UI::Windows::Tutorial::FirstLevelDeliverCargoTutorialWindow* window) {
                if (LevelController* controller = self.Get(); window && controller) window->Initialize(controller);
            });
    }
}

void LevelController::OnSelectDynamicBlock() {
    if (VehicleController* vehicle = currentVehicle()) vehicle->SelectNextDynamicBlock(true);
}

void LevelController::OnMoveChanged(float direction) {
    if (VehicleController* vehicle = currentVehicle()) vehicle->Move(direction);
}

void LevelController::OnApplyChanged(float direction) {
    if (VehicleController* vehicle = currentVehicle()) vehicle->Apply(direction);
}

void LevelController::OnCargoUnloadZoneEnter(Cargo* /*cargo*/) {
    if (_isCompleted) return;
    // One missing cargo is enough to stop here: with three cargos, the third entry does not
    // complete the level if the first has left again. A destroyed cargo counts as undelivered, so
    // the level can then no longer be completed.
    for (const auto& cargo : _cargos)
        if (!cargo || !cargo->isInUnloadZone()) return;
    // Set before the window is requested, so completion holds even without a UI module, and cargos
    // that leave and return cannot open a second window.
    _isCompleted = true;
    UnsubscribeCargos();
    if (!_uiModule) {
        engine::Log::Error("LevelController.OnCargoUnloadZoneEnter: no IUIModule");
        return;
    }
    engine::Handle<LevelController> self(this);
    _uiModule->Open<UI::Windows::LevelCompleted::LevelCompletedWindow>(
        0, [self](UI::Windows::LevelCompleted::LevelCompletedWindow* window) {
            if (LevelController* controller = self.Get(); window && controller) window->Initialize(controller);
        });
}

void LevelController::OnUpdate() {
    // Frame 0 stands for "not announced yet", so the call repeats each frame until loading is over
    // and AnnouncePlayable stores the frame number.
    if (_isStarted && _playableFrame == 0) AnnouncePlayable();
    HandleTap();

    // The sky follows the zoom: it is resized before the camera zooms in
    // the same frame.
    if (engine::Input::touchCount() == 2 || engine::Input::GetAxis("Mouse ScrollWheel") != 0.0f)
        if (SkyResizer* sky = _skyResizer.Get()) sky->Resize();

    if (Common::CameraController* cameraController = _cameraController.Get()) cameraController->HandleZoomAndDrag();
}

void LevelController::AnnouncePlayable() {
    // The start-up time goal is measured to this line. Game time, not the
    // wall clock, so headless runs log the same line every time.
    if (auto* game = GameContext::Get<GameController>(); game && game->isLoading()) return;
    _playableFrame = engine::Time::frameCount();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", engine::Time::unscaledTimeAsDouble());
    engine::Log::Debug("LevelController: level " + std::to_string(_levelNumber) + " playable at frame " +
                       std::to_string(_playableFrame) + ", " + seconds + " s since start");
}

void LevelController::HandleTap() {
    // True only in the frame of the press, so holding the button does not select again and again.
    if (!engine::Input::GetMouseButtonDown(0)) return;
    VehicleController* vehicle = currentVehicle();
    const engine::Camera* camera = _camera.Get();
    if (!vehicle || !camera) return;
    // No over-UI test: an actuator under a button is picked as well, so a
    // part hidden behind the controls can still be chosen.

    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // The level camera looks along z, so this is a point query.
    const auto hits = engine::Physics::RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    // Colliders without a DynamicBlockBase are skipped rather than ending the search, so a plain
    // part at the same point does not block the tap. The first actuator in the list wins, and a
    // tap that finds none keeps the selection and makes no sound.
    for (const engine::RaycastHit& hit : hits) {
        engine::Collider* collider = hit.collider.Get();
        if (!collider) continue;
        auto* block = collider->sceneObject().GetComponent<Vehicles::DynamicBlockBase>();
        if (!block) continue;
        if (_audioModule) _audioModule->PlaySound(std::string(Constants::Sounds::CLICK));
        vehicle->SelectDynamicBlock(block);
        return;
    }
}

// Called before collecting, on completion and on destruction. Clearing the list makes a repeated
// call harmless, and cargos already destroyed are skipped.
void LevelController::UnsubscribeCargos() {
    for (const CargoSubscription& s : _cargoSubscriptions)
        if (Cargo* cargo = s.cargo.Get()) cargo->unloadZoneEnter().Unsubscribe(s.token);
    _cargoSubscriptions.clear();
}

void LevelController::OnDestroyed() { UnsubscribeCargos(); }

}  // namespace Tavelic::Haulstead::Core::Levels
