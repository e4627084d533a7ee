#include "game/Core/Vehicles/VehicleController.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "engine/assets/Instantiate.hpp"
#include "engine/core/Bounds.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/Vehicles/ActuatorJoints.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

using Static::BlockType;
using Static::WheelType;
using namespace VehicleTree;

namespace {

/// Signed angle in degrees from u to v; a zero cross product counts as
/// positive and (near) zero vectors give 0.
float SignedAngle(engine::Vector2 u, engine::Vector2 v) {
    const double ux = u.x, uy = u.y, vx = v.x, vy = v.y;
    const double d = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    if (d < 1e-15) return 0.0f;
    const double c = std::clamp((ux * vx + uy * vy) / d, -1.0, 1.0);
    const double angle = std::acos(c) * 57.29578;
    return static_cast<float>(ux * vy - uy * vx >= 0 ? angle : -angle);
}

template <typename P>
P& PointAt(const std::vector<engine::Handle<P>>& points, std::int32_t index, const BlockBase& block, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= points.size() || !points[static_cast<std::size_t>(index)])
        throw IndexOutOfRangeError(std::string("VehicleController: block ") + std::to_string(block.id()) + " (" +
                                   Static::ToString(block.blockType()) + ") has no " + what + " " +
                                   std::to_string(index));
    return *points[static_cast<std::size_t>(index)];
}

}  // namespace

void VehicleController::DescribeFields(engine::FieldTable<VehicleController>& fields) {
    fields.Add("_cameraTargetPoint", &VehicleController::_cameraTargetPoint)
        .Add("_base", &VehicleController::_base)
        .Add("_hubTemplate", &VehicleController::_hubTemplate)
        .Add("_clawTemplate", &VehicleController::_clawTemplate)
        .Add("_connectorTemplate", &VehicleController::_connectorTemplate)
        .Add("_bendConnector30Template", &VehicleController::_bendConnector30Template)
        .Add("_tConnectorTemplate", &VehicleController::_tConnectorTemplate)
        .Add("_bend30Template", &VehicleController::_bend30Template)
        .Add("_bend90Template", &VehicleController::_bend90Template)
        .Add("_spacerTemplate", &VehicleController::_spacerTemplate)
        .Add("_jawTemplate", &VehicleController::_jawTemplate)
        .Add("_servoTemplate", &VehicleController::_servoTemplate)
        .Add("_hydraulicCylinderTemplate", &VehicleController::_hydraulicCylinderTemplate)
        .Add("_smallWheelTemplate", &VehicleController::_smallWheelTemplate)
        .Add("_bigWheelTemplate", &VehicleController::_bigWheelTemplate);
}

// ---------------------------------------------------------------- assembly

void VehicleController::Initialize(const VehicleTreeData* vehicleData) {
    _blocks.emplace_back(_base);
    try {
        if (vehicleData) Assemble(*vehicleData);
        SelectNextDynamicBlock(false);
    } catch (...) {
        DiscardAfterFailure();
        throw;
    }
}

void VehicleController::Assemble(const VehicleTreeData& vehicleData) {
    for (const VehicleTreeBlockData& block : vehicleData.blocks()) CreateBlock(block);
    PlaceBlocks(vehicleData);
    for (const VehicleTreeWheelData& wheel : vehicleData.wheels()) CreateWheel(wheel);
    MountWheels(vehicleData);
    // Loading links block points only here, by geometry.
    TryToAutoConnectBlocks();
    NormalizeServos();
    if (engine::Transform* target = cameraTargetPoint()) {
        // The first collider bounds bring the physics up to date; the rest
        // find nothing changed.
        engine::Vector2 centre = GetCenterPoint();
        target->SetPosition({centre.x, centre.y, 0});
    }
}

void VehicleController::DiscardAfterFailure() {
    // Nothing may find or drive a half-built vehicle: it goes inactive at
    // once and is destroyed, with every part made so far, at the end of the
    // frame.
    _blocks.clear();
    _wheels.clear();
    _blocksChunks.clear();
    _isSplit = false;
    _selectedDynamicBlock = nullptr;
    _selectedDynamicBlockIndex = -1;
    _canManipulate = false;
    sceneObject().SetActive(false);
    engine::Destroy(sceneObject());
}

namespace {

/// A part type and the controller field holding its template.
template <typename Part, typename Type>
struct PartTemplate {
    Type type;
    engine::TemplateRef<Part> VehicleController::*source;
};

/// The one creation path of blocks and wheels: the template of `type` from
/// `table`, instantiated as a child of the vehicle with its local pose.
template <typename Part, typename Type, std::size_t N>
Part& InstantiatePart(VehicleController& vehicle, const PartTemplate<Part, Type> (&table)[N], Type type,
                      const char* operation, const char* kind) {
    const auto* entry = std::find_if(std::begin(table), std::end(table),
                                     [type](const PartTemplate<Part, Type>& e) { return e.type == type; });
    if (entry == std::end(table))
        throw ArgumentOutOfRangeError(std::string(operation) + ": " + kind + " type " +
                                      std::to_string(static_cast<std::int32_t>(type)) + " is out of range");
    const engine::TemplateRef<Part>& source = vehicle.*(entry->source);
    if (!source)
        throw ArgumentOutOfRangeError(std::string(operation) + ": no template for " + kind + " type " +
                                      Static::ToString(type));
    return *engine::Instantiate(source, &vehicle.transform());
}

}  // namespace

// Every part type with its template; the Base has none (the vehicle
// template's own Base stands for it).
struct VehicleController::PartTemplates {
    static constexpr PartTemplate<BlockBase, BlockType> BLOCKS[] = {
        {BlockType::Hub, &VehicleController::_hubTemplate},
        {BlockType::Claw, &VehicleController::_clawTemplate},
        {BlockType::Connector, &VehicleController::_connectorTemplate},
        {BlockType::Connector30, &VehicleController::_bendConnector30Template},
        {BlockType::TConnector, &VehicleController::_tConnectorTemplate},
        {BlockType::Bend30, &VehicleController::_bend30Template},
        {BlockType::Bend90, &VehicleController::_bend90Template},
        {BlockType::Jaw, &VehicleController::_jawTemplate},
        {BlockType::Spacer, &VehicleController::_spacerTemplate},
        {BlockType::Servo, &VehicleController::_servoTemplate},
        {BlockType::HydraulicCylinder, &VehicleController::_hydraulicCylinderTemplate},
    };
    static constexpr PartTemplate<WheelBase, WheelType> WHEELS[] = {
        {WheelType::Small, &VehicleController::_smallWheelTemplate},
        {WheelType::Big, &VehicleController::_bigWheelTemplate},
    };
};

void VehicleController::CreateBlock(const VehicleTreeBlockData& data) {
    // The template's own Base stands for it, id and flip included.
    if (data.blockType() == BlockType::Base) return;
    BlockBase& block =
        InstantiatePart(*this, PartTemplates::BLOCKS, data.blockType(), "VehicleController.CreateBlock", "block");
    block.Initialize(data.blockId());
    block.SetFlipped(data.isFlipped());
    _blocks.emplace_back(&block);
}

void VehicleController::CreateWheel(const VehicleTreeWheelData& data) {
    WheelBase& wheel =
        InstantiatePart(*this, PartTemplates::WHEELS, data.wheelType(), "VehicleController.CreateWheel", "wheel");
    wheel.Initialize(data.wheelId());
    wheel.SetRigidbodyType(engine::RigidbodyType::Kinematic);
    _wheels.emplace_back(&wheel);
}

namespace {

/// The first listed part of each id, so that a vehicle's records resolve in
/// constant time (the lists do not change while they are read).
template <typename Part>
class PartsById {
public:
    explicit PartsById(const std::vector<engine::Handle<Part>>& parts) {
        _parts.reserve(parts.size());
        for (const auto& part : parts)
            if (part) _parts.emplace(part->id(), part.Get());  // keeps the first of an id
    }
    Part& Find(std::int32_t id) const {
        auto it = _parts.find(id);
        if (it == _parts.end())
            throw NoMatchingElementError(std::string("VehicleController: no ") + Noun() + " has the id " +
                                         std::to_string(id));
        return *it->second;
    }

private:
    static const char* Noun() { return std::is_same_v<Part, WheelBase> ? "wheel" : "block"; }
    std::unordered_map<std::int32_t, Part*> _parts;
};

}  // namespace

void VehicleController::PlaceBlocks(const VehicleTreeData& vehicleData) {
    const PartsById<BlockBase> byId(_blocks);
    // Only the second block of a record moves, so records come parent first.
    for (const VehicleTreeBlocksJointData& joint : vehicleData.blockJoints()) {
        BlockBase& a = byId.Find(joint.firstBlockId());
        BlockConnectionPoint& p1 =
            PointAt(a.blockConnectionPoints(), joint.firstBlockConnectionPointIndex(), a, "block point");
        BlockBase& b = byId.Find(joint.secondBlockId());
        BlockConnectionPoint& p2 =
            PointAt(b.blockConnectionPoints(), joint.secondBlockConnectionPointIndex(), b, "block point");

        // Turn B so that P2 faces P1, then move it so that P2 lies on P1.
        const engine::Vector3 u = p2.transform().right();
        const engine::Vector3 v = -p1.transform().right();
        const float theta = SignedAngle(u.xy(), v.xy());
        engine::Transform& bt = b.transform();
        bt.SetLocalEulerAngles({0, 0, bt.localEulerAngles().z + theta});
        bt.SetPosition(bt.position() + (p1.transform().position() - p2.transform().position()));
    }
}

void VehicleController::MountWheels(const VehicleTreeData& vehicleData) {
    const PartsById<BlockBase> blocksById(_blocks);
    const PartsById<WheelBase> wheelsById(_wheels);
    for (const VehicleTreeWheelJointData& joint : vehicleData.wheelJoints()) {
        BlockBase& block = blocksById.Find(joint.blockId());
        WheelConnectionPoint& mount =
            PointAt(block.wheelConnectionPoints(), joint.blockConnectionPointIndex(), block, "wheel point");
        WheelBase& wheel = wheelsById.Find(joint.wheelId());
        // Links stay two-sided when a text names a wheel or a mount twice:
        // the later record wins and the earlier partners are let go.
        if (WheelConnectionPoint* previousMount = wheel.connectedPoint()) previousMount->Disconnect();
        if (WheelBase* previousWheel = mount.wheel()) previousWheel->Connect(nullptr);
        wheel.transform().SetPosition(mount.transform().position());
        mount.Connect(&wheel);
        wheel.Connect(&mount);
    }
}

void VehicleController::NormalizeServos() {
    // A servo joined on one side only carries that link on point 1.
    for (const auto& handle : _blocks) {
        auto* servo = dynamic_cast<Servo*>(handle.Get());
        if (!servo || servo->blockConnectionPoints().size() < 2) continue;
        BlockConnectionPoint* point0 = servo->blockConnectionPoints()[0].Get();
        BlockConnectionPoint* point1 = servo->blockConnectionPoints()[1].Get();
        if (!point0 || !point1 || !point1->isEmpty()) continue;
        // Joined nowhere: nothing to move over.
        if (point0->isEmpty()) continue;
        servo->transform().Rotate(-180.0f);
        BlockConnectionPoint* q = point0->connectedPoint();
        q->Connect(point1);
        point1->Connect(q);
        point0->Disconnect();
    }
}

// ----------------------------------------------------------------- linking

namespace {

/// The block points of a vehicle on a grid of cells twice the link distance
/// wide, so that every point within the link distance of a point lies in the
/// 3 x 3 cells around it. Entries keep the walk's order (block list order,
/// then point order) as `order`.
class PointGrid {
public:
    struct Entry {
        std::int64_t cellX, cellY;
        std::size_t order;
        BlockBase* block;
        BlockConnectionPoint* point;
        engine::Vector2 at;
    };
    static constexpr float CELL = 2 * VehicleController::AUTO_CONNECT_DISTANCE;

    static std::int64_t Cell(float value) {
        // Far-away points share the edge cells; they are still told apart by distance.
        constexpr double LIMIT = 1e15;
        return static_cast<std::int64_t>(std::floor(std::clamp(static_cast<double>(value) / CELL, -LIMIT, LIMIT)));
    }

    void Add(BlockBase* block, BlockConnectionPoint* point, engine::Vector2 at) {
        // A point without a finite position is never within reach of another.
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
        _entries.push_back({Cell(at.x), Cell(at.y), _entries.size(), block, point, at});
    }
    void Sort() {
        std::sort(_entries.begin(), _entries.end(), [](const Entry& l, const Entry& r) {
            return std::tie(l.cellX, l.cellY, l.order) < std::tie(r.cellX, r.cellY, r.order);
        });
    }
    /// The first free point of another block (in walk order) within the
    /// link distance of `at`, or null.
    BlockConnectionPoint* FirstFreeNear(engine::Vector2 at, const BlockBase* block) const {
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return nullptr;
        const std::int64_t cx = Cell(at.x), cy = Cell(at.y);
        const Entry* best = nullptr;
        for (std::int64_t x = cx - 1; x <= cx + 1; ++x) {
            auto it = std::lower_bound(_entries.begin(), _entries.end(), std::pair{x, cy - 1},
                                       [](const Entry& e, const std::pair<std::int64_t, std::int64_t>& key) {
                                           return std::tie(e.cellX, e.cellY) < std::tie(key.first, key.second);
                                       });
            for (; it != _entries.end() && it->cellX == x && it->cellY <= cy + 1; ++it) {
                if (best && it->order > best->order) continue;
                if (it->block == block || !it->point->isEmpty()) continue;
                if (!(engine::Vector2::Distance(at, it->at) <= VehicleController::AUTO_CONNECT_DISTANCE)) continue;
                best = &*it;
            }
        }
        return best ? best->point : nullptr;
    }

private:
    std::vector<Entry> _entries;
};

}  // namespace

void VehicleController::TryToAutoConnectBlocks() {
    // Point positions do not change while points are linked, so the grid is
    // built once; only the free flags change during the walk.
    struct Walked {
        BlockBase* block;
        BlockConnectionPoint* point;
        engine::Vector2 at;
    };
    std::vector<Walked> walk;
    PointGrid grid;
    for (const auto& a : _blocks) {
        if (!a) continue;
        for (const auto& p : a->blockConnectionPoints()) {
            if (!p) continue;
            const engine::Vector2 at = p->transform().position().xy();
            walk.push_back({a.Get(), p.Get(), at});
            grid.Add(a.Get(), p.Get(), at);
        }
    }
    grid.Sort();
    for (const Walked& w : walk) {
        // Tested once, before its scan: a point linked earlier in the walk is skipped.
        if (!w.point->isEmpty()) continue;
        // One partner per point, the first in walk order: linking every
        // match would leave a point naming a partner that names someone else.
        if (BlockConnectionPoint* q = grid.FirstFreeNear(w.at, w.block)) {
            w.point->Connect(q);
            q->Connect(w.point);
        }
    }
}

void VehicleController::AddBlock(BlockConnectionPoint* point1, BlockConnectionPoint* point2) {
    if (!point1 || !point2) return;
    _blocks.emplace_back(point1->block());
    point1->Connect(point2);
    point2->Connect(point1);
}

void VehicleController::AddWheel(WheelConnectionPoint* point, WheelBase* wheel) {
    if (!point || !wheel) return;
    _wheels.emplace_back(wheel);
    point->Connect(wheel);
    wheel->Connect(point);
}

void VehicleController::DeleteBlock(BlockBase* block) {
    if (!block) return;
    auto it = std::find(_blocks.begin(), _blocks.end(), engine::Handle<BlockBase>(block));
    if (it != _blocks.end()) _blocks.erase(it);
    block->Delete();
}

void VehicleController::DeleteWheel(WheelBase* wheel) {
    if (!wheel) return;
    auto it = std::find(_wheels.begin(), _wheels.end(), engine::Handle<WheelBase>(wheel));
    if (it != _wheels.end()) _wheels.erase(it);
    wheel->Delete();
}

namespace {
template <typename T>
std::int32_t NextFreeId(const std::vector<engine::Handle<T>>& items) {
    // n ids leave one of 0..n free, so only those need marking.
    std::vector<bool> taken(items.size() + 1, false);
    for (const auto& item : items)
        if (item && item->id() >= 0 && static_cast<std::size_t>(item->id()) < taken.size())
            taken[static_cast<std::size_t>(item->id())] = true;
    return static_cast<std::int32_t>(std::find(taken.begin(), taken.end(), false) - taken.begin());
}
}  // namespace

std::int32_t VehicleController::GetNextBlockId() const { return NextFreeId(_blocks); }
std::int32_t VehicleController::GetNextWheelId() const { return NextFreeId(_wheels); }

engine::Vector2 VehicleController::GetCenterPoint() const {
    // Starts from the Base's collider; a vehicle without one starts from
    // the first block collider found.
    std::optional<engine::Bounds> bounds;
    auto grow = [&bounds](const engine::Collider* collider) {
        if (!collider) return;
        const engine::Bounds b = collider->bounds();
        if (!bounds) {
            bounds = b;
        } else {
            bounds->Encapsulate(b.min());
            bounds->Encapsulate(b.max());
        }
    };
    if (BlockBase* base = baseBlock()) grow(base->collider());
    for (const auto& block : _blocks)
        if (block && block->blockType() != BlockType::Base) grow(block->collider());
    if (!bounds) return transform().position().xy();
    return bounds->center.xy();
}

// --------------------------------------------------------------- selection

bool VehicleController::HasDynamicBlocks() const {
    return std::any_of(_blocks.begin(), _blocks.end(), [](const engine::Handle<BlockBase>& b) {
        return b && (b->blockType() == BlockType::Servo || b->blockType() == BlockType::HydraulicCylinder);
    });
}

std::vector<DynamicBlockBase*> VehicleController::DynamicBlocks() const {
    // By class, not by the type number: the two agree when the templates do.
    std::vector<DynamicBlockBase*> out;
    for (const auto& b : _blocks) {
        BlockBase* block = b.Get();
        if (dynamic_cast<Servo*>(block) || dynamic_cast<HydraulicCylinder*>(block))
            out.push_back(static_cast<DynamicBlockBase*>(block));
    }
    return out;
}

void VehicleController::SelectNextDynamicBlock(bool blink) {
    std::vector<DynamicBlockBase*> dynamic = DynamicBlocks();
    if (dynamic.empty()) return;
    const auto count = static_cast<std::int32_t>(dynamic.size());
    _selectedDynamicBlockIndex = _selectedDynamicBlockIndex + 1 < count ? _selectedDynamicBlockIndex + 1 : 0;
    _selectedDynamicBlock = dynamic[static_cast<std::size_t>(_selectedDynamicBlockIndex)];
    if (blink) _selectedDynamicBlock->Blink(SELECTION_BLINK_COLOR);
}

void VehicleController::SelectDynamicBlock(DynamicBlockBase* block) {
    if (!block) return;
    std::vector<DynamicBlockBase*> dynamic = DynamicBlocks();
    auto it = std::find(dynamic.begin(), dynamic.end(), block);
    if (it == dynamic.end()) return;
    _selectedDynamicBlockIndex = static_cast<std::int32_t>(it - dynamic.begin());
    _selectedDynamicBlock = block;
    block->Blink(SELECTION_BLINK_COLOR);
}

// ----------------------------------------------------------------- physics

void VehicleController::BuildChunk(BlockBase& start, VehicleTreeHelper::BlockList& visited) {
    auto tree = VehicleTreeHelper::BuildPerBlock(&start, visited, false);
    BlocksChunk chunk(&start, {});
    AddToBlocksChunk(*tree, chunk);
    _blocksChunks.push_back(std::move(chunk));
}

void VehicleController::AddToBlocksChunk(const VehicleTreeNode& startNode, BlocksChunk& chunk) {
    BlockBase* block = startNode.block();
    BlockBase* parent = chunk.parent();
    if (block && parent && block != parent) {
        block->SetChunked(true);
        block->transform().SetParent(&parent->transform(), true);
        chunk._blocks.emplace_back(block);
        parent->AddMass(1);
    }
    for (const auto& child : startNode.children()) AddToBlocksChunk(*child, chunk);
}

const VehicleController::BlocksChunk* VehicleController::GetChunk(const BlockBase* block) const {
    if (!block) return nullptr;
    const engine::Handle<BlockBase> handle(const_cast<BlockBase*>(block));
    for (const BlocksChunk& chunk : _blocksChunks) {
        if (chunk._parent == handle) return &chunk;
        if (std::find(chunk._blocks.begin(), chunk._blocks.end(), handle) != chunk._blocks.end()) return &chunk;
    }
    return nullptr;
}

void VehicleController::CreateJoints() {
    BlockBase* base = baseBlock();
    if (!base) return;
    base->AddRigidbody();
    ReleaseChunks();
    VehicleTreeHelper::BlockList visited;
    BuildChunk(*base, visited);
    _isSplit = false;
    UpdateWheelJoints(true);
}

void VehicleController::UpdateWheelJoints(bool setEnabled) {
    for (const auto& wheel : _wheels) {
        if (!wheel) continue;
        // A wheel that hangs on nothing has nothing to follow.
        WheelConnectionPoint* mount = wheel->connectedPoint();
        if (!mount) continue;
        engine::WheelJoint* joint = wheel->joint();
        const BlocksChunk* chunk = GetChunk(mount->block());
        BlockBase* parent = chunk ? chunk->parent() : nullptr;
        if (joint && parent) {
            joint->SetAutoConfigureConnectedAnchor(false);
            joint->SetConnectedBody(parent->rigidbody());
            joint->SetConnectedAnchor(
                ActuatorJoints::InFrameOf(parent->transform(), mount->transform().position(), true));
        }
        if (setEnabled) wheel->SetJointEnabled(true);
    }
}

void VehicleController::ReleaseChunks() {
    for (const auto& block : _blocks) {
        if (!block) continue;
        block->SetChunked(false);
        block->transform().SetParent(&transform(), true);
    }
    _blocksChunks.clear();
}

void VehicleController::Apply(float direction) {
    DynamicBlockBase* selected = selectedDynamicBlock();
    if (!selected) return;
    if (direction != 0) {
        // Every split starts from the rigid vehicle, so an actuator never
        // carries two sets of joints.
        if (_isSplit) BuildStaticVehicle();
        DetachSelectedDynamicBlock();
        _isSplit = true;
    } else {
        BuildStaticVehicle();
        _isSplit = false;
    }
    selected->Move(direction);
}

void VehicleController::DetachSelectedDynamicBlock() {
    DynamicBlockBase* selected = selectedDynamicBlock();
    if (!selected) return;
    ReleaseChunks();
    // Each chunk parent weighs 1 plus its members, the Base's too.
    if (BlockBase* base = baseBlock()) base->SetMass(1);

    // The Base is element 0, so its chunk comes first; no chunk crosses the
    // actuator.
    for (const auto& handle : _blocks) {
        BlockBase* block = handle.Get();
        if (!block || block == selected || block->isChunked()) continue;
        if (block->blockType() != BlockType::Base) block->AddRigidbody();
        VehicleTreeHelper::BlockList visited{engine::Handle<BlockBase>(selected)};
        BuildChunk(*block, visited);
    }
    UpdateWheelJoints(false);
    selected->AddRigidbody();
    selected->SetChunked(true);
    CreateDynamicBlockJoints(selected);
}

void VehicleController::CreateDynamicBlockJoints(BlockBase* block) {
    if (!block) return;
    auto chunkParentAt = [this, block](std::size_t point) -> std::pair<BlockConnectionPoint*, BlockBase*> {
        const auto& points = block->blockConnectionPoints();
        if (point >= points.size() || !points[point] || points[point]->isEmpty()) return {nullptr, nullptr};
        const BlocksChunk* chunk = GetChunk(points[point]->connectedBlock());
        return {points[point].Get(), chunk ? chunk->parent() : nullptr};
    };
    if (auto* cylinder = dynamic_cast<HydraulicCylinder*>(block)) {
        if (auto [point, parent] = chunkParentAt(0); point && parent) cylinder->CreateFixedJoint(point, parent);
        if (auto [point, parent] = chunkParentAt(1); point && parent) cylinder->CreateSliderJoint(point, parent);
        cylinder->SetEnabled(true);
    } else if (auto* servo = dynamic_cast<Servo*>(block)) {
        if (auto [point, parent] = chunkParentAt(0); point && parent) servo->CreateFixedJoint(point, parent);
        if (auto [point, parent] = chunkParentAt(1); point && parent) servo->CreateHingeJoint(point, parent);
        servo->SetEnabled(true);
    }
}

void VehicleController::BuildStaticVehicle() {
    if (DynamicBlockBase* selected = selectedDynamicBlock()) selected->SetEnabled(false);
    for (const auto& handle : _blocks) {
        BlockBase* block = handle.Get();
        if (!block) continue;
        if (block->blockType() != BlockType::Base) {
            block->RemoveJoints();
            block->RemoveRigidbody();
        }
        block->SetMass(1);
    }
    ReleaseChunks();
    if (BlockBase* base = baseBlock()) {
        VehicleTreeHelper::BlockList visited;
        BuildChunk(*base, visited);
    }
    UpdateWheelJoints(false);
}

void VehicleController::Move(float direction) {
    for (const auto& wheel : _wheels)
        if (wheel) wheel->SetMotorDirection(direction);
}

void VehicleController::SetSimulationEnabled(bool value) {
    for (const auto& block : _blocks)
        if (block) block->SetSimulationEnabled(value);
    for (const auto& wheel : _wheels)
        if (wheel) wheel->SetSimulationEnabled(value);
}

void VehicleController::SetRigidbodyType(engine::RigidbodyType type) {
    for (const auto& block : _blocks)
        if (block) block->SetRigidbodyType(type);
    for (const auto& wheel : _wheels)
        if (wheel) wheel->SetRigidbodyType(type);
}

void VehicleController::Teleport(engine::Vector3 position) {
    BlockBase* base = baseBlock();
    if (engine::Rigidbody* body = base ? base->rigidbody() : nullptr) body->MovePosition(position.xy());
}

// ---------------------------------------------------------------- keyboard

void VehicleController::OnUpdate() {
    using engine::Input;
    using engine::KeyCode;
    if (!_canManipulate) return;
    static constexpr KeyCode FORWARD[] = {KeyCode::W, KeyCode::Up, KeyCode::D, KeyCode::Right};
    static constexpr KeyCode BACKWARD[] = {KeyCode::S, KeyCode::Down, KeyCode::A, KeyCode::Left};
    auto anyHeld = [](const auto& keys) {
        return std::any_of(std::begin(keys), std::end(keys), [](KeyCode k) { return Input::GetKey(k); });
    };
    auto anyReleased = [](const auto& keys) {
        return std::any_of(std::begin(keys), std::end(keys), [](KeyCode k) { return Input::GetKeyUp(k); });
    };
    // Held keys drive every frame; forward wins over backward.
    if (anyHeld(FORWARD))
        Move(1);
    else if (anyHeld(BACKWARD))
        Move(-1);
    else if (anyReleased(FORWARD) || anyReleased(BACKWARD))
        Move(0);
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
