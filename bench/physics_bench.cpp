// One fixed step of a chain of 30 boxes joined by 15 hinges and 14 welds,
// lying on a ground edge: through the engine's physics components, and
// through Box2D directly with the same bodies, shapes and joints. Sleeping
// is off in both so every step does the full work. BM_StepRatio times both
// in the same run and reports engine / Box2D as its "ratio" counter.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace {

constexpr int BODIES = 30;
constexpr float STEP = 0.02f;
// The raw boxes are 1 wide, so this leaves gaps of 0.05 between neighbours.
constexpr float PITCH = 1.05f;  // box centres apart
// 20 steps of 0.02 s are 0.4 s, while a box falling freely through its 0.05 of clearance lands in
// about 0.1 s, so timing starts with the chain already on the ground.
constexpr int WARM_UP = 20;

// Both chains place their boxes through this, so their layouts can't drift apart. Box 29 sits at x
// = 30.45, well inside the ground edge that ends at 100.
engine::Vector2 BoxAt(int i) { return {PITCH * static_cast<float>(i), 0.55f}; }

class EngineChain {
public:
    EngineChain() : _runtime(std::make_unique<engine::Runtime>()) {
        engine::SceneObject& ground = _runtime->CreateObject("Ground");
        ground.AddComponent<engine::EdgeCollider>()->SetPoints({{-100, 0}, {100, 0}});
        std::vector<engine::Rigidbody*> bodies;
        for (int i = 0; i < BODIES; ++i) {
            engine::SceneObject& o = _runtime->CreateObject("Link" + std::to_string(i));
            o.transform().SetPosition(BoxAt(i));
            o.AddComponent<engine::BoxCollider>();
            bodies.push_back(o.AddComponent<engine::Rigidbody>());
            if (i == 0) continue;
            engine::Joint* joint = nullptr;
            // Odd links get hinges (1, 3, ... 29: 15 of them), even ones welds (2, 4, ... 28: 14).
            // RawChain has to alternate the same way.
            if (i % 2)
                joint = o.AddComponent<engine::HingeJoint>();
            else
                joint = o.AddComponent<engine::FixedJoint>();
            // Relative to this box: 0.525 to its left, halfway to the previous centre. For box 1
            // at x = 1.05 that is world x = 0.525.
            joint->SetAnchor({-PITCH * 0.5f, 0});
            joint->SetConnectedBody(bodies[static_cast<std::size_t>(i - 1)]);
        }
        _world = &engine::PhysicsWorld::Get();
        _world->nativeWorld().SetAllowSleeping(false);
        for (int i = 0; i < WARM_UP; ++i) _runtime->Frame(STEP);
    }

    void FixedStep() { _world->FixedStep(STEP); }
    // Goes through the whole runtime frame, where FixedStep() calls the physics world alone.
    void Frame() { _runtime->Frame(STEP); }
    int jointCount() { return _world->nativeWorld().GetJointCount(); }

private:
    std::unique_ptr<engine::Runtime> _runtime;
    // Not owned, only borrowed from PhysicsWorld::Get().
    engine::PhysicsWorld* _world = nullptr;
};

class RawChain {
public:
    RawChain() : _world(b2Vec2(0, -9.81f)) {
        _world.SetAllowSleeping(false);
        b2BodyDef groundDef;
        b2Body* ground = _world.CreateBody(&groundDef);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-100, 0), b2Vec2(100, 0));
        ground->CreateFixture(&edge, 0);

        // CreateFixture clones the shape, so one local box can serve every body.
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2Body* previous = nullptr;
        for (int i = 0; i < BODIES; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            engine::Vector2 at = BoxAt(i);
            def.position.Set(at.x, at.y);
            def.angularDamping = 0.05f;
            b2Body* body = _world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &box;
            // Over a 1 x 1 box this gives a mass of 1.
            fixture.density = 1;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            if (previous) {
                b2Vec2 anchor(at.x - PITCH * 0.5f, at.y);
                if (i % 2) {
                    b2RevoluteJointDef j;
                    // Initialize takes a world-space anchor and derives both local anchors from
                    // the bodies' current poses, so the bodies must be in place first.
                    j.Initialize(body, previous, anchor);
                    _world.CreateJoint(&j);
                } else {
                    b2WeldJointDef j;
                    j.Initialize(body, previous, anchor);
                    _world.CreateJoint(&j);
                }
            }
            previous = body;
        }
        for (int i = 0; i < WARM_UP; ++i) Step();
    }

    // 8 velocity and 3 position iterations; the solver's cost depends on both, so changing them
    // shifts the ratio.
    void Step() { _world.Step(STEP, 8, 3); }

private:
    b2World _world;
};

void BM_EngineFixedStep(benchmark::State& state) {
    EngineChain chain;
    for (auto _ : state) chain.FixedStep();
    // 29 when every link after the first box has its joint.
    state.counters["joints"] = chain.jointCount();
}
BENCHMARK(BM_EngineFixedStep);

void BM_EngineFrame(benchmark::State& state) {
    EngineChain chain;
    for (auto _ : state) chain.Frame();
}
BENCHMARK(BM_EngineFrame);

void BM_RawBox2DStep(benchmark::State& state) {
    RawChain chain;
    for (auto _ : state) chain.Step();
}
BENCHMARK(BM_RawBox2DStep);

void BM_StepRatio(benchmark::State& state) {
    EngineChain engineChain;
    RawChain rawChain;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    // Stepping both chains in each iteration spreads a slow spell of the machine over both sums.
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineChain.FixedStep();
        // Ends the engine's interval and starts Box2D's, so no time falls between them.
        auto t1 = Clock::now();
        rawChain.Step();
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
    }
    double n = static_cast<double>(state.iterations());
    double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine_us"] = engineUs;
    state.counters["box2d_us"] = rawUs;
    // 30 us against 20 us gives 1.5; a zero Box2D time reports 0 instead of dividing by it.
    state.counters["ratio"] = rawUs > 0 ? engineUs / rawUs : 0;
}
BENCHMARK(BM_StepRatio);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
