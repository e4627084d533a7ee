#pragma once
// The live vehicle. A vehicle template carries it with the Base block and a
// camera target point; Initialize rebuilds the vehicle from a description:
// blocks and wheels from their templates, blocks placed by the block-joint
// records, wheels mounted, points linked by geometry, servos normalised,
// the camera target moved to the centre and the first actuator selected.
//
// Physically the blocks are grouped into rigid chunks: one block of each
// chunk (its parent) carries the body, the others become its child objects.
// Rigid: one chunk from the Base (CreateJoints, Apply(0)). Split: the
// selected actuator on a body of its own, jointed to a chunk on either side
// (Apply(+1 or -1)). Wheels have bodies of their own and hang on the chunk
// of their block by wheel joints.
//
// Blocks, points and wheels are held by handles, so a part that has been
// destroyed counts as absent wherever it is still listed.

#include <cstdint>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/DynamicBlockBase.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockConnectionPoint;
class WheelConnectionPoint;

class VehicleController : public engine::Behaviour {
public:
    /// Free points this close in the x-y plane (z ignored) are linked.
    static constexpr float AUTO_CONNECT_DISTANCE = 0.05f;
    /// The flash of a newly selected actuator.
    static constexpr engine::Color SELECTION_BLINK_COLOR{0, 1, 0, 1};

    static void DescribeFields(engine::FieldTable<VehicleController>& fields);

    /// One rigid group: the parent carries the body, the members (in the
    /// order they joined, parent not included) are its child objects.
    class BlocksChunk {
    public:
        BlocksChunk(BlockBase* parent, std::vector<engine::Handle<BlockBase>> blocks)
            : _parent(parent), _blocks(std::move(blocks)) {}
        BlockBase* parent() const { return _parent.Get(); }
        const std::vector<engine::Handle<BlockBase>>& blocks() const { return _blocks; }

    private:
        friend class VehicleController;
        engine::Handle<BlockBase> _parent;
        std::vector<engine::Handle<BlockBase>> _blocks;
    };

    engine::Transform* cameraTargetPoint() const { return _cameraTargetPoint.Get(); }
    BlockBase* baseBlock() const { return _base.Get(); }
    /// The live lists themselves; the Base is element 0 after Initialize.
    std::vector<engine::Handle<BlockBase>>& blocks() { return _blocks; }
    const std::vector<engine::Handle<BlockBase>>& blocks() const { return _blocks; }
    std::vector<engine::Handle<WheelBase>>& wheels() { return _wheels; }
    const std::vector<engine::Handle<WheelBase>>& wheels() const { return _wheels; }
    /// The actuator that Apply acts on, or null.
    DynamicBlockBase* selectedDynamicBlock() const { return _selectedDynamicBlock.Get(); }
    /// Its position in the list of actuators; -1 before the first selection.
    std::int32_t selectedDynamicBlockIndex() const { return _selectedDynamicBlockIndex; }
    /// The current rigid groups.
    const std::vector<BlocksChunk>& blocksChunks() const { return _blocksChunks; }
    /// Whether the vehicle is split around its selected actuator.
    bool isSplit() const { return _isSplit; }
    bool canManipulate() const { return _canManipulate; }

    /// Builds the vehicle; null builds the Base block alone and leaves the
    /// camera target where the template put it. Call once, right after
    /// instantiation.
    ///
    /// Throws ArgumentOutOfRangeError for a part type without a template,
    /// NoMatchingElementError for a joint record naming an absent id and
    /// IndexOutOfRangeError for a point index beyond a block's list. A failed
    /// assembly leaves nothing half-built: the vehicle is deactivated, its
    /// lists are emptied and its object (with every part) is destroyed at the
    /// end of the frame.
    void Initialize(const VehicleTree::VehicleTreeData* vehicleData);
    void Initialize(const VehicleTree::VehicleTreeData& vehicleData) { Initialize(&vehicleData); }

    /// Links every pair of free block points of different blocks that lie
    /// within AUTO_CONNECT_DISTANCE. Each point is linked at most once.
    void TryToAutoConnectBlocks();
    /// Appends point1's block and links the two points both ways.
    void AddBlock(BlockConnectionPoint* point1, BlockConnectionPoint* point2);
    /// Appends the wheel and links it and the mount both ways.
    void AddWheel(WheelConnectionPoint* point, WheelBase* wheel);
    /// Removes the block from the list, then deletes it (its wheels must be
    /// deleted with DeleteWheel first: this does not touch the wheel list).
    void DeleteBlock(BlockBase* block);
    void DeleteWheel(WheelBase* wheel);
    /// Smallest non-negative id that no listed block (wheel) has.
    std::int32_t GetNextBlockId() const;
    std::int32_t GetNextWheelId() const;
    /// Centre (x, y) of the blocks' collider bounds, starting from the
    /// Base's; wheels are not counted.
    engine::Vector2 GetCenterPoint() const;

    /// True when some block's type is an actuator type.
    bool HasDynamicBlocks() const;
    /// Selects the next actuator in block order, wrapping to the first.
    void SelectNextDynamicBlock(bool blink);
    /// Selects the block (and flashes it) when it is an actuator of this
    /// vehicle; otherwise nothing changes.
    void SelectDynamicBlock(DynamicBlockBase* block);

    // Physics.
    /// Level start: the Base (given a body if it has none) becomes the one
    /// chunk parent, with every block reachable from it; the wheel joints
    /// are attached to its body and enabled.
    void CreateJoints();
    /// With a selected actuator: a non-zero direction splits the vehicle
    /// around it (rebuilding the rigid vehicle first when it is split
    /// already), zero makes it one rigid chunk again; then the actuator's
    /// direction becomes `direction`. Without one, nothing happens.
    void Apply(float direction);
    /// Every wheel's motor at speed × direction.
    void Move(float direction);
    /// Blocks without a body are skipped; every wheel has one.
    void SetSimulationEnabled(bool value);
    void SetRigidbodyType(engine::RigidbodyType type);
    /// Keyboard driving (W, D, Up, Right forward; S, A, Down, Left back).
    void SetCanManipulate(bool value) { _canManipulate = value; }
    /// Moves the Base's body to (x, y) by a physics move.
    void Teleport(engine::Vector3 position);

protected:
    void OnUpdate() override;

private:
    struct PartTemplates;
    void CreateBlock(const VehicleTree::VehicleTreeBlockData& data);
    void CreateWheel(const VehicleTree::VehicleTreeWheelData& data);
    void Assemble(const VehicleTree::VehicleTreeData& vehicleData);
    void PlaceBlocks(const VehicleTree::VehicleTreeData& vehicleData);
    void MountWheels(const VehicleTree::VehicleTreeData& vehicleData);
    void NormalizeServos();
    void DiscardAfterFailure();
    std::vector<DynamicBlockBase*> DynamicBlocks() const;

    void BuildChunk(BlockBase& start, VehicleTree::VehicleTreeHelper::BlockList& visited);
    void AddToBlocksChunk(const VehicleTree::VehicleTreeNode& startNode, BlocksChunk& chunk);
    void UpdateWheelJoints(bool setEnabled);
    void DetachSelectedDynamicBlock();
    void CreateDynamicBlockJoints(BlockBase* block);
    void BuildStaticVehicle();
    /// Every block back under the vehicle, out of any chunk.
    void ReleaseChunks();
    const BlocksChunk* GetChunk(const BlockBase* block) const;

    engine::Handle<engine::Transform> _cameraTargetPoint;
    engine::Handle<BlockBase> _base;
    engine::TemplateRef<BlockBase> _hubTemplate;
    engine::TemplateRef<BlockBase> _clawTemplate;
    engine::TemplateRef<BlockBase> _connectorTemplate;
    engine::TemplateRef<BlockBase> _bendConnector30Template;
    engine::TemplateRef<BlockBase> _tConnectorTemplate;
    engine::TemplateRef<BlockBase> _bend30Template;
    engine::TemplateRef<BlockBase> _bend90Template;
    engine::TemplateRef<BlockBase> _spacerTemplate;
    engine::TemplateRef<BlockBase> _jawTemplate;
    engine::TemplateRef<BlockBase> _servoTemplate;
    engine::TemplateRef<BlockBase> _hydraulicCylinderTemplate;
    engine::TemplateRef<WheelBase> _smallWheelTemplate;
    engine::TemplateRef<WheelBase> _bigWheelTemplate;

    std::vector<BlocksChunk> _blocksChunks;
    std::vector<engine::Handle<BlockBase>> _blocks;
    std::vector<engine::Handle<WheelBase>> _wheels;
    bool _canManipulate = false;
    std::int32_t _selectedDynamicBlockIndex = -1;
    engine::Handle<DynamicBlockBase> _selectedDynamicBlock;
    bool _isSplit = false;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
