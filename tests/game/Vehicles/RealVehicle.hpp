#pragma once
// The game's own vehicle templates (assets/Templates/Vehicle), assembled and
// started the way a level does it, on ground made of edge colliders.

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameComponents.hpp"

namespace Tavelic::Haulstead::Vehicles::Testing {

using Core::Vehicles::BlockBase;
using Core::Vehicles::VehicleController;

inline constexpr const char* VEHICLE_TEMPLATE = "Templates/Vehicle/Vehicle";
/// The start vehicle of the balance asset: Hub-Connector-Base-Connector-Hub,
/// a small wheel under each Hub.
inline constexpr const char* STARTER =
    "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;wheel_joints=2_0_0,4_0_1;";
/// Base centre above the ground line when the small wheels just touch it:
/// the Hub's axle hangs 0.75 below the chassis and the wheel is 0.3 round.
inline constexpr float STARTER_CLEARANCE = 0.75f + 0.3f + 0.02f;

inline void UseGameTemplates() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameComponents();
    engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
}
inline void StopUsingGameTemplates() { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }

/// A static ground line through the points.
inline engine::EdgeCollider* MakeGround(engine::Runtime& rt, std::vector<engine::Vector2> points) {
    engine::SceneObject& ground = rt.CreateObject("Ground");
    auto* edge = ground.AddComponent<engine::EdgeCollider>();
    edge->SetPoints(std::move(points));
    return edge;
}

/// Instantiates and assembles a vehicle at the pose; nothing physical yet.
inline VehicleController* Assemble(const std::string& text, engine::Vector2 at = {}, float angle = 0) {
    Core::VehicleTree::VehicleTreeData data;
    data.Deserialize(text);
    VehicleController* v = engine::Instantiate(engine::TemplateRef<VehicleController>::Load(VEHICLE_TEMPLATE),
                                               engine::Vector3(at.x, at.y, 0), engine::Quaternion::Euler(0, 0, angle));
    v->Initialize(data);
    return v;
}

/// Assembled, jointed and switched on as a level starts it: simulation off
/// for the first frame, then on, with keyboard driving.
inline VehicleController* StartInLevel(engine::Runtime& rt, const std::string& text, engine::Vector2 at = {},
                                       float angle = 0) {
    VehicleController* v = Assemble(text, at, angle);
    v->CreateJoints();
    v->SetRigidbodyType(engine::RigidbodyType::Dynamic);
    v->SetSimulationEnabled(false);
    rt.Frame(1.0f / 60.0f);
    v->SetSimulationEnabled(true);
    v->SetCanManipulate(true);
    return v;
}

inline BlockBase* BlockWithId(const VehicleController* v, int id) {
    for (const auto& b : v->blocks())
        if (b && b->id() == id) return b.Get();
    return nullptr;
}

/// Angle of the transform's x axis in the world, degrees in (-180, 180].
inline float WorldAngle(const engine::Transform& t) {
    const engine::Vector3 x = t.TransformVector(engine::Vector3::right());
    return std::atan2(x.y, x.x) * engine::RAD2DEG;
}

}  // namespace Tavelic::Haulstead::Vehicles::Testing
