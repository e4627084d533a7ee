// One headless frame of the heaviest campaign level (most bodies, joints and
// shapes) with its reference vehicle driving, in the campaign tests' level
// runner (the level's scenes and controller, no UI module), against raw
// Box2D stepping a copy of the same bodies, shapes and joints taken from the
// level's own world in the same run. BM_CampaignFrameRatio reports frame /
// Box2D step as "ratio". Every frame advances 0.02 s, the fixed step, so it
// runs exactly one physics step, and the copy steps 0.02 s too. The level is
// loaded again every BATCH frames (outside the timing), so every timed frame
// is the vehicle driving from the start, never a vehicle past the level's
// end. bench/level_bench.cpp's BM_HeaviestLevelFrame times the same level
// in the whole headless player.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/physics/PhysicsWorld.hpp"

// The level runner reads the repository's assets, where the player finds them.
#define HAULSTEAD_ASSETS_DIR std::string(HAULSTEAD_DEFAULT_ASSETS)
#include "tests/game/Campaign/CampaignTesting.hpp"

namespace {

using Tavelic::Haulstead::Campaign::Testing::LevelRun;

const std::filesystem::path ROOT = std::filesystem::path(HAULSTEAD_DEFAULT_ASSETS).parent_path();
constexpr float STEP = 0.02f;  // the fixed step: one physics step per frame
constexpr int WARM_UP = 15;    // frames from the start of driving to the first timed one
constexpr int BATCH = 75;      // timed frames per load of the level
constexpr int BATCHES = 40;
constexpr int TIMED_FRAMES = BATCH * BATCHES;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path VehicleFile(int level) {
    return ROOT / "tests" / "data" / "campaign" / ("Level" + std::to_string(level) + ".vehicle.txt");
}

std::unique_ptr<LevelRun> StartLevel(int level) {
    std::string vehicle = Read(VehicleFile(level));
    while (!vehicle.empty() && (vehicle.back() == '\n' || vehicle.back() == '\r')) vehicle.pop_back();
    auto run = std::make_unique<LevelRun>(vehicle, "1 key_down d\n", "bench.input");
    const std::string error = run->Load(level);
    if (!error.empty()) {
        std::fprintf(stderr, "level %d: %s\n", level, error.c_str());
        return nullptr;
    }
    return run;
}

int Weight(b2World& world) {
    int n = world.GetBodyCount() + world.GetJointCount();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

/// The level whose world has the most bodies, shapes and joints.
int HeaviestLevel() {
    int best = 1, bestWeight = -1;
    for (int level = 1; std::filesystem::exists(VehicleFile(level)); ++level) {
        auto run = StartLevel(level);
        if (!run) continue;
        const int w = Weight(engine::PhysicsWorld::Get().nativeWorld());
        if (w > bestWeight) best = level, bestWeight = w;
    }
    return best;
}

/// A copy of a Box2D world: bodies with their pose, velocity and mass,
/// every fixture, and the wheel, revolute and prismatic joints.
class RawCopy {
public:
    explicit RawCopy(b2World& source) : _world(source.GetGravity()) {
        _world.SetAllowSleeping(false);
        std::map<b2Body*, b2Body*> bodies;
        for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            b2Body* copy = _world.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            if (def.type == b2_dynamicBody) {
                b2MassData mass;
                b->GetMassData(&mass);
                copy->SetMassData(&mass);
            }
            bodies[b] = copy;
        }
        for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
            b2Body* a = bodies[j->GetBodyA()];
            b2Body* b = bodies[j->GetBodyB()];
            if (j->GetType() == e_wheelJoint) {
                auto* w = static_cast<b2WheelJoint*>(j);
                b2WheelJointDef d;
                d.Initialize(a, b, j->GetAnchorB(), w->GetLocalAxisA());
                d.localAnchorA = w->GetLocalAnchorA();
                d.localAnchorB = w->GetLocalAnchorB();
                d.localAxisA = w->GetLocalAxisA();
                d.enableMotor = w->IsMotorEnabled();
                d.motorSpeed = w->GetMotorSpeed();
                d.maxMotorTorque = w->GetMaxMotorTorque();
                d.stiffness = w->GetStiffness();
                d.damping = w->GetDamping();
                d.collideConnected = j->GetCollideConnected();
                _world.CreateJoint(&d);
            } else if (j->GetType() == e_revoluteJoint) {
                auto* r = static_cast<b2RevoluteJoint*>(j);
                b2RevoluteJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = r->GetLocalAnchorA();
                d.localAnchorB = r->GetLocalAnchorB();
                d.referenceAngle = r->GetReferenceAngle();
                d.enableLimit = r->IsLimitEnabled();
                d.lowerAngle = r->GetLowerLimit();
                d.upperAngle = r->GetUpperLimit();
                d.enableMotor = r->IsMotorEnabled();
                d.motorSpeed = r->GetMotorSpeed();
                d.maxMotorTorque = r->GetMaxMotorTorque();
                d.collideConnected = j->GetCollideConnected();
                _world.CreateJoint(&d);
            } else if (j->GetType() == e_prismaticJoint) {
                auto* p = static_cast<b2PrismaticJoint*>(j);
                b2PrismaticJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = p->GetLocalAnchorA();
                d.localAnchorB = p->GetLocalAnchorB();
                d.localAxisA = p->GetLocalAxisA();
                d.referenceAngle = p->GetReferenceAngle();
                d.enableLimit = p->IsLimitEnabled();
                d.lowerTranslation = p->GetLowerLimit();
                d.upperTranslation = p->GetUpperLimit();
                d.enableMotor = p->IsMotorEnabled();
                d.motorSpeed = p->GetMotorSpeed();
                d.maxMotorForce = p->GetMaxMotorForce();
                d.collideConnected = j->GetCollideConnected();
                _world.CreateJoint(&d);
            }
        }
    }
    void Step() { _world.Step(STEP, 8, 3); }
    int weight() { return Weight(_world); }

private:
    b2World _world;
};

void BM_CampaignFrameRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int level = HeaviestLevel();
    std::unique_ptr<LevelRun> run;
    std::unique_ptr<RawCopy> raw;
    auto load = [&] {
        raw.reset();
        run.reset();
        run = StartLevel(level);
        if (!run) return false;
        engine::PhysicsWorld::Get().nativeWorld().SetAllowSleeping(false);
        for (int i = 0; i < WARM_UP; ++i) run->runtime.Frame(STEP);
        raw = std::make_unique<RawCopy>(engine::PhysicsWorld::Get().nativeWorld());
        return true;
    };
    if (!load()) {
        state.SkipWithError("the level did not start");
        return;
    }
    Clock::duration frameTime{}, rawTime{};
    int inBatch = 0;
    for (auto _ : state) {
        if (inBatch == BATCH) {
            if (run->controller->isCompleted()) {
                state.SkipWithError("the level was completed inside a batch");
                return;
            }
            if (!load()) {
                state.SkipWithError("the level did not start again");
                return;
            }
            inBatch = 0;
        }
        auto t0 = Clock::now();
        run->runtime.Frame(STEP);
        auto t1 = Clock::now();
        raw->Step();
        auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        frameTime += t1 - t0;
        rawTime += t2 - t1;
        ++inBatch;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["level"] = level;
    state.counters["world_items"] = Weight(engine::PhysicsWorld::Get().nativeWorld());
    state.counters["raw_items"] = raw->weight();
    state.counters["frame_us"] = frameUs;
    state.counters["box2d_us"] = rawUs;
    state.counters["ratio"] = rawUs > 0 ? frameUs / rawUs : 0;
}
BENCHMARK(BM_CampaignFrameRatio)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(TIMED_FRAMES);

}  // namespace

BENCHMARK_MAIN();
