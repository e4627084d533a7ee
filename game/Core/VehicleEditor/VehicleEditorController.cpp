/*
 * Runs the vehicle editor: it builds the current vehicle, lets the player drag a block, a wheel or
 * the remover from the window, and saves the result. The window's drag events put one item in the
 * hand; OnUpdate then drags it while the button is held and places, discards or deletes on
 * release. A snap is tried in one frame and confirmed at the start of the next, with _justSnapped
 * and the saved start pose carrying it across. Placing costs soft currency and removing refunds
 * it, and both end in a save at the end of the frame.
 */
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "game/Core/Common/CameraController.hpp"
#include "game/Core/VehicleEditor/Remover.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"
#include "game/Core/VehicleTree/VehicleTreeNode.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Tutorial/VehicleEditorAddBlockTutorialWindow.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor {

using Static::BlockType;
using Static::WheelType;
using Vehicles::BlockBase;
using Vehicles::BlockConnectionPoint;
using Vehicles::VehicleController;
using Vehicles::WheelBase;
using Vehicles::WheelConnectionPoint;
using VehicleTree::VehicleTreeData;
using VehicleTree::VehicleTreeHelper;
using VehicleTree::VehicleTreeNode;
namespace EditorUI = UI::Windows::VehicleEditor;

namespace {
constexpr float POINTER_STILL_SQR_DISTANCE = 9.9999994e-11f;  // 0.00001 squared
constexpr float REMOVER_Z = -0.1f;
const std::string CLICK_SOUND(Constants::Sounds::CLICK);

float Distance3(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

/// The turn (degrees, counter-clockwise positive) that takes a onto b.
float TurnAngle(engine::Vector2 a, engine::Vector2 b) {
    // The lengths are multiplied in double so that short vectors keep their precision. A vector of
    // no length has no direction, and the turn is then 0.
    const double n = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
    if (n < 1e-15) return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN.
    const double cosine = std::clamp((static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / n, -1.0, 1.0);
    const float angle = static_cast<float>(std::acos(cosine)) * 57.29578f;
    // acos gives only the size of the turn; the sign comes from the cross product. From (1, 0) to
    // (0, 1) the product is 1 and the turn +90; from (1, 0) to (0, -1) it is -1 and the turn -90.
    return a.x * b.y - a.y * b.x < 0 ? -angle : angle;
}
}  // namespace

// Binds the templates and the camera controller by name. Renaming a string here breaks its link to
// stored field data, even if the member keeps its name.
void VehicleEditorController::DescribeFields(engine::FieldTable<VehicleEditorController>& fields) {
    using C = VehicleEditorController;
    fields.Add("_cameraController", &C::_cameraController)
        .Add("_vehicleTemplate", &C::_vehicleTemplate)
        .Add("_hubTemplate", &C::_hubTemplate)
        .Add("_clawTemplate", &C::_clawTemplate)
        .Add("_connectorTemplate", &C::_connectorTemplate)
        .Add("_bendConnector30Template", &C::_bendConnector30Template)
        .Add("_tConnectorTemplate", &C::_tConnectorTemplate)
        .Add("_bend30Template", &C::_bend30Template)
        .Add("_bend90Template", &C::_bend90Template)
        .Add("_spacerTemplate", &C::_spacerTemplate)
        .Add("_jawTemplate", &C::_jawTemplate)
        .Add("_servoTemplate", &C::_servoTemplate)
        .Add("_hydraulicCylinderTemplate", &C::_hydraulicCylinderTemplate)
        .Add("_smallWheelTemplate", &C::_smallWheelTemplate)
        .Add("_bigWheelTemplate", &C::_bigWheelTemplate)
        .Add("_removerTemplate", &C::_removerTemplate);
}

VehicleController* VehicleEditorController::currentVehicle() const { return _currentVehicle.Get(); }
BlockBase* VehicleEditorController::newBlock() const { return _newBlock.Get(); }
WheelBase* VehicleEditorController::newWheel() const { return _newWheel.Get(); }
Remover* VehicleEditorController::remover() const { return _remover.Get(); }
BlockBase* VehicleEditorController::removerSelectedBlock() const { return _removerSelectedBlock.Get(); }
WheelBase* VehicleEditorController::removerSelectedWheel() const { return _removerSelectedWheel.Get(); }

// Counts from the vehicle's own list on each call, so there is no counter to keep in step. The
// block in hand is not looked at, and without a vehicle the count is 0.
std::int32_t VehicleEditorController::GetUsedBlocksCount(BlockType blockType) const {
    const VehicleController* vehicle = _currentVehicle.Get();
    if (!vehicle) return 0;
    return static_cast<std::int32_t>(std::count_if(vehicle->blocks().begin(), vehicle->blocks().end(),
                                                   [&](const auto& b) { return b && b->blockType() == blockType; }));
}

std::int32_t VehicleEditorController::GetUsedWheelsCount(WheelType wheelType) const {
    const VehicleController* vehicle = _currentVehicle.Get();
    if (!vehicle) return 0;
    return static_cast<std::int32_t>(std::count_if(vehicle->wheels().begin(), vehicle->wheels().end(),
                                                   [&](const auto& w) { return w && w->wheelType() == wheelType; }));
}

// ---- Start ----------------------------------------------------------------

void VehicleEditorController::OnStart() {
    // Later code checks these services before use and goes on without them: with no balance
    // provider prices count as 0, with no data storage parts are placed without payment, and with
    // no audio module the clicks are silent.
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _audioModule = GameContext::Get<Audio::IAudioModule>();
    _camera = engine::Camera::main();

    if (Common::CameraController* cameraController = _cameraController.Get()) cameraController->Initialize(false);

    // Comes before the camera is placed and the window is opened, since the camera is centred on
    // the vehicle and the window is given this controller.
    BuildVehicle();

    VehicleController* vehicle = _currentVehicle.Get();
    engine::Camera* camera = _camera.Get();
    if (vehicle && camera && vehicle->cameraTargetPoint()) {
        const engine::Vector3 target = vehicle->cameraTargetPoint()->position();
        engine::Transform& cameraTransform = camera->transform();
        // Centres the camera one unit below the target point and keeps its own depth: a target at
        // (3, 4) puts the camera at (3, 3).
        cameraTransform.SetPosition({target.x, target.y - 1.0f, cameraTransform.position().z});
    }
    // Gives HasPointerMoved a real position to compare with in the first update.
    _previousMousePosition = engine::Input::mousePosition();
    UpdateMouseWorldPosition();

    _uiModule = GameContext::Get<Tavelic::UI::IUIModule>();
    if (_uiModule) {
        // The callback may run after this controller is gone, so it goes through a handle and not
        // through a bare this.
        engine::Handle<VehicleEditorController> self(this);
        _uiModule->Open<EditorUI::VehicleEditorWindow>(0, [self](EditorUI::VehicleEditorWindow* window) {
            if (VehicleEditorController* controller = self.Get()) controller->OnVehicleEditorWindowOpened(window);
        });
    }

    // These events are static members of the item classes and outlive this controller. The
    // callbacks hold a bare this, so the tokens must be kept for OnDestroyed to unsubscribe.
    _blockDragStartedToken = EditorUI::VehicleEditorUIBlockItem::dragStarted.Subscribe(
        [this](EditorUI::VehicleEditorUIBlockItem* item) { OnVehicleEditorUiBlockDragStarted(item); });
    _wheelDragStartedToken = EditorUI::VehicleEditorUIWheelItem::dragStarted.Subscribe(
        [this](EditorUI::VehicleEditorUIWheelItem* item) { OnVehicleEditorUiWheelDragStarted(item); });
    _removerDragStartedToken = EditorUI::VehicleEditorUIRemover::dragStarted.Subscribe(
        [this](EditorUI::VehicleEditorUIRemover* item) { OnVehicleEditorUiRemoverDragStarted(item); });
}

// Tries up to three sources in turn: the stored vehicle, the start vehicle and no data at all. An
// exception is what moves it on to the next one. Without a template it logs an error and leaves no
// current vehicle, which the rest of the class checks for.
void VehicleEditorController::BuildVehicle() {
    if (!_vehicleTemplate) {
        engine::Log::Error("VehicleEditorController.Start: no vehicle template");
        return;
    }
    const std::optional<std::string> stored =
        _gameDataStorage ? _gameDataStorage->currentVehicle() : std::optional<std::string>();

    // A stored vehicle that does not read or does not build must not leave
    // the player without an editor: fall back to the start vehicle, then to
    // the Base alone. Nothing is written until the player changes something.
    auto tryBuild = [this](const std::string* text) -> VehicleController* {
        VehicleController* vehicle = engine::Instantiate(_vehicleTemplate);
        if (!vehicle) return nullptr;
        if (!text) {
            vehicle->Initialize(nullptr);
        } else {
            VehicleTreeData data;
            // The object already exists when the text is read, so a failed read must destroy it
            // here before the error goes on to the fallback; otherwise a half-made vehicle would
            // stay in the scene.
            try {
                data.Deserialize(*text);
            } catch (...) {
                engine::Destroy(vehicle->sceneObject());
                throw;
            }
            vehicle->Initialize(data);  // destroys its own object on failure
        }
        // A kinematic body is not moved by gravity or contacts, so the vehicle holds still while
        // it is edited. Simulation stays on because snapping and the remover work by overlap
        // queries.
        vehicle->SetRigidbodyType(engine::RigidbodyType::Kinematic);
        vehicle->SetSimulationEnabled(true);
        return vehicle;
    };

    const std::string storedText = stored.value_or(std::string());
    try {
        _currentVehicle = tryBuild(&storedText);
        return;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("VehicleEditorController.Start: the stored vehicle does not build (") +
                           e.what() + "); the start vehicle is shown instead");
    }
    // Without a balance provider there is no start vehicle to read, and the last choice below is
    // used.
    if (_gameBalanceProvider) {
        try {
            _currentVehicle = tryBuild(&_gameBalanceProvider->startVehicleData());
            return;
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VehicleEditorController.Start: the start vehicle does not build (") +
                               e.what() + ")");
        }
    }
    // Outside any try block: an error here has no further fallback and leaves OnStart.
    _currentVehicle = tryBuild(nullptr);
}

void VehicleEditorController::OnVehicleEditorWindowOpened(EditorUI::VehicleEditorWindow* window) {
    if (!window) return;
    window->Initialize(this);
    // Without data storage the hint counts as done, because its completion could not be looked up.
    const bool hintDone = !_gameDataStorage ||
                          _gameDataStorage->IsTutorialStepCompleted(Constants::TutorialSteps::VEHICLE_EDITOR_ADD_BLOCK);
    if (!hintDone && _uiModule) _uiModule->Open<UI::Windows::Tutorial::VehicleEditorAddBlockTutorialWindow>(0);
}

void VehicleEditorController::OnDestroyed() {
    // Needed because the subscribed callbacks point at this object; a drag started after its
    // destruction would call into freed memory.
    EditorUI::VehicleEditorUIBlockItem::dragStarted.Unsubscribe(_blockDragStartedToken);
    EditorUI::VehicleEditorUIWheelItem::dragStarted.Unsubscribe(_wheelDragStartedToken);
    EditorUI::VehicleEditorUIRemover::dragStarted.Unsubscribe(_removerDragStartedToken);
    _blockDragStartedToken = _wheelDragStartedToken = _removerDragStartedToken = 0;
}

// ---- Per frame -------------------------------------------------------------

void VehicleEditorController::OnUpdate() {
    // Runs before the hand is handled, since the drag and snap steps below read the position it
    // stores.
    UpdateMouseWorldPosition();
    const bool held = engine::Input::GetMouseButton(0);

    if (BlockBase* block = _newBlock.Get()) {
        // The snap was made during an earlier update. It is checked before the drag and the
        // release below, so a button let go in this frame places the block only if the snapped
        // pose still holds. If not, the block returns to the pose it had before the snap and loses
        // its connection, and a release discards it.
        if (_justSnapped) {
            // The snap passed its own trial; confirm it against this frame's world.
            if (!Overlaps(block->collider())) {
                block->SetColor(GREEN);
            } else {
                block->transform().SetPosition(_startNewElementPosition);
                block->transform().SetRotation(_startBlockRotation);
                block->SetColor(RED);
                _newBlockCurrentConnection.reset();
            }
            _justSnapped = false;
        }
        if (held) {
            if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
                // Counts quarter turns from 0 to 3 and wraps: after 3 comes 0.
                _newBlockCustomRotation = (_newBlockCustomRotation + 1) % 4;
                UpdateNewBlock();
                // UpdateNewBlock has just set the plain quarter turn, which undoes the alignment
                // of the snap. The old connection must go with it, or a release would join points
                // that no longer meet.
                _newBlockCurrentConnection.reset();
                block->SetColor(RED);
            }
            // The flag changes for any block type, but UpdateNewBlock mirrors just four of them.
            // The connection is dropped either way, because the rotation is reset too.
            if (engine::Input::GetKeyDown(engine::KeyCode::T)) {
                _newBlockIsFlipped = !_newBlockIsFlipped;
                UpdateNewBlock();
                _newBlockCurrentConnection.reset();
                block->SetColor(RED);
            }
            DragNewBlock();
        } else {
            TryToPlaceNewBlock();
        }
    } else if (WheelBase* wheel = _newWheel.Get()) {
        if (_justSnapped) {
            if (!Overlaps(wheel->collider())) {
                wheel->SetColor(GREEN);
            } else {
                // A wheel snap moves the wheel without turning it, so the position alone is put
                // back.
                wheel->transform().SetPosition(_startNewElementPosition);
                wheel->SetColor(RED);
                _newWheelCurrentConnection.reset();
            }
            _justSnapped = false;
        }
        if (held)
            DragNewWheel();
        else
            TryToPlaceNewWheel();
    } else if (_remover) {
        if (held)
            DragRemover();
        else
            TryToDeleteBlocks();
    } else if (Common::CameraController* cameraController = _cameraController.Get()) {
        // Reached with an empty hand only, so dragging a part or the remover does not also move
        // the camera.
        cameraController->HandleZoomAndDrag();
    }

    // Must stay last: the drag methods above compare the pointer with its position in the previous
    // update.
    _previousMousePosition = engine::Input::mousePosition();
}

void VehicleEditorController::UpdateMouseWorldPosition() {
    engine::Camera* camera = _camera.Get();
    if (!camera) return;
    // The offset is added in screen space, before the conversion, so its size on screen does not
    // depend on the zoom. Anything dragged follows this shifted point and not the pointer itself.
    const engine::Vector3 screen = engine::Input::mousePosition() + engine::Vector3(0, DRAG_Y_OFFSET, 0);
    const engine::Vector3 world = camera->ScreenToWorldPoint(screen);
    _currentMouseWorldPosition = {world.x, world.y, 0};
}

bool VehicleEditorController::HasPointerMoved() const {
    const engine::Vector3 d = engine::Input::mousePosition() - _previousMousePosition;
    // Compares squared lengths, which saves the root. A pointer that has not moved leaves the
    // dragged part alone, so a snapped part is not tried again each frame.
    return d.x * d.x + d.y * d.y + d.z * d.z >= POINTER_STILL_SQR_DISTANCE;
}

// The hand holds one thing at a time. OnUpdate handles a block before a wheel and a wheel before
// the remover, so a second item would be left without updates until the first was gone.
bool VehicleEditorController::IsHandBusy() const { return _newBlock || _newWheel || _remover; }

// A part without a collider counts as free of overlaps and can be snapped anywhere. The filter is
// left at its defaults, and what was hit does not matter here, only whether there was a hit.
bool VehicleEditorController::Overlaps(const engine::Collider* collider) const {
    if (!collider) return false;
    std::vector<engine::Collider*> results;
    return engine::Physics::OverlapCollider(*collider, engine::ContactFilter{}, results) > 0;
}

// ---- Taking ----------------------------------------------------------------

const engine::TemplateRef<BlockBase>& VehicleEditorController::GetBlockTemplate(BlockType blockType) const {
    switch (blockType) {
        case BlockType::Hub:
            return _hubTemplate;
        case BlockType::Claw:
            return _clawTemplate;
        case BlockType::Connector:
            return _connectorTemplate;
        case BlockType::Connector30:
            return _bendConnector30Template;
        case BlockType::TConnector:
            return _tConnectorTemplate;
        case BlockType::Bend30:
            return _bend30Template;
        case BlockType::Bend90:
            return _bend90Template;
        case BlockType::Jaw:
            return _jawTemplate;
        case BlockType::Spacer:
            return _spacerTemplate;
        case BlockType::Servo:
            return _servoTemplate;
        case BlockType::HydraulicCylinder:
            return _hydraulicCylinderTemplate;
        default:
            break;
    }
    // Base has no case above and would end up here, which is why the drag handler turns it away
    // first. A known type whose template is unset does not throw here; the caller checks for that.
    throw VehicleTree::ArgumentOutOfRangeError("VehicleEditorController: block type " +
                                               std::to_string(static_cast<int>(blockType)) + " is out of range");
}

void VehicleEditorController::OnVehicleEditorUiBlockDragStarted(EditorUI::VehicleEditorUIBlockItem* uiBlockItem) {
    // A second finger must not orphan the part the first one holds.
    if (!uiBlockItem || IsHandBusy()) return;
    VehicleController* vehicle = _currentVehicle.Get();
    if (!vehicle) return;
    const BlockType blockType = uiBlockItem->blockType();
    if (blockType == BlockType::Base) {
        // The one Base comes with the vehicle; there is nothing to take.
        engine::Log::Warning("VehicleEditorController: a Base block cannot be taken");
        return;
    }
    if (_audioModule) _audioModule->PlaySound(CLICK_SOUND);
    const engine::TemplateRef<BlockBase>& source = GetBlockTemplate(blockType);
    if (!source)
        throw VehicleTree::ArgumentOutOfRangeError("VehicleEditorController: no template for block type " +
                                                   std::to_string(static_cast<int>(blockType)));

    // Taken from the window's item so that the block starts with the turn and mirroring chosen
    // there. Both must be set before UpdateNewBlock, which applies them.
    _newBlockCustomRotation = uiBlockItem->rotation();
    _newBlockIsFlipped = uiBlockItem->isFlipped();
    BlockBase* block = engine::Instantiate(source);
    // Set before UpdateNewBlock is called, because that method finds its block through this
    // handle.
    _newBlock = block;
    block->Initialize(vehicle->GetNextBlockId());
    UpdateNewBlock();
    block->transform().SetPosition(_currentMouseWorldPosition);
    // Red marks a part that has no confirmed connection, green one that would be placed on
    // release, and white a part of the vehicle.
    block->SetColor(RED);
    block->SetSimulationEnabled(true);
    block->SetRigidbodyType(engine::RigidbodyType::Kinematic);
    _newBlockCurrentConnection.reset();
    _justSnapped = false;
}

void VehicleEditorController::OnVehicleEditorUiWheelDragStarted(EditorUI::VehicleEditorUIWheelItem* uiWheelItem) {
    if (!uiWheelItem || IsHandBusy()) return;
    VehicleController* vehicle = _currentVehicle.Get();
    if (!vehicle) return;
    if (_audioModule) _audioModule->PlaySound(CLICK_SOUND);
    const WheelType wheelType = uiWheelItem->wheelType();
    // Stays null for a wheel type other than the two below, so one check covers both an unknown
    // type and an unset template.
    const engine::TemplateRef<WheelBase>* source = nullptr;
    if (wheelType == WheelType::Small) source = &_smallWheelTemplate;
    if (wheelType == WheelType::Big) source = &_bigWheelTemplate;
    if (!source || !*source)
        throw VehicleTree::ArgumentOutOfRangeError("VehicleEditorController: wheel type " +
                                                   std::to_string(static_cast<int>(wheelType)) + " is out of range");

    WheelBase* wheel = engine::Instantiate(*source);
    _newWheel = wheel;
    wheel->Initialize(vehicle->GetNextWheelId());
    wheel->transform().SetPosition(_currentMouseWorldPosition);
    wheel->SetColor(RED);
    wheel->SetSimulationEnabled(true);
    wheel->SetRigidbodyType(engine::RigidbodyType::Kinematic);
    _newWheelCurrentConnection.reset();
    _justSnapped = false;
}

void VehicleEditorController::OnVehicleEditorUiRemoverDragStarted(EditorUI::VehicleEditorUIRemover* uiRemover) {
    // Unlike a missing block or wheel template, a missing remover template is passed over without
    // an error.
    if (!uiRemover || IsHandBusy() || !_removerTemplate) return;
    if (_audioModule) _audioModule->PlaySound(CLICK_SOUND);
    Remover* remover = engine::Instantiate(_removerTemplate);
    _remover = remover;
    remover->transform().SetPosition({_currentMouseWorldPosition.x, _currentMouseWorldPosition.y, REMOVER_Z});
    // Clears what an earlier use of the tool had selected, so that a release without a hit deletes
    // nothing.
    _removerSelectedBlock = nullptr;
    _removerSelectedWheel = nullptr;
    _removerVehicleTree.reset();
}

// ---- Blocks ----------------------------------------------------------------

void VehicleEditorController::UpdateNewBlock() {
    BlockBase* block = _newBlock.Get();
    if (!block) return;
    float angle = 0;
    switch (_newBlockCustomRotation) {
        case 1:
            angle = -90;
            break;
        case 2:
            angle = -180;
            break;
        case 3:
            angle = -270;
            break;
        default:
            break;
    }
    // Sets the angle outright and does not add to the present one, so calling this again is
    // harmless and also removes the turn a snap has added. Steps run clockwise: a stored 1 gives
    // -90 degrees and 3 gives -270.
    block->transform().SetLocalEulerAngles({0, 0, angle});
    switch (block->blockType()) {
        case BlockType::Claw:
        case BlockType::Connector30:
        case BlockType::Bend30:
        case BlockType::Bend90:
            block->SetFlipped(_newBlockIsFlipped);
            break;
        default:
            break;  // what you see is what you place: the others never mirror
    }
}

void VehicleEditorController::DragNewBlock() {
    BlockBase* block = _newBlock.Get();
    if (!block || !HasPointerMoved()) return;
    // A snapped block stays where it is until the pointer is far enough from the place where the
    // snap happened. Without this the block would jump between the pointer and the connection at
    // the smallest movement.
    if (_newBlockCurrentConnection &&
        Distance3(_snapMouseWorldPosition, _currentMouseWorldPosition) < MOUSE_UNSNAP_DISTANCE)
        return;
    block->transform().SetPosition({_currentMouseWorldPosition.x, _currentMouseWorldPosition.y, -0.1f});
    // Returns to the player's own rotation before the next search; otherwise the turn of one snap
    // would be carried into the next.
    UpdateNewBlock();
    block->SetColor(RED);
    TryToSnapNewBlock();
}

void VehicleEditorController::TryToSnapNewBlock() {
    BlockBase* block = _newBlock.Get();
    VehicleController* vehicle = _currentVehicle.Get();
    if (!block || !vehicle) return;

    // Pairs every free point of the block in hand with every free point of the vehicle and keeps
    // those within the snap distance, the limit itself included. The distances belong to the pose
    // under the pointer, before any trial moves the block.
    std::vector<PossibleBlockConnection> candidates;
    for (const auto& p1 : block->blockConnectionPoints()) {
        if (!p1 || !p1->isEmpty()) continue;
        const engine::Vector3 at = p1->transform().position();
        for (const auto& other : vehicle->blocks()) {
            if (!other) continue;
            for (const auto& p2 : other->blockConnectionPoints()) {
                if (!p2 || !p2->isEmpty()) continue;
                const float d = Distance3(at, p2->transform().position());
                if (d <= POINT_SNAP_DISTANCE) candidates.emplace_back(p1.Get(), p2.Get(), d);
            }
        }
    }
    if (candidates.empty()) {
        _newBlockCurrentConnection.reset();
        return;
    }

    engine::Transform& t = block->transform();
    // Saved before the first trial. It is used at the end of this method when no candidate fits,
    // and by OnUpdate when the check in the next frame fails.
    _startNewElementPosition = t.position();
    _startBlockRotation = t.rotation();
    // Nearest first, because the loop below takes the first candidate that fits.
    std::sort(
        candidates.begin(), candidates.end(),
        [](const PossibleBlockConnection& a, const PossibleBlockConnection& b) { return a.distance() < b.distance(); });

    for (const PossibleBlockConnection& candidate : candidates) {
        BlockConnectionPoint* p1 = candidate.point1();
        BlockConnectionPoint* p2 = candidate.point2();
        if (!p1 || !p2) continue;
        const engine::Vector3 a = p1->transform().right();
        // Negated so that the two points end up facing each other. With the block's point along
        // (0, 1) and the vehicle's along (1, 0), the goal is (-1, 0) and the block turns by +90
        // degrees.
        const engine::Vector3 b = -p2->transform().right();
        const float angle = TurnAngle(a.xy(), b.xy());
        // Turn first, then move: the turn swings the block's point to a new place, and the shift
        // below is measured from there. A later candidate starts from the pose the failed one
        // left, which works because its angle and shift are computed afresh from that pose.
        t.SetLocalEulerAngles({0, 0, t.localEulerAngles().z + angle});
        t.SetPosition(t.position() + (p2->transform().position() - p1->transform().position()));
        if (!Overlaps(block->collider())) {
            // The block is not coloured green yet; OnUpdate does so once the overlap test has
            // passed again in the next update.
            _newBlockCurrentConnection = std::make_shared<PossibleBlockConnection>(candidate);
            // The reference point for the unsnap distance in DragNewBlock.
            _snapMouseWorldPosition = _currentMouseWorldPosition;
            _justSnapped = true;
            return;
        }
    }
    t.SetPosition(_startNewElementPosition);
    t.SetRotation(_startBlockRotation);
    _newBlockCurrentConnection.reset();
}

void VehicleEditorController::TryToPlaceNewBlock() {
    BlockBase* block = _newBlock.Get();
    VehicleController* vehicle = _currentVehicle.Get();
    // Moved into a local and the hand emptied before anything else, so whichever way this ends the
    // next part can be taken and no stale connection is left behind.
    const std::shared_ptr<PossibleBlockConnection> connection = std::move(_newBlockCurrentConnection);
    _newBlockCurrentConnection.reset();
    _newBlock = nullptr;
    _newBlockCustomRotation = 0;
    _newBlockIsFlipped = false;
    _justSnapped = false;
    if (!block) return;

    bool placed = false;
    // The vehicle's point is checked again, because it may have been filled or destroyed since the
    // snap.
    if (connection && vehicle && connection->point1() && connection->point2() && connection->point2()->isEmpty()) {
        // Pay first: a part that cannot be paid for is not placed for free.
        try {
            const int price = _gameBalanceProvider ? _gameBalanceProvider->GetBlockCost(block->blockType()) : 0;
            // Without data storage there is no purse to charge, and the block is placed for
            // nothing.
            placed = !_gameDataStorage || _gameDataStorage->SubtractSoftCurrency(price);
            if (!placed) engine::Log::Warning("VehicleEditorController: the block cannot be paid for; it is discarded");
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VehicleEditorController: no price for the block (") + e.what() +
                               "); it is discarded");
        }
    }
    // Covers a release without a snap, a lack of money and a missing price. The block was never
    // added to the vehicle, so destroying its object is enough and there is nothing to refund.
    if (!placed) {
        engine::Destroy(block->sceneObject());
        return;
    }
    vehicle->AddBlock(connection->point1(), connection->point2());
    vehicle->TryToAutoConnectBlocks();
    block->SetColor(WHITE);
    // Listeners are told at once, while the save waits for the end of the frame.
    _vehicleChanged.Raise();
    Save();
}

// ---- Wheels ----------------------------------------------------------------

void VehicleEditorController::DragNewWheel() {
    WheelBase* wheel = _newWheel.Get();
    if (!wheel || !HasPointerMoved()) return;
    // The same hold as for blocks: a snapped wheel lets go once the pointer has moved
    // MOUSE_UNSNAP_DISTANCE from where it snapped.
    if (_newWheelCurrentConnection &&
        Distance3(_snapMouseWorldPosition, _currentMouseWorldPosition) < MOUSE_UNSNAP_DISTANCE)
        return;
    wheel->transform().SetPosition({_currentMouseWorldPosition.x, _currentMouseWorldPosition.y, -0.1f});
    wheel->SetColor(RED);
    TryToSnapNewWheel();
}

void VehicleEditorController::TryToSnapNewWheel() {
    WheelBase* wheel = _newWheel.Get();
    VehicleController* vehicle = _currentVehicle.Get();
    if (!wheel || !vehicle) return;

    engine::Transform& t = wheel->transform();
    const engine::Vector3 at = t.position();
    // A wheel has no points of its own to match, so the distance runs from its position to each
    // free mount.
    std::vector<PossibleWheelConnection> candidates;
    for (const auto& block : vehicle->blocks()) {
        if (!block) continue;
        for (const auto& mount : block->wheelConnectionPoints()) {
            if (!mount || !mount->isEmpty()) continue;
            const float d = Distance3(mount->transform().position(), at);
            if (d <= POINT_SNAP_DISTANCE) candidates.emplace_back(mount.Get(), d);
        }
    }
    if (candidates.empty()) {
        _newWheelCurrentConnection.reset();
        return;
    }

    // The position under the pointer, to return to if no mount fits or the check in the next
    // update fails.
    _startNewElementPosition = at;
    std::sort(
        candidates.begin(), candidates.end(),
        [](const PossibleWheelConnection& a, const PossibleWheelConnection& b) { return a.distance() < b.distance(); });
    for (const PossibleWheelConnection& candidate : candidates) {
        WheelConnectionPoint* mount = candidate.point();
        if (!mount) continue;
        // Each trial sets the mount's position outright, so a failed one leaves no trace in the
        // next.
        t.SetPosition(mount->transform().position());
        if (!Overlaps(wheel->collider())) {
            _newWheelCurrentConnection = std::make_shared<PossibleWheelConnection>(candidate);
            _snapMouseWorldPosition = _currentMouseWorldPosition;
            _justSnapped = true;
            return;
        }
    }
    t.SetPosition(_startNewElementPosition);
    _newWheelCurrentConnection.reset();
}

void VehicleEditorController::TryToPlaceNewWheel() {
    WheelBase* wheel = _newWheel.Get();
    VehicleController* vehicle = _currentVehicle.Get();
    // Same order as for a block: empty the hand, then pay, then attach, and destroy the wheel if
    // it has no connection or cannot be paid for.
    const std::shared_ptr<PossibleWheelConnection> connection = std::move(_newWheelCurrentConnection);
    _newWheelCurrentConnection.reset();
    _newWheel = nullptr;
    _justSnapped = false;
    if (!wheel) return;

    bool placed = false;
    if (connection && vehicle && connection->point() && connection->point()->isEmpty()) {
        try {
            const int price = _gameBalanceProvider ? _gameBalanceProvider->GetWheelCost(wheel->wheelType()) : 0;
            placed = !_gameDataStorage || _gameDataStorage->SubtractSoftCurrency(price);
            if (!placed) engine::Log::Warning("VehicleEditorController: the wheel cannot be paid for; it is discarded");
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VehicleEditorController: no price for the wheel (") + e.what() +
                               "); it is discarded");
        }
    }
    if (!placed) {
        engine::Destroy(wheel->sceneObject());
        return;
    }
    vehicle->AddWheel(connection->point(), wheel);
    wheel->SetColor(WHITE);
    _vehicleChanged.Raise();
    Save();
}

// ---- Remover ---------------------------------------------------------------

void VehicleEditorController::ColorVehicle(engine::Color color) {
    VehicleController* vehicle = _currentVehicle.Get();
    if (!vehicle) return;
    for (const auto& block : vehicle->blocks())
        if (block) block->SetColor(color);
    for (const auto& wheel : vehicle->wheels())
        if (wheel) wheel->SetColor(color);
}

void VehicleEditorController::DragRemover() {
    Remover* remover = _remover.Get();
    if (!remover || !HasPointerMoved()) return;
    remover->transform().SetPosition({_currentMouseWorldPosition.x, _currentMouseWorldPosition.y, REMOVER_Z});

    std::vector<engine::Collider*> hits;
    if (remover->collider()) engine::Physics::OverlapCollider(*remover->collider(), engine::ContactFilter{}, hits);
    // Takes off the red of the last selection before the new one is marked. This is also why an
    // unchanged selection has to be painted again below.
    ColorVehicle(WHITE);
    auto clearSelection = [this] {
        // The three are cleared together: a tree without its block, or the other way round, would
        // not match what is shown in red.
        _removerSelectedWheel = nullptr;
        _removerSelectedBlock = nullptr;
        _removerVehicleTree.reset();
    };
    if (hits.empty()) {
        clearSelection();
        return;
    }

    WheelBase* hitWheel = nullptr;
    BlockBase* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    const engine::Vector3 at = remover->transform().position();
    for (engine::Collider* collider : hits) {
        if (!collider) continue;
        engine::SceneObject& object = collider->sceneObject();
        if (WheelBase* wheel = object.GetComponent<WheelBase>()) {
            // A wheel wins over any block, even a nearer one, and ends the search. Blocks compete
            // by the distance from the tool to their position.
            hitWheel = wheel;
            break;
        }
        if (BlockBase* block = object.GetComponent<BlockBase>()) {
            const float d = Distance3(at, block->transform().position());
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = block;
            }
        }
    }

    VehicleController* vehicle = _currentVehicle.Get();
    if (hitWheel) {
        _removerSelectedWheel = hitWheel;
        _removerSelectedBlock = nullptr;
        hitWheel->SetColor(RED);
    } else if (nearest && vehicle && nearest != vehicle->baseBlock()) {
        _removerSelectedWheel = nullptr;
        // The tree is built once for each newly chosen block and kept while the tool moves over
        // that same block. Choosing a wheel clears the selected block, so coming back builds it
        // again.
        if (nearest != _removerSelectedBlock.Get() || !_removerVehicleTree) {
            _removerSelectedBlock = nearest;
            VehicleTreeHelper::BlockList visited;
            _removerVehicleTree = VehicleTreeHelper::Build(nearest, visited);
            // Has to come before any use of the tree: what is left in it is exactly what is
            // painted red here and deleted on release.
            if (_removerVehicleTree) VehicleTreeHelper::RemoveBranchesConnectedToBase(*_removerVehicleTree);
        }
        if (_removerVehicleTree) SetBlocksTreeColor(*_removerVehicleTree, RED);
    } else {
        // Reached when the nearest block is the vehicle's base block, which therefore cannot be
        // selected, or when nothing that was hit is a block or a wheel.
        clearSelection();
    }
}

void VehicleEditorController::SetBlocksTreeColor(const VehicleTreeNode& startNode, engine::Color color) {
    // Walks the tree depth first and also paints the wheels on each block's mounts, because wheels
    // are not nodes of the tree.
    for (const auto& child : startNode.children())
        if (child) SetBlocksTreeColor(*child, color);
    BlockBase* block = startNode.block();
    if (!block) return;
    block->SetColor(color);
    for (const auto& mount : block->wheelConnectionPoints())
        if (mount && !mount->isEmpty())
            if (WheelBase* wheel = mount->wheel()) wheel->SetColor(color);
}

int VehicleEditorController::GetBlocksTreeCost(const VehicleTreeNode& startNode) const {
    // Adds up the same parts that DeleteBlocksTree refunds. A block of 50 with two wheels of 20
    // gives 90, plus the totals of its children. Without a balance provider the sum is 0.
    int sum = 0;
    for (const auto& child : startNode.children())
        if (child) sum += GetBlocksTreeCost(*child);
    const BlockBase* block = startNode.block();
    if (!block || !_gameBalanceProvider) return sum;
    for (const auto& mount : block->wheelConnectionPoints())
        if (mount && !mount->isEmpty())
            if (const WheelBase* wheel = mount->wheel()) sum += _gameBalanceProvider->GetWheelCost(wheel->wheelType());
    return sum + _gameBalanceProvider->GetBlockCost(block->blockType());
}

void VehicleEditorController::DeleteBlocksTree(const VehicleTreeNode& startNode) {
    // Children go first, so a block is deleted after everything that hangs below it in the tree.
    // Each call refunds its own block and wheels, and the refunds add up to the total of the tree.
    for (const auto& child : startNode.children())
        if (child) DeleteBlocksTree(*child);
    BlockBase* block = startNode.block();
    VehicleController* vehicle = _currentVehicle.Get();
    if (!block || !vehicle) return;
    int wheelsCost = 0;
    // Copied: deleting a wheel frees its mount while we walk the mounts.
    std::vector<engine::Handle<WheelBase>> wheels;
    for (const auto& mount : block->wheelConnectionPoints())
        if (mount && !mount->isEmpty())
            if (WheelBase* wheel = mount->wheel()) wheels.emplace_back(wheel);
    for (const auto& wheel : wheels) {
        // Deleting one wheel could end another, so each handle is checked again before use.
        if (!wheel) continue;
        wheelsCost += _gameBalanceProvider ? _gameBalanceProvider->GetWheelCost(wheel->wheelType()) : 0;
        vehicle->DeleteWheel(wheel.Get());
    }
    // Read before DeleteBlock, after which the block must not be used.
    const int blockCost = _gameBalanceProvider ? _gameBalanceProvider->GetBlockCost(block->blockType()) : 0;
    vehicle->DeleteBlock(block);
    if (_gameDataStorage) _gameDataStorage->AddSoftCurrency(wheelsCost + blockCost);
}

void VehicleEditorController::TryToDeleteBlocks() {
    // Whatever is not deleted below goes back to its normal colour.
    ColorVehicle(WHITE);
    VehicleController* vehicle = _currentVehicle.Get();

    // Every price is read before anything goes: a part is never removed
    // without its refund.
    if (WheelBase* wheel = _removerSelectedWheel.Get()) {
        try {
            // A missing price throws on this line, before the refund and the deletion, so wheel
            // and currency both stay as they were.
            const int price = _gameBalanceProvider ? _gameBalanceProvider->GetWheelCost(wheel->wheelType()) : 0;
            if (_gameDataStorage) _gameDataStorage->AddSoftCurrency(price);
            if (vehicle) vehicle->DeleteWheel(wheel);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VehicleEditorController: no price for the wheel (") + e.what() +
                               "); nothing is removed");
        }
        _removerSelectedWheel = nullptr;
    } else if (_removerVehicleTree && _removerSelectedBlock) {
        // The first call is made for its errors and not for its sum. It looks up the price of
        // every part in the tree, so a missing one throws while the vehicle is still whole and not
        // halfway through the deletion.
        try {
            (void)GetBlocksTreeCost(*_removerVehicleTree);
            DeleteBlocksTree(*_removerVehicleTree);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("VehicleEditorController: no price for a part of the selection (") +
                               e.what() + "); nothing is removed");
        }
        _removerSelectedBlock = nullptr;
    }

    // The tool is used up on release, whether or not anything was selected, and the event and the
    // save below follow in either case.
    if (Remover* remover = _remover.Get()) engine::Destroy(remover->sceneObject());
    _remover = nullptr;
    _removerVehicleTree.reset();
    _vehicleChanged.Raise();
    Save();
}

// ---- Saving ----------------------------------------------------------------

void VehicleEditorController::Save() {
    // Only saves run on the controller: several changes in a frame save once.
    StopAllRoutines();
    // The routine stopped above may not have written yet. The new one reads the vehicle as it is
    // at the end of the frame, so the changes of the stopped one are included.
    StartRoutine(SaveInternal());
}

engine::Routine VehicleEditorController::SaveInternal() {
    // After the wait the vehicle is fetched again through its handle, because it may have been
    // destroyed in the meantime.
    co_await engine::WaitForEndOfFrame();
    VehicleController* vehicle = _currentVehicle.Get();
    // Without a base block there is no root to start the tree from, and the vehicle stored before
    // is left as it is.
    if (!vehicle || !vehicle->baseBlock() || !_gameDataStorage) co_return;
    VehicleTreeHelper::BlockList visited;
    const VehicleTreeHelper::Node tree = VehicleTreeHelper::Build(vehicle->baseBlock(), visited);
    if (!tree) co_return;
    // The tree starts at the base block and is turned into text. It has to be set before Save,
    // which would otherwise write the previous vehicle.
    _gameDataStorage->SetCurrentVehicle(VehicleTreeHelper::Serialize(*tree).Serialize());
    _gameDataStorage->Save();
}

}  // namespace Tavelic::Haulstead::Core::VehicleEditor
