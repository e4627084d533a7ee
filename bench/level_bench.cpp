// One headless frame of level 1 as the player runs it: the real start-up
// (services, UI module, the "Level" and "Level1" scenes, the level window
// and the first-level hint) on a fresh data folder, the real assets, the
// vehicle driving right because the pointer holds the level window's drive
// button. Two vehicles: the balance's start vehicle (5 blocks, 2 wheels)
// and a 30-part two-deck truck (the Base, 23 Hubs, 6 small wheels).
//
// Every frame advances 0.02 s, the fixed step, so each frame runs exactly
// one physics step. The level is restarted through the game controller
// every BATCH frames (outside the timing), so the vehicle is always driving
// on level 1's ground and never reaches the cargo; at the end of each batch
// the bench checks that the vehicle still stands on its wheels on the
// ground, in the engine and in the raw copy, and fails otherwise.
//
// BM_Level1Frame: the time column is one frame. In the same run, a fresh
// b2World holding a copy of the engine's bodies, fixtures and joints (made
// after the warm-up of each batch) is stepped once per frame with the same
// step and iterations and no listener: "box2d_us" and "frame_per_box2d".
// Every other batch runs with probes between the engine's systems, which
// split the frame into
//   physics  OnFixedUpdate, the physics world's fixed step, interpolation
//   logic    every behaviour's OnUpdate and OnLateUpdate (level controller,
//            camera controller, sky, parallax, indicators, windows,
//            modules), routines, and the follow camera
//   ui       the UI system: layout refresh and pointer events at the frame
//            start, the refresh and overlay hand-over after the late phase
//   draw     the render phase (headless: draws nothing)
//   other    input, SDK callbacks, tweens, audio, end of frame, the probes
// as percentages of the probed frame ("probe_us" is what the probes add).
//
// BM_HeaviestLevelFrame: the same frame on the campaign level whose world,
// with its reference vehicle (tests/data/campaign), has the most bodies,
// fixtures and joints ("level" says which; each level is loaded once to
// weigh it), restarted and checked the same way.
//
// BM_Level1SoftwareDraw: what a headless frame does not do: the software
// off-screen drawing of the same frame that screenshots use (world sprites
// and the UI canvases into a 1280 x 720 surface), timed alone.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/HeadlessGame.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Level/ActionButton.hpp"
#include "game/UI/Windows/Level/LevelWindow.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Tavelic::Haulstead::Core::Levels::LevelController;
using Tavelic::Haulstead::Core::Vehicles::VehicleController;

constexpr float FRAME = 0.02f;
constexpr int BATCH = 75;    // 1.5 s of driving: short of the cargo with either vehicle
constexpr int WARM_UP = 15;  // frames from the press to the first measured frame
constexpr int BATCHES = 40;  // per run; every other one probed
constexpr int MAX_LOAD_FRAMES = 600;

// ------------------------------------------------------------- vehicles

/// The 30-part truck: a lower deck of the Base with 6 Hubs to its right and
/// 5 to its left, a small wheel under every other Hub, and a Hub standing on
/// the top point of each of those 12 blocks.
std::string TwoDeckTruck() {
    std::string blocks = "blocks=0_1", joints = "block_joints=", wheels = "wheels=", mounts = "wheel_joints=";
    auto add = [](std::string& list, const std::string& item, bool first) {
        list.append(first ? "" : ",").append(item);
    };
    int id = 1;
    // Right: Base point 0, then each Hub's point 1, to the next Hub's point 0.
    for (int i = 0; i < 6; ++i, ++id) {
        add(blocks, std::to_string(id) + "_2", false);
        add(joints, i == 0 ? "0_0_1_0" : std::to_string(id - 1) + "_1_" + std::to_string(id) + "_0", i == 0);
    }
    // Left: Base point 1, then each Hub's point 0, to the next Hub's point 1.
    for (int i = 0; i < 5; ++i, ++id) {
        add(blocks, std::to_string(id) + "_2", false);
        add(joints, (i == 0 ? "0_1_" : std::to_string(id - 1) + "_0_") + std::to_string(id) + "_1", false);
    }
    const int lower = id;  // Base and 11 Hubs
    // Upper deck: a Hub on the top point (2) of each lower block.
    for (int below = 0; below < lower; ++below, ++id) {
        add(blocks, std::to_string(id) + "_2", false);
        add(joints, std::to_string(below) + "_2_" + std::to_string(id) + "_0", false);
    }
    const int mounted[] = {1, 3, 5, 7, 9, 11};
    for (int w = 0; w < 6; ++w) {
        add(wheels, std::to_string(w) + "_1", w == 0);
        add(mounts, std::to_string(mounted[w]) + "_0_" + std::to_string(w), w == 0);
    }
    return blocks + ";" + wheels + ";" + joints + ";" + mounts + ";";
}

struct VehicleCase {
    const char* name;
    /// Empty: the balance's start vehicle, as a first launch stores it.
    std::string text;
    /// Blocks and wheels the level must show (0: not checked).
    std::size_t parts;
    int level = 1;
};

const VehicleCase& StartVehicle() {
    static const VehicleCase c{"start_vehicle", "", 7};
    return c;
}
const VehicleCase& ThirtyParts() {
    static const VehicleCase c{"30_parts", TwoDeckTruck(), 30};
    return c;
}

const std::filesystem::path CAMPAIGN_DATA =
    std::filesystem::path(HAULSTEAD_DEFAULT_ASSETS).parent_path() / "tests" / "data" / "campaign";

/// A campaign level's reference vehicle (tests/data/campaign), or empty.
std::string ReferenceVehicle(int level) {
    std::ifstream in(CAMPAIGN_DATA / ("Level" + std::to_string(level) + ".vehicle.txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string out = text.str();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

/// Bodies, fixtures and joints of a world.
int WorldWeight(b2World& world) {
    int n = world.GetBodyCount() + world.GetJointCount();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

const VehicleCase& HeaviestCampaignLevel();

// ------------------------------------------------------------ phase probes

enum Bucket { PHYSICS, LOGIC, UI, DRAW, OTHER, BUCKET_COUNT };
constexpr const char* BUCKET_NAMES[BUCKET_COUNT] = {"physics", "logic", "ui", "draw", "other"};
enum Phase { BEGIN, FIXED, AFTER_UPDATE, AFTER_LATE, RENDER, END };
constexpr unsigned Bit(Phase p) { return 1u << p; }
constexpr unsigned ALL_PHASES = 0x3F;

// Probes sit between the engine's system orders (Runtime.hpp), and each
// reads the clock only in the phases where it bounds something, so a frame
// takes 24 readings.
struct ProbeSpec {
    int order;
    unsigned phases;
};
constexpr std::array<ProbeSpec, 8> PROBES = {{
    {0, ALL_PHASES},                        // 0: the phase starts
    {250, Bit(FIXED) | Bit(AFTER_UPDATE)},  // 1, 2: around physics (300)
    {350, Bit(FIXED) | Bit(AFTER_UPDATE)},
    {450, Bit(BEGIN) | Bit(AFTER_LATE)},  // 3, 4: around the UI (500)
    {550, Bit(BEGIN) | Bit(AFTER_LATE)},
    {650, Bit(AFTER_LATE) | Bit(RENDER)},  // 5, 6: around rendering (700)
    {750, Bit(AFTER_LATE) | Bit(RENDER)},
    {900, ALL_PHASES},  // 7: the phase ends (after audio, 800)
}};

/// From one probe to the next one of the same phase.
Bucket SegmentBucket(Phase phase, int from, int to) {
    if (from == 1 && to == 2) return PHYSICS;
    if (from == 3 && to == 4) return UI;
    if (from == 5 && to == 6) return phase == RENDER ? DRAW : LOGIC;  // late phase: the follow camera
    return OTHER;
}
/// What runs before a phase's first probe, after the previous phase.
Bucket GapBucket(Phase phase) {
    switch (phase) {
        case FIXED:
            return PHYSICS;  // OnFixedUpdate (the first one after the pending OnStart calls)
        case AFTER_UPDATE:
            return LOGIC;  // OnUpdate, routines
        case AFTER_LATE:
            return LOGIC;  // OnLateUpdate
        default:
            return OTHER;  // frame start; end-of-frame routines, destruction, scene loads
    }
}

class PhaseClock {
public:
    bool on = false;
    int fixedSteps = 0;

    void StartFrame() {
        _last = Clock::now();
        _probe = -1;
    }
    void Mark(Phase phase, int probe) {
        if (probe == 0 && phase == FIXED) ++fixedSteps;
        if (!on) return;
        const Clock::time_point now = Clock::now();
        const double ns = std::chrono::duration<double, std::nano>(now - _last).count();
        if (probe == 0)
            _ns[GapBucket(phase)] += ns;
        else
            _ns[SegmentBucket(phase, _probe, probe)] += ns;
        _last = now;
        _probe = probe;
    }
    void EndFrame() {
        if (!on) return;
        _ns[OTHER] += std::chrono::duration<double, std::nano>(Clock::now() - _last).count();
    }
    const std::array<double, BUCKET_COUNT>& totals() const { return _ns; }

private:
    Clock::time_point _last;
    int _probe = -1;
    std::array<double, BUCKET_COUNT> _ns{};
};

class Probe : public engine::RuntimeSystem {
public:
    Probe(PhaseClock& clock, int index)
        : _clock(clock), _index(index), _spec(PROBES[static_cast<std::size_t>(index)]) {}
    engine::SystemOrder order() const override { return static_cast<engine::SystemOrder>(_spec.order); }
    void BeginFrame() override { Mark(BEGIN); }
    void FixedStep(float) override { Mark(FIXED); }
    void AfterUpdate() override { Mark(AFTER_UPDATE); }
    void AfterLateUpdate() override { Mark(AFTER_LATE); }
    void Render() override { Mark(RENDER); }
    void EndFrame() override { Mark(END); }

private:
    void Mark(Phase phase) {
        if (_spec.phases & Bit(phase)) _clock.Mark(phase, _index);
    }
    PhaseClock& _clock;
    int _index;
    ProbeSpec _spec;
};

// ---------------------------------------------------------- raw Box2D copy

/// A fresh b2World with a copy of every body, fixture and joint of the
/// engine's world, in their current state.
class RawWorld {
public:
    RawWorld(b2World& source, int velocityIterations, int positionIterations)
        : _world(source.GetGravity()),
          _velocityIterations(velocityIterations),
          _positionIterations(positionIterations) {
        _world.SetAllowSleeping(source.GetAllowSleeping());
        for (b2Body* s = source.GetBodyList(); s; s = s->GetNext()) {
            b2BodyDef def;
            def.type = s->GetType();
            def.position = s->GetPosition();
            def.angle = s->GetAngle();
            def.linearVelocity = s->GetLinearVelocity();
            def.angularVelocity = s->GetAngularVelocity();
            def.linearDamping = s->GetLinearDamping();
            def.angularDamping = s->GetAngularDamping();
            def.allowSleep = s->IsSleepingAllowed();
            def.awake = s->IsAwake();
            def.fixedRotation = s->IsFixedRotation();
            def.bullet = s->IsBullet();
            def.enabled = s->IsEnabled();
            def.gravityScale = s->GetGravityScale();
            b2Body* d = _world.CreateBody(&def);
            for (b2Fixture* f = s->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.restitutionThreshold = f->GetRestitutionThreshold();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                d->CreateFixture(&fd);
                ++_fixtures;
            }
            if (s->GetType() == b2_dynamicBody) {
                b2MassData mass;
                s->GetMassData(&mass);
                d->SetMassData(&mass);
            }
            _bodies[s] = d;
        }
        for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) CopyJoint(*j);
    }

    void Step(float dt) { _world.Step(dt, _velocityIterations, _positionIterations); }
    b2Body* Copy(const b2Body* source) const {
        auto it = _bodies.find(source);
        return it == _bodies.end() ? nullptr : it->second;
    }
    int bodies() { return _world.GetBodyCount(); }
    int joints() { return _world.GetJointCount(); }
    int fixtures() const { return _fixtures; }
    /// Joints of a kind this copy does not know (none expected).
    int unknownJoints() const { return _unknownJoints; }

private:
    template <typename Def>
    void Finish(Def& def, b2Joint& j) {
        def.bodyA = Copy(j.GetBodyA());
        def.bodyB = Copy(j.GetBodyB());
        def.collideConnected = j.GetCollideConnected();
        _world.CreateJoint(&def);
    }
    void CopyJoint(b2Joint& j) {
        switch (j.GetType()) {
            case e_wheelJoint: {
                auto& w = static_cast<b2WheelJoint&>(j);
                b2WheelJointDef def;
                def.localAnchorA = w.GetLocalAnchorA();
                def.localAnchorB = w.GetLocalAnchorB();
                def.localAxisA = w.GetLocalAxisA();
                def.enableLimit = w.IsLimitEnabled();
                def.lowerTranslation = w.GetLowerLimit();
                def.upperTranslation = w.GetUpperLimit();
                def.enableMotor = w.IsMotorEnabled();
                def.maxMotorTorque = w.GetMaxMotorTorque();
                def.motorSpeed = w.GetMotorSpeed();
                def.stiffness = w.GetStiffness();
                def.damping = w.GetDamping();
                Finish(def, j);
                return;
            }
            case e_revoluteJoint: {
                auto& r = static_cast<b2RevoluteJoint&>(j);
                b2RevoluteJointDef def;
                def.localAnchorA = r.GetLocalAnchorA();
                def.localAnchorB = r.GetLocalAnchorB();
                def.referenceAngle = r.GetReferenceAngle();
                def.enableLimit = r.IsLimitEnabled();
                def.lowerAngle = r.GetLowerLimit();
                def.upperAngle = r.GetUpperLimit();
                def.enableMotor = r.IsMotorEnabled();
                def.motorSpeed = r.GetMotorSpeed();
                def.maxMotorTorque = r.GetMaxMotorTorque();
                Finish(def, j);
                return;
            }
            case e_prismaticJoint: {
                auto& p = static_cast<b2PrismaticJoint&>(j);
                b2PrismaticJointDef def;
                def.localAnchorA = p.GetLocalAnchorA();
                def.localAnchorB = p.GetLocalAnchorB();
                def.localAxisA = p.GetLocalAxisA();
                def.referenceAngle = p.GetReferenceAngle();
                def.enableLimit = p.IsLimitEnabled();
                def.lowerTranslation = p.GetLowerLimit();
                def.upperTranslation = p.GetUpperLimit();
                def.enableMotor = p.IsMotorEnabled();
                def.maxMotorForce = p.GetMaxMotorForce();
                def.motorSpeed = p.GetMotorSpeed();
                Finish(def, j);
                return;
            }
            case e_weldJoint: {
                auto& w = static_cast<b2WeldJoint&>(j);
                b2WeldJointDef def;
                def.localAnchorA = w.GetLocalAnchorA();
                def.localAnchorB = w.GetLocalAnchorB();
                def.referenceAngle = w.GetReferenceAngle();
                def.stiffness = w.GetStiffness();
                def.damping = w.GetDamping();
                Finish(def, j);
                return;
            }
            default:
                ++_unknownJoints;
        }
    }

    b2World _world;
    int _velocityIterations;
    int _positionIterations;
    std::unordered_map<const b2Body*, b2Body*> _bodies;
    int _fixtures = 0;
    int _unknownJoints = 0;
};

/// Wheels resting on a static body (the level's ground) with a solid contact.
int WheelsOnGround(const std::vector<b2Body*>& wheels) {
    int touching = 0;
    for (b2Body* wheel : wheels) {
        if (!wheel) continue;
        for (b2ContactEdge* e = wheel->GetContactList(); e; e = e->next) {
            const b2Contact* c = e->contact;
            if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
            if (e->other->GetType() != b2_staticBody) continue;
            ++touching;
            break;
        }
    }
    return touching;
}

/// Upright: the chassis within 30 degrees of level.
bool Upright(const b2Body* chassis) { return chassis && std::fabs(chassis->GetAngle()) < 30.0f * b2_pi / 180.0f; }

// -------------------------------------------------------------- the level

/// The running game on one level with one vehicle; restarts the level per batch.
class LevelGame {
public:
    explicit LevelGame(const VehicleCase& vehicle)
        : _game(bench::HeadlessGameSettings{FRAME, {}}),
          _vehicle(vehicle),
          _name("level " + std::to_string(vehicle.level)) {
        _level = _game.RunUntilLevelLive(MAX_LOAD_FRAMES);
        if (!_level) throw std::runtime_error("level 1 did not start");
        auto* data = Tavelic::GameContext::Get<Tavelic::Haulstead::GameData::GameDataStorage>();
        if (!data) throw std::runtime_error("no player data");
        if (!vehicle.text.empty()) data->SetCurrentVehicle(vehicle.text);
        for (std::size_t i = 0; i < PROBES.size(); ++i)
            _game.runtime().AddSystem(std::make_unique<Probe>(clock, static_cast<int>(i)));
        _world = &engine::PhysicsWorld::Get();
    }

    /// A fresh start of the level, the drive button held, warmed up, and a
    /// raw copy of its world. Throws when the level does not start as it should.
    void StartBatch() {
        _game.pointer().Release();
        _game.Frame();
        _level = _game.RestartLevel(_vehicle.level, MAX_LOAD_FRAMES);
        if (!_level) throw std::runtime_error(_name + " did not restart");
        VehicleController* v = _level->currentVehicle();
        if (!v) throw std::runtime_error(_name + " has no vehicle");
        const std::size_t parts = v->blocks().size() + v->wheels().size();
        if (_vehicle.parts != 0 && parts != _vehicle.parts)
            throw std::runtime_error("the vehicle has " + std::to_string(parts) + " parts, not " +
                                     std::to_string(_vehicle.parts) + " (it did not assemble)");
        _game.pointer().Press(DriveButtonCentre());
        for (int i = 0; i < WARM_UP; ++i) _game.Frame();
        if (!IsDriving()) throw std::runtime_error("the drive button does not drive the vehicle");
        _startX = Chassis()->GetPosition().x;
        _raw = std::make_unique<RawWorld>(_world->nativeWorld(), _world->velocityIterations(),
                                          _world->positionIterations());
        _rawStartX = _startX;
        CheckOnGround("at the start of a batch", false);
    }

    /// Throws unless the vehicle, in the engine and in the copy, stands on
    /// its wheels on the ground. A fresh copy has no contacts before its
    /// first step.
    void CheckOnGround(const char* when, bool withCopy = true) {
        std::vector<b2Body*> wheels = WheelBodies(), rawWheels;
        for (b2Body* w : wheels) rawWheels.push_back(_raw->Copy(w));
        const std::size_t need = (wheels.size() + 1) / 2;
        if (static_cast<std::size_t>(WheelsOnGround(wheels)) < need || !Upright(Chassis()))
            throw std::runtime_error(std::string("the vehicle left the ground ") + when);
        if (withCopy && (static_cast<std::size_t>(WheelsOnGround(rawWheels)) < need || !Upright(_raw->Copy(Chassis()))))
            throw std::runtime_error(std::string("the raw copy's vehicle left the ground ") + when);
        if (_level->isCompleted()) throw std::runtime_error(_name + " was completed " + when);
    }

    double DrivenMetres() { return Chassis()->GetPosition().x - _startX; }
    double RawDrivenMetres() { return _raw->Copy(Chassis())->GetPosition().x - _rawStartX; }

    bench::HeadlessGame& game() { return _game; }
    RawWorld& raw() { return *_raw; }
    PhaseClock clock;

private:
    b2Body* Chassis() {
        auto* base = _level->currentVehicle()->baseBlock();
        return base && base->rigidbody() ? base->rigidbody()->nativeBody() : nullptr;
    }
    std::vector<b2Body*> WheelBodies() {
        std::vector<b2Body*> out;
        for (const auto& w : _level->currentVehicle()->wheels())
            if (w && w->rigidbody()) out.push_back(w->rigidbody()->nativeBody());
        return out;
    }
    bool IsDriving() {
        for (b2Body* w : WheelBodies())
            if (std::fabs(w->GetAngularVelocity()) > 1.0f) return true;
        return false;
    }
    /// The accelerate button of the level window, in screen pixels.
    engine::Vector2 DriveButtonCentre() {
        using Tavelic::Haulstead::UI::Windows::Level::LevelWindow;
        auto* window = engine::FindFirstObjectByType<LevelWindow>();
        if (!window || !window->accelerateButton()) throw std::runtime_error("no level window drive button");
        auto* rect = dynamic_cast<engine::RectTransform*>(&window->accelerateButton()->transform());
        if (!rect) throw std::runtime_error("the drive button has no rect transform");
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    bench::HeadlessGame _game;
    const VehicleCase& _vehicle;
    std::string _name;
    LevelController* _level = nullptr;
    engine::PhysicsWorld* _world = nullptr;
    std::unique_ptr<RawWorld> _raw;
    double _startX = 0;
    double _rawStartX = 0;
};

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// The campaign level whose world, with its reference vehicle, has the most
/// bodies, fixtures and joints: every level with a reference vehicle is
/// loaded once through the game controller and weighed.
const VehicleCase& HeaviestCampaignLevel() {
    static const VehicleCase heaviest = [] {
        VehicleCase best{"heaviest_campaign", "", 0, 0};
        int bestWeight = -1;
        bench::HeadlessGame game(bench::HeadlessGameSettings{FRAME, {}});
        if (!game.RunUntilLevelLive(MAX_LOAD_FRAMES)) throw std::runtime_error("level 1 did not start");
        auto* data = Tavelic::GameContext::Get<Tavelic::Haulstead::GameData::GameDataStorage>();
        if (!data) throw std::runtime_error("no player data");
        for (int level = 1;; ++level) {
            const std::string vehicle = ReferenceVehicle(level);
            if (vehicle.empty()) break;
            data->SetCurrentVehicle(vehicle);
            if (!game.RestartLevel(level, MAX_LOAD_FRAMES))
                throw std::runtime_error("level " + std::to_string(level) + " did not start");
            const int weight = WorldWeight(engine::PhysicsWorld::Get().nativeWorld());
            if (weight > bestWeight) {
                bestWeight = weight;
                best.text = vehicle;
                best.level = level;
            }
        }
        if (best.level == 0) throw std::runtime_error("no reference vehicles in " + CAMPAIGN_DATA.string());
        return best;
    }();
    return heaviest;
}

void BM_Level1Frame(benchmark::State& state, const VehicleCase* vehicle) {
    try {
        LevelGame level(*vehicle);
        level.StartBatch();
        int inBatch = 0, batch = 0;
        Clock::duration plain{}, probed{}, raw{};
        std::int64_t plainFrames = 0, probedFrames = 0;
        double driven = 0, rawDriven = 0;
        level.clock.fixedSteps = 0;
        for (auto _ : state) {
            if (inBatch == BATCH) {
                level.CheckOnGround("at the end of a batch");
                if (level.clock.fixedSteps != BATCH)
                    throw std::runtime_error("a frame did not run exactly one fixed step");
                driven += level.DrivenMetres();
                rawDriven += level.RawDrivenMetres();
                level.StartBatch();
                level.clock.fixedSteps = 0;
                level.clock.on = ++batch % 2 == 1;
                inBatch = 0;
            }
            const Clock::time_point t0 = Clock::now();
            level.clock.StartFrame();
            level.game().Frame();
            level.clock.EndFrame();
            const Clock::time_point t1 = Clock::now();
            level.raw().Step(FRAME);
            const Clock::time_point t2 = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            (level.clock.on ? probed : plain) += t1 - t0;
            (level.clock.on ? probedFrames : plainFrames) += 1;
            raw += t2 - t1;
            ++inBatch;
        }
        if (inBatch == BATCH) {
            level.CheckOnGround("at the end of a batch");
            driven += level.DrivenMetres();
            rawDriven += level.RawDrivenMetres();
            ++batch;
        }

        const double frameUs = plainFrames ? Micro(plain) / static_cast<double>(plainFrames) : 0;
        const double probedUs = probedFrames ? Micro(probed) / static_cast<double>(probedFrames) : 0;
        const double rawUs = Micro(raw) / static_cast<double>(state.iterations());
        state.counters["frame_us"] = frameUs;
        state.counters["box2d_us"] = rawUs;
        state.counters["frame_per_box2d"] = rawUs > 0 ? frameUs / rawUs : 0;
        state.counters["probe_us"] = probedUs - frameUs;
        const auto& ns = level.clock.totals();
        double total = 0;
        for (double v : ns) total += v;
        for (int b = 0; b < BUCKET_COUNT; ++b)
            state.counters[std::string(BUCKET_NAMES[b]) + "_pct"] =
                total > 0 ? 100.0 * ns[static_cast<std::size_t>(b)] / total : 0;
        const double physicsUs = probedFrames ? ns[PHYSICS] / 1000.0 / static_cast<double>(probedFrames) : 0;
        state.counters["physics_per_box2d"] = rawUs > 0 ? physicsUs / rawUs : 0;
        state.counters["parts"] = static_cast<double>(vehicle->parts);
        state.counters["level"] = vehicle->level;
        state.counters["bodies"] = level.raw().bodies();
        state.counters["fixtures"] = level.raw().fixtures();
        state.counters["joints"] = level.raw().joints();
        state.counters["m_per_batch"] = batch > 0 ? driven / batch : 0;
        state.counters["box2d_m_per_batch"] = batch > 0 ? rawDriven / batch : 0;
        if (level.raw().unknownJoints() > 0) state.SkipWithError("the world has joints the raw copy cannot make");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK_CAPTURE(BM_Level1Frame, start_vehicle, &StartVehicle())
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(BATCH* BATCHES);
BENCHMARK_CAPTURE(BM_Level1Frame, 30_parts, &ThirtyParts())
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(BATCH* BATCHES);

void BM_HeaviestLevelFrame(benchmark::State& state) {
    try {
        BM_Level1Frame(state, &HeaviestCampaignLevel());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_HeaviestLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(BATCH* BATCHES);

void BM_Level1SoftwareDraw(benchmark::State& state, const VehicleCase* vehicle) {
    constexpr int FRAMES_BETWEEN = 5;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    try {
        LevelGame level(*vehicle);
        level.StartBatch();
        engine::RenderSystem& render = level.game().render();
        engine::UISystem* ui = engine::UISystem::instance();
        surface = SDL_CreateRGBSurfaceWithFormat(0, bench::HeadlessGame::SCREEN_WIDTH,
                                                 bench::HeadlessGame::SCREEN_HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!ui || !renderer) throw std::runtime_error("no UI system or no software renderer");
        // The first drawing of each renderer rasterises the sprites and texts.
        if (SDL_Surface* first = render.CaptureFrame()) SDL_FreeSurface(first);
        ui->DrawAll(renderer);

        Clock::duration uiTime{};
        int sprites = 0;
        for (auto _ : state) {
            for (int i = 0; i < FRAMES_BETWEEN; ++i) level.game().Frame();
            const Clock::time_point t0 = Clock::now();
            SDL_Surface* picture = render.CaptureFrame();
            const Clock::time_point t1 = Clock::now();
            if (!picture) throw std::runtime_error("the off-screen drawing failed");
            SDL_FreeSurface(picture);
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            sprites = render.spritesDrawn();
            const Clock::time_point u0 = Clock::now();
            ui->DrawAll(renderer);
            uiTime += Clock::now() - u0;
        }
        level.CheckOnGround("after the drawing", false);
        state.counters["sprites"] = sprites;
        state.counters["ui_graphics"] = ui->graphicsDrawn();
        state.counters["ui_only_us"] = Micro(uiTime) / static_cast<double>(state.iterations());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}
BENCHMARK_CAPTURE(BM_Level1SoftwareDraw, start_vehicle, &StartVehicle())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_Level1SoftwareDraw, 30_parts, &ThirtyParts())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
