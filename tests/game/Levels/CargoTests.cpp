// The delivery rule with real trigger contacts: sensors are small dynamic
// bodies (no gravity) moved in and out of a zone of trigger boxes.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/CargoSensor.hpp"
#include "game/Core/Levels/UnloadZone.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

/// Test names from the cases' own names.
struct CaseName {
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return std::string(param.param.name);
    }
};

using engine::Vector2;

constexpr float STEP = 0.02f;
const Vector2 FAR_AWAY{20, 0};

class CargoTest : public ::testing::Test {
protected:
    CargoTest() { engine::Physics::SetGravity({0, 0}); }
    ~CargoTest() override { engine::Physics::SetGravity({0, -9.81f}); }

    void Step(int steps = 2) {
        for (int i = 0; i < steps; ++i) runtime.Frame(STEP);
    }

    /// A trigger box; `marked` puts an UnloadZone on the collider's object.
    engine::BoxCollider* Box(const std::string& name, Vector2 at, Vector2 size, bool marked,
                             engine::Transform* parent = nullptr) {
        engine::SceneObject& o = runtime.CreateObject(name, parent);
        o.transform().SetPosition({at.x, at.y, 0});
        if (marked) o.AddComponent<UnloadZone>();
        auto* box = o.AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }

    CargoSensor* Sensor(const std::string& name, Vector2 at = FAR_AWAY) {
        engine::SceneObject& o = runtime.CreateObject(name);
        o.transform().SetPosition({at.x, at.y, 0});
        auto* body = o.AddComponent<engine::Rigidbody>();
        body->SetGravityScale(0);
        auto* c = o.AddComponent<engine::CircleCollider>();
        c->SetRadius(0.1f);
        c->SetIsTrigger(true);
        return o.AddComponent<CargoSensor>();
    }

    static void MoveTo(CargoSensor* sensor, Vector2 at) { sensor->transform().SetPosition({at.x, at.y, 0}); }

    Cargo* MakeCargo(std::vector<CargoSensor*> sensors) {
        engine::SceneObject& o = runtime.CreateObject("Cargo");
        o.SetActive(false);  // fields first, then the creation hook at activation
        auto* cargo = o.AddComponent<Cargo>();
        std::vector<engine::Handle<CargoSensor>> handles(sensors.begin(), sensors.end());
        cargo->SetCargoSensors(std::move(handles));
        o.SetActive(true);
        return cargo;
    }

    /// Records every event of a cargo and of its sensors, with the flag as
    /// the handler saw it.
    void Record(Cargo* cargo) {
        cargo->unloadZoneEnter().Subscribe(
            [this](Cargo* c) { log.push_back(std::string("cargo enter ") + (c->isInUnloadZone() ? "in" : "out")); });
        cargo->unloadZoneExit().Subscribe(
            [this](Cargo* c) { log.push_back(std::string("cargo exit ") + (c->isInUnloadZone() ? "in" : "out")); });
    }
    void Record(CargoSensor* sensor, const std::string& name) {
        sensor->unloadZoneEnter().Subscribe([this, name](CargoSensor*) { log.push_back(name + " enter"); });
        sensor->unloadZoneExit().Subscribe([this, name](CargoSensor*) { log.push_back(name + " exit"); });
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // The log outlives the runtime: unloading at teardown still reports
    // sensors leaving.
    std::vector<std::string> log;
    engine::Runtime runtime;
};

using Log = std::vector<std::string>;

// One step of a sequence: move a sensor, then what the cargo reports.
struct Move {
    int sensor;  // 0 or 1
    bool inside;
    Log cargoEvents;
    bool delivered;
};
struct SequenceCase {
    const char* name;
    std::vector<Move> moves;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class CargoSequence : public CargoTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(CargoSequence, ReportsOneEventPerChangeOfTheDeliveredState) {
    Box("Zone", {0, 0}, {4, 2}, true);
    CargoSensor* sensors[2] = {Sensor("S1"), Sensor("S2")};
    Cargo* cargo = MakeCargo({sensors[0], sensors[1]});
    Record(cargo);
    Step();
    ASSERT_TRUE(TakeLog().empty());

    int i = 0;
    for (const Move& m : GetParam().moves) {
        SCOPED_TRACE("move " + std::to_string(i++));
        MoveTo(sensors[m.sensor], m.inside ? Vector2{m.sensor == 0 ? -1.0f : 1.0f, 0} : FAR_AWAY);
        Step();
        EXPECT_EQ(TakeLog(), m.cargoEvents);
        EXPECT_EQ(cargo->isInUnloadZone(), m.delivered);
        EXPECT_EQ(sensors[m.sensor]->isInUnloadZone(), m.inside);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sensors, CargoSequence,
    ::testing::Values(SequenceCase{"InOutIn",
                                   {{0, true, {}, false},
                                    {1, true, {"cargo enter in"}, true},
                                    {0, false, {"cargo exit out"}, false},
                                    {0, true, {"cargo enter in"}, true}}},
                      SequenceCase{
                          "OneSensorNeverDelivers",
                          {{1, true, {}, false}, {1, false, {}, false}, {1, true, {}, false}, {0, false, {}, false}}},
                      SequenceCase{"BothLeave",
                                   {{0, true, {}, false},
                                    {1, true, {"cargo enter in"}, true},
                                    {1, false, {"cargo exit out"}, false},
                                    {0, false, {}, false}}}),
    CaseName());

TEST_F(CargoTest, AZoneOfTwoCollidersIsOneArea) {
    // Two overlapping boxes, each marked: the sensor goes from the first
    // into the overlap and on into the second alone.
    Box("ZoneA", {-1, 0}, {2, 2}, true);
    Box("ZoneB", {0.5f, 0}, {2, 2}, true);
    CargoSensor* sensor = Sensor("S");
    Record(sensor, "S");
    Step();

    struct Stop {
        float x;
        bool inside;
        Log events;
    };
    const Stop stops[] = {
        {-1.5f, true, {"S enter"}},  // A only
        {0.0f, true, {}},            // A and B
        {1.2f, true, {}},            // B only: still in the zone
        {5.0f, false, {"S exit"}},   // out
        {0.0f, true, {"S enter"}},   // both at once: one enter
        {-1.5f, true, {}},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE("x " + std::to_string(s.x));
        MoveTo(sensor, {s.x, 0});
        Step();
        EXPECT_EQ(TakeLog(), s.events);
        EXPECT_EQ(sensor->isInUnloadZone(), s.inside);
    }
}

TEST_F(CargoTest, OnlyACollidersOwnUnloadZoneCounts) {
    // The ground-like box carries nothing; the child box's zone marker sits
    // on its parent, not on the collider's object.
    Box("Ground", {0, 0}, {2, 2}, false);
    engine::SceneObject& parent = runtime.CreateObject("ZoneParent");
    parent.AddComponent<UnloadZone>();
    Box("ChildShape", {6, 0}, {2, 2}, false, &parent.transform());
    CargoSensor* sensor = Sensor("S");
    Record(sensor, "S");
    Step();
    for (Vector2 at : {Vector2{0, 0}, Vector2{6, 0}}) {
        MoveTo(sensor, at);
        Step();
        EXPECT_FALSE(sensor->isInUnloadZone());
    }
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(CargoTest, ADestroyedSensorCountsAsOutside) {
    Box("Zone", {0, 0}, {4, 2}, true);
    CargoSensor* s1 = Sensor("S1", {-1, 0});
    CargoSensor* s2 = Sensor("S2", {1, 0});
    Cargo* cargo = MakeCargo({s1, s2});
    Record(cargo);
    Step();
    ASSERT_EQ(TakeLog(), (Log{"cargo enter in"}));

    engine::Destroy(s2->sceneObject());
    Step();
    EXPECT_EQ(TakeLog(), (Log{"cargo exit out"}));
    EXPECT_FALSE(cargo->isInUnloadZone());

    // The survivor leaving and coming back cannot deliver the cargo alone.
    MoveTo(s1, FAR_AWAY);
    Step();
    MoveTo(s1, {-1, 0});
    Step();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(cargo->isInUnloadZone());
}

TEST_F(CargoTest, ADestroyedZoneColliderNoLongerHoldsTheSensor) {
    engine::BoxCollider* a = Box("ZoneA", {-1, 0}, {2, 2}, true);
    Box("ZoneB", {0.5f, 0}, {2, 2}, true);
    CargoSensor* sensor = Sensor("S", {0, 0});
    Record(sensor, "S");
    Step();
    ASSERT_EQ(TakeLog(), (Log{"S enter"}));

    engine::Destroy(a->sceneObject());
    Step();
    EXPECT_TRUE(sensor->isInUnloadZone());  // B still holds it
    MoveTo(sensor, {-1.8f, 0});             // where only A was
    Step();
    EXPECT_EQ(TakeLog(), (Log{"S exit"}));
    EXPECT_FALSE(sensor->isInUnloadZone());
}

TEST_F(CargoTest, ACargoWithoutSensorsIsNeverDelivered) {
    Box("Zone", {0, 0}, {4, 2}, true);
    Cargo* cargo = MakeCargo({});
    Record(cargo);
    Step(5);
    EXPECT_FALSE(cargo->isInUnloadZone());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(CargoTest, ACargoThatStartsInactiveListensOnceActivated) {
    Box("Zone", {0, 0}, {4, 2}, true);
    CargoSensor* s = Sensor("S");
    engine::SceneObject& o = runtime.CreateObject("Cargo");
    o.SetActive(false);
    auto* cargo = o.AddComponent<Cargo>();
    cargo->SetCargoSensors({s});
    Step();
    EXPECT_EQ(s->unloadZoneEnter().subscriberCount(), 0u);
    o.SetActive(true);
    Record(cargo);
    MoveTo(s, {0, 0});
    Step();
    EXPECT_EQ(TakeLog(), (Log{"cargo enter in"}));
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
