#pragma once
// Blocks and wheels built by code the way a template builds them: objects
// and components are made inside a construction scope, the authored fields
// go through the classes' own field tables, and only then do the creation
// hooks run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameComponents.hpp"

namespace Tavelic::Haulstead::Core::Vehicles::Testing {

/// The component classes the test templates name, and their folder
/// (tests/data/vehicles; written by make_test_templates.py there).
inline void UseTestTemplates() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameComponents();
    engine::Assets::SetRoot(std::string(HAULSTEAD_TEST_DATA) + "/vehicles");
}
inline void StopUsingTestTemplates() { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }

/// Resolves {"component": id} to live components registered with Ref.
class LiveRefs final : public engine::ReadContext {
public:
    engine::JSON Ref(engine::Component& c) {
        _targets.push_back(&c);
        return engine::JSON{{"component", static_cast<std::int64_t>(_targets.size() - 1)}};
    }
    engine::RefTarget ResolveComponent(std::int64_t id, const engine::JSONPath& at) override {
        if (id < 0 || id >= static_cast<std::int64_t>(_targets.size())) Fail(at, "no such test component");
        engine::Component* c = _targets[static_cast<std::size_t>(id)];
        return {&c->sceneObject(), c, nullptr};
    }

private:
    std::vector<engine::Component*> _targets;
};

template <typename T>
void ApplyFields(T& component, const engine::JSON& fields, LiveRefs& refs) {
    engine::FieldsOf<T>().ReadObject(&component, fields, refs, engine::JSONPath{});
}

/// A point: local position and the angle of its right axis, in degrees.
struct PointSpec {
    float x = 0, y = 0, angle = 0;
};

struct BlockSpec {
    std::string name;
    Static::BlockType type = Static::BlockType::Hub;
    std::vector<PointSpec> points;
    std::vector<PointSpec> mounts;
    /// What the template stores as each point's index (the block renumbers).
    std::int32_t storedIndex = 0;
    /// Child objects with a sprite renderer each, listed in _sprites.
    int sprites = 0;
};

/// Creates the block (of class T) as a child of parent (or at the root).
template <typename T = BlockBase>
T* MakeBlock(const BlockSpec& spec, engine::Transform* parent = nullptr) {
    engine::Runtime& rt = engine::Runtime::Get();
    T* block = nullptr;
    engine::SceneObject* root = nullptr;
    {
        engine::Runtime::ConstructionScope scope(rt);
        LiveRefs refs;
        root = &rt.CreateObject(spec.name, parent);
        block = root->AddComponent<T>();
        engine::JSON points = engine::JSON::array(), mounts = engine::JSON::array(), sprites = engine::JSON::array();
        auto place = [&](const PointSpec& p, const std::string& name) -> engine::SceneObject& {
            engine::SceneObject& o = rt.CreateObject(name, &root->transform());
            o.transform().SetLocalPosition({p.x, p.y, 0});
            o.transform().SetLocalEulerAngles({0, 0, p.angle});
            return o;
        };
        for (std::size_t i = 0; i < spec.points.size(); ++i) {
            auto* point = place(spec.points[i], spec.name + ".p" + std::to_string(i))
                              .template AddComponent<BlockConnectionPoint>();
            ApplyFields(*point, {{"index", spec.storedIndex}, {"_block", refs.Ref(*block)}}, refs);
            points.push_back(refs.Ref(*point));
        }
        for (std::size_t i = 0; i < spec.mounts.size(); ++i) {
            auto* mount = place(spec.mounts[i], spec.name + ".w" + std::to_string(i))
                              .template AddComponent<WheelConnectionPoint>();
            ApplyFields(*mount, {{"index", spec.storedIndex}, {"_block", refs.Ref(*block)}}, refs);
            mounts.push_back(refs.Ref(*mount));
        }
        for (int i = 0; i < spec.sprites; ++i) {
            auto* sprite = rt.CreateObject(spec.name + ".s" + std::to_string(i), &root->transform())
                               .AddComponent<engine::SpriteRenderer>();
            sprites.push_back(refs.Ref(*sprite));
        }
        ApplyFields(*block,
                    {{"_blockType", static_cast<int>(spec.type)},
                     {"_blockConnectionPoints", points},
                     {"_wheelConnectionPoints", mounts},
                     {"_sprites", sprites}},
                    refs);
    }
    rt.Awaken(*root);
    return block;
}

inline WheelBase* MakeWheel(const std::string& name, Static::WheelType type = Static::WheelType::Small) {
    engine::Runtime& rt = engine::Runtime::Get();
    WheelBase* wheel = nullptr;
    engine::SceneObject* root = nullptr;
    {
        engine::Runtime::ConstructionScope scope(rt);
        LiveRefs refs;
        root = &rt.CreateObject(name);
        wheel = root->AddComponent<WheelBase>();
        ApplyFields(*wheel, {{"_wheelType", static_cast<int>(type)}}, refs);
    }
    rt.Awaken(*root);
    return wheel;
}

/// Links two block points both ways, as the vehicle and the editor do.
inline void Link(BlockBase* a, std::size_t pointA, BlockBase* b, std::size_t pointB) {
    BlockConnectionPoint* p = a->blockConnectionPoints().at(pointA).Get();
    BlockConnectionPoint* q = b->blockConnectionPoints().at(pointB).Get();
    p->Connect(q);
    q->Connect(p);
}

inline void Mount(BlockBase* block, std::size_t mount, WheelBase* wheel) {
    WheelConnectionPoint* m = block->wheelConnectionPoints().at(mount).Get();
    m->Connect(wheel);
    wheel->Connect(m);
}

inline BlockConnectionPoint* PointOf(BlockBase* block, std::size_t i) {
    return block->blockConnectionPoints().at(i).Get();
}
inline WheelConnectionPoint* MountOf(BlockBase* block, std::size_t i) {
    return block->wheelConnectionPoints().at(i).Get();
}

/// A block with n points spread around its origin (geometry is not used).
inline BlockBase* Simple(const std::string& name, Static::BlockType type, std::size_t points, std::size_t mounts = 0) {
    BlockSpec spec{name, type, {}, {}};
    for (std::size_t i = 0; i < points; ++i) spec.points.push_back({static_cast<float>(i), 0, 0});
    for (std::size_t i = 0; i < mounts; ++i) spec.mounts.push_back({0, -static_cast<float>(i), 0});
    return MakeBlock(spec);
}

}  // namespace Tavelic::Haulstead::Core::Vehicles::Testing
