// Vehicle costs with the game's own templates (assets/Templates/Vehicle):
// - the vehicle text of a 60-part vehicle (50 blocks, 10 wheels): read, write;
// - assembling that vehicle from its text (template instantiation, placing,
//   mounting, linking), without physics;
// - one fixed step of a 30-part vehicle (24 blocks, 6 wheels) driving on flat
//   ground, against Box2D stepping the same bodies, shapes and joints
//   directly. BM_DriveStepRatio times both in the same run and reports
//   engine / Box2D as its "ratio" counter. The vehicle drives right at
//   about 3 m/s, so every REGROUND steps the ground (one flat edge) is laid
//   afresh around it, in both worlds and outside the timing: every timed
//   step is one of a vehicle driving on the ground, however many run.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchVehicles.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Bounds.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/GameComponents.hpp"

namespace {

using Tavelic::Haulstead::Core::Vehicles::BlockBase;
using Tavelic::Haulstead::Core::Vehicles::VehicleController;
using Tavelic::Haulstead::Core::Vehicles::WheelBase;
using Tavelic::Haulstead::Core::VehicleTree::VehicleTreeData;

constexpr float STEP = 0.02f;
constexpr int WARM_UP = 50;
/// Steps between two layings of the ground (about 60 m of driving).
constexpr int REGROUND = 1000;
/// The ground reaches this far behind and ahead of the vehicle when laid.
constexpr float GROUND_BEHIND = 100, GROUND_AHEAD = 1000;

using bench::AssetsDir;
using bench::Train;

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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SixtyParts().size()));
}
BENCHMARK(BM_VehicleTextRead);

/// Read and write of the same text in the same run: "ratio" is read / write
/// (the writer is the baseline), "read_mb_s" the reader's throughput.
void BM_VehicleTextRatio(benchmark::State& state) {
    VehicleTreeData written;
    written.Deserialize(SixtyParts());
    using Clock = std::chrono::steady_clock;
    Clock::duration read{}, write{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            VehicleTreeData data;
            data.Deserialize(SixtyParts());
            benchmark::DoNotOptimize(data);
        }
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(written.Serialize());
        auto t2 = Clock::now();
        read += t1 - t0;
        write += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double readUs = std::chrono::duration<double, std::micro>(read).count() / n;
    const double writeUs = std::chrono::duration<double, std::micro>(write).count() / n;
    state.counters["read_us"] = readUs;
    state.counters["write_us"] = writeUs;
    state.counters["ratio"] = writeUs > 0 ? readUs / writeUs : 0;
    state.counters["read_mb_s"] = readUs > 0 ? static_cast<double>(SixtyParts().size()) / readUs : 0;
}
BENCHMARK(BM_VehicleTextRatio);

void BM_VehicleTextWrite(benchmark::State& state) {
    VehicleTreeData data;
    data.Deserialize(SixtyParts());
    for (auto _ : state) benchmark::DoNotOptimize(data.Serialize());
    state.counters["chars"] = static_cast<double>(data.Serialize().size());
}
BENCHMARK(BM_VehicleTextWrite);

/// A train of about `parts` parts: five blocks to a wheel (60 parts: 50
/// blocks and 10 wheels, as SixtyParts).
std::string TrainOfParts(int parts) { return Train(parts * 5 / 6, parts / 6, 2); }

/// Destroys the vehicle and runs a frame and a fixed step, so each timed
/// assembly starts from the same empty physics world (Box2D's move buffer
/// and contact lists emptied by the step, not growing across iterations).
void Discard(engine::Runtime& runtime, VehicleController* vehicle) {
    engine::Destroy(vehicle->sceneObject());
    runtime.Frame(0);  // deferred destruction
    engine::PhysicsWorld::Get().FixedStep(STEP);
}

/// Assembly of a train of state.range(0) parts from its text, the text read
/// included. "per_part" should stay flat from 30 to 240 parts.
void BM_VehicleAssemblyFromText(benchmark::State& state) {
    UseGameTemplates();
    engine::Runtime runtime;
    const auto source = engine::TemplateRef<VehicleController>::Load("Templates/Vehicle/Vehicle");
    const std::string text = TrainOfParts(static_cast<int>(state.range(0)));
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    std::size_t parts = 0;
    std::uint64_t flushes = 0;
    for (auto _ : state) {
        const std::uint64_t flushesBefore = world.fullFlushCount();
        VehicleTreeData data;
        data.Deserialize(text);
        VehicleController* v = engine::Instantiate(source);
        v->Initialize(data);
        state.PauseTiming();
        flushes = world.fullFlushCount() - flushesBefore;
        parts = v->blocks().size() + v->wheels().size();
        Discard(runtime, v);
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["flushes"] = static_cast<double>(flushes);  // full physics passes in one assembly
    // Inverted rate: timed seconds / (parts x iterations).
    state.counters["per_part"] =
        benchmark::Counter(static_cast<double>(parts) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VehicleAssemblyFromText)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

/// The same run's baseline for the assembly: the vehicle template and one
/// instance of each part template the train uses, as children of the
/// vehicle, without Initialize (no placing, mounting, linking or centre).
/// "ratio" in BM_VehicleAssemblyRatio is assembly / this.
void InstantiateParts(const engine::TemplateRef<VehicleController>& source, const engine::TemplateRef<BlockBase>& hub,
                      const engine::TemplateRef<BlockBase>& connector, const engine::TemplateRef<WheelBase>& wheel,
                      int parts, VehicleController*& out) {
    out = engine::Instantiate(source);
    const int blocks = parts * 5 / 6, wheels = parts / 6;
    for (int id = 1; id < blocks; ++id) engine::Instantiate(id % 2 == 0 ? hub : connector, &out->transform());
    for (int id = 0; id < wheels; ++id) engine::Instantiate(wheel, &out->transform());
    engine::Physics::SyncTransforms();
}

void BM_VehicleAssemblyRatio(benchmark::State& state) {
    UseGameTemplates();
    engine::Runtime runtime;
    const auto source = engine::TemplateRef<VehicleController>::Load("Templates/Vehicle/Vehicle");
    const auto hub = engine::TemplateRef<BlockBase>::Load("Templates/Vehicle/Hub");
    const auto connector = engine::TemplateRef<BlockBase>::Load("Templates/Vehicle/Connector");
    const auto wheel = engine::TemplateRef<WheelBase>::Load("Templates/Vehicle/SmallWheel");
    const int parts = static_cast<int>(state.range(0));
    const std::string text = TrainOfParts(parts);
    engine::PhysicsWorld::Get();
    using Clock = std::chrono::steady_clock;
    Clock::duration assembly{}, baseline{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        VehicleTreeData data;
        data.Deserialize(text);
        VehicleController* v = engine::Instantiate(source);
        v->Initialize(data);
        auto t1 = Clock::now();
        Discard(runtime, v);
        auto t2 = Clock::now();
        InstantiateParts(source, hub, connector, wheel, parts, v);
        auto t3 = Clock::now();
        Discard(runtime, v);
        assembly += t1 - t0;
        baseline += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    const double assemblyUs = std::chrono::duration<double, std::micro>(assembly).count() / n;
    const double baselineUs = std::chrono::duration<double, std::micro>(baseline).count() / n;
    state.counters["assembly_us"] = assemblyUs;
    state.counters["instantiate_us"] = baselineUs;
    state.counters["ratio"] = baselineUs > 0 ? assemblyUs / baselineUs : 0;
}
BENCHMARK(BM_VehicleAssemblyRatio)->Arg(30)->Arg(60)->Arg(240);

/// 24 blocks and 6 wheels, started as a level starts it and driving right.
class EngineDrive {
public:
    EngineDrive() : _runtime(std::make_unique<engine::Runtime>()) {
        UseGameTemplates();
        _ground = _runtime->CreateObject("Ground").AddComponent<engine::EdgeCollider>();
        _ground->SetPoints({{-GROUND_BEHIND, 0}, {GROUND_AHEAD, 0}});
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
    void FixedStep() {
        _world->FixedStep(STEP);
        ++_steps;
    }
    /// Whether the ground is to be laid again before the next step.
    bool groundDue() const { return _steps % REGROUND == 0; }
    /// The ground laid around the vehicle's Base, applied to the world now.
    void LayGround() {
        const float x = _vehicle->baseBlock()->transform().position().x;
        _ground->SetPoints({{x - GROUND_BEHIND, 0}, {x + GROUND_AHEAD, 0}});
        _world->SyncTransforms();
    }
    int bodies() { return _world->nativeWorld().GetBodyCount(); }
    int joints() { return _world->nativeWorld().GetJointCount(); }
    int fixtures() {
        int n = 0;
        for (b2Body* b = _world->nativeWorld().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    }
    VehicleController& vehicle() { return *_vehicle; }
    bool onGround() const { return _vehicle->baseBlock()->transform().position().y > 0; }
    float x() const { return _vehicle->baseBlock()->transform().position().x; }

private:
    std::unique_ptr<engine::Runtime> _runtime;
    VehicleController* _vehicle = nullptr;
    engine::EdgeCollider* _ground = nullptr;
    engine::PhysicsWorld* _world = nullptr;
    std::int64_t _steps = 0;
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
        _ground = _world.CreateBody(&groundDef);
        LayGround(0);

        // Copies the poses and sizes of the engine's vehicle, so both worlds
        // do the same contacts.
        b2BodyDef chassisDef;
        chassisDef.type = b2_dynamicBody;
        const engine::Vector3 base = model.baseBlock()->transform().position();
        chassisDef.position.Set(base.x, base.y);
        b2Body* chassis = _world.CreateBody(&chassisDef);
        _chassis = chassis;
        for (const auto& block : model.blocks()) {
            const engine::Bounds bounds = block->collider()->bounds();
            b2PolygonShape box;
            box.SetAsBox(bounds.extents.x, bounds.extents.y, b2Vec2(bounds.center.x - base.x, bounds.center.y - base.y),
                         0);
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
        _steps = 0;  // the ground is laid on the same steps as the engine's
    }
    /// The chassis still above the ground.
    bool onGround() const { return _chassis->GetPosition().y > 0; }
    void Step() {
        _world.Step(STEP, 8, 3);
        ++_steps;
    }
    bool groundDue() const { return _steps % REGROUND == 0; }
    /// As EngineDrive::LayGround: the edge made afresh around the chassis.
    void LayGround() { LayGround(_chassis->GetPosition().x); }
    int bodies() { return _world.GetBodyCount(); }
    int joints() { return _world.GetJointCount(); }

private:
    void LayGround(float x) {
        if (b2Fixture* old = _ground->GetFixtureList()) _ground->DestroyFixture(old);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(x - GROUND_BEHIND, 0), b2Vec2(x + GROUND_AHEAD, 0));
        _ground->CreateFixture(&edge, 0);
    }
    b2World _world;
    b2Body* _ground = nullptr;
    b2Body* _chassis = nullptr;
    std::int64_t _steps = 0;
};

void BM_DriveFixedStep(benchmark::State& state) {
    EngineDrive drive;
    for (auto _ : state) {
        if (drive.groundDue()) {
            state.PauseTiming();
            drive.LayGround();
            state.ResumeTiming();
        }
        drive.FixedStep();
    }
    state.counters["bodies"] = drive.bodies();
    state.counters["joints"] = drive.joints();
    state.counters["fixtures"] = drive.fixtures();
}
BENCHMARK(BM_DriveFixedStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DDriveStep(benchmark::State& state) {
    EngineDrive model;
    RawDrive raw(model.vehicle());
    for (auto _ : state) {
        if (raw.groundDue()) {
            state.PauseTiming();
            raw.LayGround();
            state.ResumeTiming();
        }
        raw.Step();
    }
    state.counters["bodies"] = raw.bodies();
    state.counters["joints"] = raw.joints();
}
BENCHMARK(BM_RawBox2DDriveStep)->Unit(benchmark::kMicrosecond);

void BM_DriveStepRatio(benchmark::State& state) {
    EngineDrive drive;
    RawDrive raw(drive.vehicle());
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    const float startX = drive.x();
    for (auto _ : state) {
        if (drive.groundDue()) drive.LayGround();
        if (raw.groundDue()) raw.LayGround();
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
    state.counters["driven_m"] = drive.x() - startX;
    if (!drive.onGround() || !raw.onGround()) state.SkipWithError("a vehicle left the ground");
}
BENCHMARK(BM_DriveStepRatio);

}  // namespace

BENCHMARK_MAIN();
