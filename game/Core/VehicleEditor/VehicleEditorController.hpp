#pragma once
// The vehicle editor: builds the stored vehicle, opens the editor window and,
// every frame, lets the player take a part out of the panel, drag it, snap it
// to a free point of the vehicle, turn or mirror it, and place it for its
// price; or take the remover, mark a wheel or a block with everything that
// hangs only on it, and delete the marking for a full refund. Each change is
// saved at the end of its frame.
//
// The panel, its items and the window hold no reference to the controller:
// parts are taken through the items' class-level dragStarted events.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "game/Core/VehicleEditor/PossibleConnections.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace engine {
template <typename T>
class FieldTable;
class Camera;
class Collider;
}  // namespace engine

namespace Tavelic::Audio {
class IAudioModule;
}
namespace Tavelic::UI {
class IUIModule;
}

namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Core::VehicleTree {
class VehicleTreeNode;
}
namespace Tavelic::Haulstead::Core::Common {
class CameraController;
}
namespace Tavelic::Haulstead::Core::Vehicles {
class BlockBase;
class WheelBase;
class VehicleController;
}  // namespace Tavelic::Haulstead::Core::Vehicles
namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {
class VehicleEditorWindow;
class VehicleEditorUIBlockItem;
class VehicleEditorUIWheelItem;
class VehicleEditorUIRemover;
}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor

namespace Tavelic::Haulstead::Core::VehicleEditor {

class Remover;

class VehicleEditorController : public engine::Behaviour {
public:
    /// World distance within which a free point pair is a snap candidate (inclusive).
    static constexpr float POINT_SNAP_DISTANCE = 1.0f;
    /// How far the drag point must travel from where it snapped to leave the snap.
    static constexpr float MOUSE_UNSNAP_DISTANCE = 0.3f;
    /// Screen pixels that the drag point floats above the pointer.
    static constexpr float DRAG_Y_OFFSET = 200.0f;

    static constexpr engine::Color RED{1, 0, 0, 1};
    static constexpr engine::Color GREEN{0, 1, 0, 1};
    static constexpr engine::Color WHITE{1, 1, 1, 1};

    static void DescribeFields(engine::FieldTable<VehicleEditorController>& fields);

    /// Raised after each placement and after each remover release.
    engine::Event<>& vehicleChanged() { return _vehicleChanged; }

    std::int32_t GetUsedBlocksCount(Static::BlockType blockType) const;
    std::int32_t GetUsedWheelsCount(Static::WheelType wheelType) const;

    // Read by tests and the editor's tools; the editor owns all of these.
    Vehicles::VehicleController* currentVehicle() const;
    Vehicles::BlockBase* newBlock() const;
    Vehicles::WheelBase* newWheel() const;
    Remover* remover() const;
    const PossibleBlockConnection* newBlockCurrentConnection() const { return _newBlockCurrentConnection.get(); }
    const PossibleWheelConnection* newWheelCurrentConnection() const { return _newWheelCurrentConnection.get(); }
    Vehicles::BlockBase* removerSelectedBlock() const;
    Vehicles::WheelBase* removerSelectedWheel() const;
    const VehicleTree::VehicleTreeNode* removerVehicleTree() const { return _removerVehicleTree.get(); }
    std::int32_t newBlockCustomRotation() const { return _newBlockCustomRotation; }
    bool newBlockIsFlipped() const { return _newBlockIsFlipped; }
    engine::Vector3 currentMouseWorldPosition() const { return _currentMouseWorldPosition; }

protected:
    // Tests drive the private steps with exact poses.
    friend struct VehicleEditorControllerProbe;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnVehicleEditorWindowOpened(UI::Windows::VehicleEditor::VehicleEditorWindow* window);
    void OnVehicleEditorUiBlockDragStarted(UI::Windows::VehicleEditor::VehicleEditorUIBlockItem* uiBlockItem);
    void OnVehicleEditorUiWheelDragStarted(UI::Windows::VehicleEditor::VehicleEditorUIWheelItem* uiWheelItem);
    void OnVehicleEditorUiRemoverDragStarted(UI::Windows::VehicleEditor::VehicleEditorUIRemover* uiRemover);

    bool IsHandBusy() const;
    void BuildVehicle();
    void UpdateMouseWorldPosition();
    bool HasPointerMoved() const;
    void UpdateNewBlock();
    void DragNewBlock();
    void TryToSnapNewBlock();
    void TryToPlaceNewBlock();
    void DragNewWheel();
    void TryToSnapNewWheel();
    void TryToPlaceNewWheel();
    void DragRemover();
    void TryToDeleteBlocks();
    void SetBlocksTreeColor(const VehicleTree::VehicleTreeNode& startNode, engine::Color color);
    void DeleteBlocksTree(const VehicleTree::VehicleTreeNode& startNode);
    /// The summed price of a subtree and its wheels; throws for a missing price.
    int GetBlocksTreeCost(const VehicleTree::VehicleTreeNode& startNode) const;
    void ColorVehicle(engine::Color color);
    bool Overlaps(const engine::Collider* collider) const;
    void Save();
    engine::Routine SaveInternal();
    const engine::TemplateRef<Vehicles::BlockBase>& GetBlockTemplate(Static::BlockType blockType) const;

    engine::Event<> _vehicleChanged;

    engine::Handle<Common::CameraController> _cameraController;
    engine::TemplateRef<Vehicles::VehicleController> _vehicleTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _hubTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _clawTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _connectorTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _bendConnector30Template;
    engine::TemplateRef<Vehicles::BlockBase> _tConnectorTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _bend30Template;
    engine::TemplateRef<Vehicles::BlockBase> _bend90Template;
    engine::TemplateRef<Vehicles::BlockBase> _spacerTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _jawTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _servoTemplate;
    engine::TemplateRef<Vehicles::BlockBase> _hydraulicCylinderTemplate;
    engine::TemplateRef<Vehicles::WheelBase> _smallWheelTemplate;
    engine::TemplateRef<Vehicles::WheelBase> _bigWheelTemplate;
    engine::TemplateRef<Remover> _removerTemplate;

    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    Tavelic::Audio::IAudioModule* _audioModule = nullptr;
    Tavelic::UI::IUIModule* _uiModule = nullptr;
    engine::Handle<engine::Camera> _camera;
    engine::Handle<Vehicles::VehicleController> _currentVehicle;
    engine::Handle<Vehicles::BlockBase> _newBlock;
    engine::Handle<Vehicles::WheelBase> _newWheel;
    engine::Handle<Remover> _remover;
    std::shared_ptr<PossibleBlockConnection> _newBlockCurrentConnection;
    std::shared_ptr<PossibleWheelConnection> _newWheelCurrentConnection;
    engine::Handle<Vehicles::BlockBase> _removerSelectedBlock;
    std::shared_ptr<VehicleTree::VehicleTreeNode> _removerVehicleTree;
    engine::Handle<Vehicles::WheelBase> _removerSelectedWheel;
    std::int32_t _newBlockCustomRotation = 0;
    bool _newBlockIsFlipped = false;
    bool _justSnapped = false;
    engine::Vector3 _startNewElementPosition{};
    engine::Quaternion _startBlockRotation{};
    engine::Vector3 _currentMouseWorldPosition{};
    engine::Vector3 _previousMousePosition{};
    engine::Vector3 _snapMouseWorldPosition{};

    engine::EventToken _blockDragStartedToken = 0;
    engine::EventToken _wheelDragStartedToken = 0;
    engine::EventToken _removerDragStartedToken = 0;
};

}  // namespace Tavelic::Haulstead::Core::VehicleEditor
