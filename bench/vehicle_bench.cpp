// Vehicle costs with the game's own templates (assets/Templates/Vehicle):
// - the vehicle text of a 60-part vehicle (50 blocks, 10 wheels): read, write;
// - assembling that vehicle from its text (template instantiation, placing,
//   mounting, linking), without physics;
// - one fixed step of a 30-part vehicle (24 blocks, 6 wheels) driving on flat
//   ground, against Box2D stepping the same bodies, shapes and joints
//   directly. BM_DriveStepRatio times both in the same run and reports
//   engine / Box2D as its "ratio" counter.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/GameComponents.hpp"

namespace {

using Tavelic::Haulstead::Core::VehicleTree::VehicleTreeData;
using Tavelic::Haulstead::Core::Vehicles::VehicleController;

constexpr float STEP = 0.02f;
constexpr int WARM_UP = 50;

/// The asset folder: HAULSTEAD_ASSETS in the environment, else the
/// repository's, found from this file.
std::string AssetsDir() {
    if (const char* env = std::getenv("HAULSTEAD_ASSETS")) return env;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

void UseGameTemplates() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    Tavelic::Haulstead::RegisterGameComponents();
    engine::Assets::SetRoot(AssetsDir());
}

/// A straight train from the Base's right: Connector, Hub, Connector, Hub ...
/// (blocks in all, the Base included), with a small wheel under the first
/// `wheels` Hubs taken every `wheelEvery` Hubs.
std::string Train(int blocks, int wheels, int wheelEvery) {
    std::string b = "blocks=0_1", w = "wheels=", j = "block_joints=", m = "wheel_joints=";
    int mounted = 0, hubs = 0;
    for (int id = 1; id < blocks; ++id) {
        const bool hub = id % 2 == 0;
        b.append(",").append(std::to_string(id)).append(hub ? "_2" : "_4");
        // Each block hangs on point 1 of the one before it (the Base's right is point 0).
        if (id > 1) j.append(",");
        j.append(std::to_string(id - 1)).append(id == 1 ? "_0_" : "_1_").append(std::to_string(id)).append("_0");
        if (hub && hubs++ % wheelEvery == 0 && mounted < wheels) {
            if (mounted) {
                w.append(",");
                m.append(",");
            }
            w.append(std::to_string(mounted)).append("_1");
            m.append(std::to_string(id)).append("_0_").append(std::to_string(mounted));
            ++mounted;
        }
    }
    return b + ";" + w + ";" + j + ";" + m + ";";
}

const std::string& SixtyParts() {
    static const std::string text = Train(50, 10, 2);
    return text;
}

void BM_VehicleTextRead(benchmark::State& state) {
    for (auto _ : state) {
        VehicleTreeData data;
        data.Deserialize(SixtyParts());
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_VehicleTextRead);

void BM_VehicleTextWrite(benchmark::State& state) {
    VehicleTreeData data;
    data.Deserialize(SixtyParts());
    for (auto _ : state) benchmark::DoNotOptimize(data.Serialize());
    state.counters["chars"] = static_cast<double>(data.Serialize().size());
}
BENCHMARK(BM_VehicleTextWrite);

void BM_VehicleAssemblyFromText(benchmark::State& state) {
    UseGameTemplates();
    engine::Runtime runtime;
    const auto source = engine::TemplateRef<VehicleController>::Load("Templates/Vehicle/Vehicle");
    std::size_t parts = 0;
    for (auto _ : state) {
        VehicleTreeData data;
        data.Deserialize(SixtyParts());
        VehicleController* v = engine::Instantiate(source);
        v->Initialize(data);
        state.PauseTiming();
        parts = v->blocks().size() + v->wheels().size();
        engine::Destroy(v->sceneObject());
        runtime.Frame(0);  // deferred destruction
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_VehicleAssemblyFromText)->Unit(benchmark::kMicrosecond);

/// 24 blocks and 6 wheels, started as a level starts it and driving right.
class EngineDrive {
public:
    EngineDrive() : _runtime(std::make_unique<engine::Runtime>()) {
        UseGameTemplates();
        _runtime->CreateObject("Ground").AddComponent<engine::EdgeCollider>()->SetPoints({{-100, 0}, {1000, 0}});
        VehicleTreeData data;
        data.Deserialize(Train(24, 6, 2));
        _vehicle = engine::Instantiate(engine::TemplateRef<VehicleController>::Load("Templates/Vehicle/Vehicle"),
                                       engine::Vector3(0, 1.07f, 0), engine::Quaternion::identity());
        _vehicle->Initialize(data);
        _vehicle->CreateJoints();
        _vehicle->SetRigidbodyType(engine::RigidbodyType::Dynamic);
        _world = &engine::PhysicsWorld::Get();
        _world->nativeWorld().SetAllowSleeping(false);
        _vehicle->Move(1);
        for (int i = 0; i < WARM_UP; ++i) _runtime->Frame(STEP);
    }
    void FixedStep() { _world->FixedStep(STEP); }
    int bodies() { return _world->nativeWorld().GetBodyCount(); }
    int joints() { return _world->nativeWorld().GetJointCount(); }
    int fixtures() {
        int n = 0;
        for (b2Body* b = _world->nativeWorld().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    }
    VehicleController& vehicle() { return *_vehicle; }

private:
    std::unique_ptr<engine::Runtime> _runtime;
    VehicleController* _vehicle = nullptr;
    engine::PhysicsWorld* _world = nullptr;
};

/// Sets a body's mass as the engine does: the shapes' inertia scaled with it.
void SetMass(b2Body& body, float mass) {
    b2MassData data;
    body.GetMassData(&data);
    const float scale = mass / data.mass;
    data.I = (data.I - data.mass * b2Dot(data.center, data.center)) * scale + mass * b2Dot(data.center, data.center);
    data.mass = mass;
    body.SetMassData(&data);
}

/// The same world in Box2D: the chassis as one body with a box per block,
/// a circle body per wheel, a wheel joint with motor and spring per wheel.
class RawDrive {
public:
    explicit RawDrive(VehicleController& model) : _world(b2Vec2(0, -9.81f)) {
        _world.SetAllowSleeping(false);
        b2BodyDef groundDef;
        b2Body* ground = _world.CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-100, 0), b2Vec2(1000, 0));
        ground->CreateFixture(&edge, 0);

        // Copies the poses and sizes of the engine's vehicle, so both worlds
        // do the same contacts.
        b2BodyDef chassisDef;
        chassisDef.type = b2_dynamicBody;
        const engine::Vector3 base = model.baseBlock()->transform().position();
        chassisDef.position.Set(base.x, base.y);
        b2Body* chassis = _world.CreateBody(&chassisDef);
        for (const auto& block : model.blocks()) {
            const engine::Bounds bounds = block->collider()->bounds();
            b2PolygonShape box;
            box.SetAsBox(bounds.extents.x, bounds.extents.y, b2Vec2(bounds.center.x - base.x, bounds.center.y - base.y), 0);
            b2FixtureDef f;
            f.shape = &box;
            f.density = 1;
            f.friction = 0.6f;
            chassis->CreateFixture(&f);
        }
        SetMass(*chassis, static_cast<float>(model.blocks().size()));

        for (const auto& wheel : model.wheels()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            const engine::Vector3 at = wheel->transform().position();
            def.position.Set(at.x, at.y);
            b2Body* body = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef f;
            f.shape = &circle;
            f.density = 1;
            f.friction = 1;
            body->CreateFixture(&f);
            SetMass(*body, 0.5f);
            b2WheelJointDef j;
            j.Initialize(chassis, body, body->GetPosition(), b2Vec2(0, 1));
            j.enableMotor = true;
            j.motorSpeed = -600 * b2_pi / 180;
            j.maxMotorTorque = 25;
            b2LinearStiffness(j.stiffness, j.damping, 6.0f, 0.7f, chassis, body);
            _world.CreateJoint(&j);
        }
        for (int i = 0; i < WARM_UP; ++i) Step();
    }
    void Step() { _world.Step(STEP, 8, 3); }
    int bodies() { return _world.GetBodyCount(); }
    int joints() { return _world.GetJointCount(); }

private:
    b2World _world;
};

void BM_DriveFixedStep(benchmark::State& state) {
    EngineDrive drive;
    for (auto _ : state) drive.FixedStep();
    state.counters["bodies"] = drive.bodies();
    state.counters["joints"] = drive.joints();
    state.counters["fixtures"] = drive.fixtures();
}
BENCHMARK(BM_DriveFixedStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DDriveStep(benchmark::State& state) {
    EngineDrive model;
    RawDrive raw(model.vehicle());
    for (auto _ : state) raw.Step();
    state.counters["bodies"] = raw.bodies();
    state.counters["joints"] = raw.joints();
}
BENCHMARK(BM_RawBox2DDriveStep)->Unit(benchmark::kMicrosecond);

void BM_DriveStepRatio(benchmark::State& state) {
    EngineDrive drive;
    RawDrive raw(drive.vehicle());
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        drive.FixedStep();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["box2d_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0 ? engineUs / rawUs : 0;
}
BENCHMARK(BM_DriveStepRatio);

}  // namespace

BENCHMARK_MAIN();
