/*
 * Drives load zones and environment buttons through a real engine runtime, one fixed step at a
 * time, and checks positions and events after each stretch of frames. One fixture builds a zone
 * and a kinematic piston in code, a second builds a button over a plunger sensor, and a third
 * loads a scene that joins both. The chain under test runs from plunger position to sensor, then
 * button event, then the zone's start, then piston travel. Private fields are set before the frame
 * that first uses them. The time scale and the asset root are global settings, so code that
 * changes them puts them back.
 */
#include "game/Core/Levels/InteractableObjects/LoadZone.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/Core/Levels/InteractableObjects/EnvironmentButton.hpp"
#include "game/Core/Levels/InteractableObjects/EnvironmentButtonSensor.hpp"
#include "game/GameComponents.hpp"
#include "tests/game/Levels/FieldSetter.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

using engine::JSON;
using engine::Vector2;
using engine::Vector3;
using InteractableObjects::EnvironmentButton;
using InteractableObjects::EnvironmentButtonSensor;
using testing::SetPrivate;

// The frame counts in the tests follow from this step: 50 frames are one second of game time.
constexpr float DT = 0.02f;  // one physics step per frame

class LoadZoneTest : public ::testing::Test {
protected:
    // The time scale is set through a static function, not on the runtime member, so a test ending
    // at scale 0 could otherwise freeze the next one.
    ~LoadZoneTest() override { engine::Time::SetTimeScale(1); }

    /// A kinematic piston at pistonAt under a load zone with the given pose.
    LoadZone& Make(Vector2 pistonAt, Vector3 target, float moveTime, Vector3 zoneAt = {}, float zoneAngle = 0,
                   Vector3 zoneScale = {1, 1, 1}) {
        engine::SceneObject& zone = runtime.CreateObject("LoadZone");
        zone.transform().SetPosition(zoneAt);
        zone.transform().SetLocalEulerAngles({0, 0, zoneAngle});
        zone.transform().SetLocalScale(zoneScale);
        engine::SceneObject& pistonObject = runtime.CreateObject("Piston");
        pistonObject.transform().SetPosition(pistonAt);
        piston = pistonObject.AddComponent<engine::Rigidbody>();
        piston->SetBodyType(engine::RigidbodyType::Kinematic);
        pistonObject.AddComponent<engine::BoxCollider>();
        auto* loadZone = zone.AddComponent<LoadZone>();
        // No frame has run yet, so the fields are in place before the first one, in which the zone
        // records where its piston starts.
        SetPrivate(*loadZone, "_piston", JSON{{"component", 0}}, piston);
        SetPrivate(*loadZone, "_targetPosition", JSON::array({target.x, target.y, target.z}));
        SetPrivate(*loadZone, "_moveTime", JSON(moveTime));
        return *loadZone;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    }
    Vector2 At() const { return piston->position(); }

    engine::Runtime runtime;
    engine::Rigidbody* piston = nullptr;
};

// From x 1 to 5 in 2 s is 2 units per second, or 0.04 per frame. So 50 frames give about 3 and 75
// about 4, and after 105 frames (2.1 s) the piston has arrived. The 0.05 tolerance is just over
// one frame of travel.
TEST_F(LoadZoneTest, ThePistonTravelsLinearlyOnGameTimeAndStopsOnTheTarget) {
    LoadZone& zone = Make({1, 2}, {5, 2, 0}, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(zone.startPosition().x, 1);
    EXPECT_FLOAT_EQ(zone.startPosition().y, 2);
    zone.StartLoading();
    Frames(50);                    // one second
    EXPECT_NEAR(At().x, 3, 0.05);  // half way, give or take the step a move takes to apply
    EXPECT_NEAR(At().y, 2, 1e-4);
    Frames(25);
    EXPECT_NEAR(At().x, 4, 0.05);
    Frames(30);
    EXPECT_NEAR(At().x, 5, 1e-4);
    EXPECT_NEAR(At().y, 2, 1e-4);
    Frames(20);  // and it stays there
    EXPECT_NEAR(At().x, 5, 1e-4);
}

TEST_F(LoadZoneTest, TheTravelPausesWhileGameTimeIsStopped) {
    LoadZone& zone = Make({0, 0}, {4, 0, 0}, 2);
    Frames(1);
    zone.StartLoading();
    Frames(25);
    const float before = At().x;
    engine::Time::SetTimeScale(0);
    // These 100 frames amount to 2 s, the whole move time, so a travel that ignored the time scale
    // would show up here.
    Frames(100);
    EXPECT_FLOAT_EQ(At().x, before);
    engine::Time::SetTimeScale(1);
    // About 0.5 s of the 2 s was used before the stop; 80 frames give 1.6 s, enough for the
    // remaining 1.5 s.
    Frames(80);
    EXPECT_NEAR(At().x, 4, 1e-4);
}

// A zone pose, a target in the zone's local coordinates, and the world point where the piston
// should end up.
struct TargetCase {
    const char* name;
    Vector3 zoneAt;
    float zoneAngle;
    Vector3 zoneScale;
    Vector3 localTarget;
    Vector2 world;
};
// World point = zone position + rotation of (scale * local target), with z dropped. "turned": (4,
// 0) rotated by 90 degrees is (0, 4), plus (10, 2) gives (10, 6). "scaled and mirrored": (1.5 * 2,
// 2 * -1) is (3, -2), plus (-2, 0) gives (1, -2).
const TargetCase TARGETS[] = {
    {"plain", {0, 0, 0}, 0, {1, 1, 1}, {3, 1, 0}, {3, 1}},
    {"offset", {10, 2, 0}, 0, {1, 1, 1}, {0, 3, 0}, {10, 5}},
    {"turned", {10, 2, 0}, 90, {1, 1, 1}, {4, 0, 0}, {10, 6}},
    {"scaled and mirrored", {-2, 0, 0}, 0, {2, -1, 1}, {1.5f, 2, 7}, {1, -2}},
};

TEST_F(LoadZoneTest, TheTargetIsInTheZonesOwnFrameAndAZeroTimeArrivesAtOnce) {
    for (const TargetCase& c : TARGETS) {
        // A negative move time must behave like zero: arrival in the first step, with no division
        // or backwards travel showing in the result.
        for (float moveTime : {0.0f, -1.0f}) {
            SCOPED_TRACE(::testing::Message() << c.name << " in " << moveTime);
            // Within one step's reach: Box2D moves a body at most 2 m per step.
            LoadZone& zone =
                Make({c.world.x - 1, c.world.y + 0.5f}, c.localTarget, moveTime, c.zoneAt, c.zoneAngle, c.zoneScale);
            Frames(1);
            zone.StartLoading();
            Frames(1);  // the first step
            EXPECT_NEAR(At().x, c.world.x, 1e-4);
            EXPECT_NEAR(At().y, c.world.y, 1e-4);
            // Make overwrites the piston pointer on each call, so both objects are removed here,
            // while they can still be reached, before the next case builds its own pair.
            engine::DestroyImmediate(zone.sceneObject());
            engine::DestroyImmediate(piston->sceneObject());
        }
    }
}

TEST_F(LoadZoneTest, OnlyTheFirstStartCountsAndTheTravelBeginsAtTheFirstFramesPosition) {
    LoadZone& zone = Make({0, 0}, {4, 0, 0}, 2);
    Frames(1);
    // The first frame has already recorded (0, 0). Starting from the current position instead
    // would leave the piston near (1, 1) after the next frame.
    piston->SetPosition({1, 1});  // moved after the start was recorded
    Frames(1);
    zone.StartLoading();
    Frames(1);
    EXPECT_NEAR(At().x, 0, 1e-4);  // back on the recorded start
    EXPECT_NEAR(At().y, 0, 1e-4);
    Frames(50);
    zone.StartLoading();  // ignored: no restart from the start
    EXPECT_TRUE(zone.isStarted());
    Frames(1);
    // About 1 s into the 2 s travel, so near 2; a restart would have put the piston back at 0.
    EXPECT_NEAR(At().x, 2, 0.1);
    Frames(50);
    EXPECT_NEAR(At().x, 4, 1e-4);
}

// ---- Environment buttons -------------------------------------------------------

class ButtonTest : public ::testing::Test {
protected:
    // The plunger starts at local x 0.5, above the trigger at 0.3, so the button begins released.
    // Button and sensor events go to separate lists so each order can be checked on its own.
    ButtonTest() {
        RegisterGameComponents();
        engine::SceneObject& root = runtime.CreateObject("Button");
        root.transform().SetLocalEulerAngles({0, 0, 90});  // the plunger rises along local x
        engine::SceneObject& plunger = runtime.CreateObject("Plunger", &root.transform());
        sensor = plunger.AddComponent<EnvironmentButtonSensor>();
        SetPrivate(*sensor, "_positionTrigger", JSON(0.3f));
        plunger.transform().SetLocalPosition({0.5f, 0, 0});
        // The button subscribes to its sensor when it is created: set the
        // field first, as a scene file would.
        button = AddButton(root, *sensor);
        button->pushed.Subscribe([this] { events.push_back("pushed"); });
        button->released.Subscribe([this] { events.push_back("released"); });
        sensor->activated.Subscribe([this] { sensorEvents.push_back("activated"); });
        sensor->deactivated.Subscribe([this] { sensorEvents.push_back("deactivated"); });
    }
    EnvironmentButton* AddButton(engine::SceneObject& on, EnvironmentButtonSensor& s) {
        // A component added to an inactive object is created at activation.
        on.SetActive(false);
        auto* b = on.AddComponent<EnvironmentButton>();
        SetPrivate(*b, "_sensor", JSON{{"component", 0}}, &s);
        on.SetActive(true);
        return b;
    }
    // The sensor sees the new position only when a frame runs. The fixture gives this plunger no
    // rigidbody, so it stays where it is put.
    void PlungerAt(float localX) {
        sensor->transform().SetLocalPosition({localX, 0, 0});
        runtime.Frame(DT);
    }

    engine::Runtime runtime;
    EnvironmentButtonSensor* sensor = nullptr;
    EnvironmentButton* button = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> sensorEvents;
};

TEST_F(ButtonTest, EachCrossingOfTheTriggerIsReportedOnce) {
    // Pushes are expected at 0.29, 0.2999 and the last 0.1, releases at the 0.3 after 0.0 and the
    // 0.3 after 0.2999. Moves that stay on one side, such as 0.29 to 0.1, add nothing.
    const float path[] = {0.5f, 0.3f, 0.29f, 0.1f, 0.0f, 0.3f, 0.31f, 0.2999f, 0.3f, 0.3f, 0.1f};
    std::vector<std::string> expected, expectedSensor;
    bool pressed = false;
    for (float x : path) {
        const bool now = x < 0.3f;  // exactly at the trigger counts as not pressed
        if (now && !pressed) expected.push_back("pushed"), expectedSensor.push_back("activated");
        if (!now && pressed) expected.push_back("released"), expectedSensor.push_back("deactivated");
        pressed = now;
        PlungerAt(x);
        EXPECT_EQ(sensor->isActive(), now) << x;
        EXPECT_EQ(button->isPushed(), now) << x;
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(sensorEvents, expectedSensor);
    // Checks the model in the loop as well: a path edited so that it no longer crosses would still
    // match two empty lists.
    EXPECT_EQ(std::count(events.begin(), events.end(), "pushed"), 3);
}

TEST_F(ButtonTest, PushedRaisesTheSceneEventThatStartsLoading) {
    engine::SceneObject& zoneObject = runtime.CreateObject("LoadZone");
    auto* zone = zoneObject.AddComponent<LoadZone>();
    // The method is looked up by its registered name and attached as a persistent listener, so the
    // zone is started through reflection and not by a direct call.
    const engine::MethodInfo* start = engine::MethodRegistry::MethodsOf<LoadZone>().Find("StartLoading");
    ASSERT_NE(start, nullptr);
    button->pushed.AddPersistentListener(zone, start);
    PlungerAt(0.4f);
    EXPECT_FALSE(zone->isStarted());
    PlungerAt(0.2f);
    EXPECT_TRUE(zone->isStarted());
    EXPECT_EQ(events, (std::vector<std::string>{"pushed"}));
    PlungerAt(0.5f);
    PlungerAt(0.1f);  // a second push raises the event again; the zone ignores it
    EXPECT_EQ(events, (std::vector<std::string>{"pushed", "released", "pushed"}));
    EXPECT_TRUE(zone->isStarted());
}

TEST_F(ButtonTest, TheForceIsAddedEveryPhysicsStepInWorldAxes) {
    engine::SceneObject& o = runtime.CreateObject("Body");
    auto* body = o.AddComponent<engine::Rigidbody>();
    o.AddComponent<engine::BoxCollider>();
    body->SetMass(2);
    // Without gravity, the vertical velocity comes from the sensor's force alone.
    body->SetGravityScale(0);
    auto* pushed = o.AddComponent<EnvironmentButtonSensor>();
    SetPrivate(*pushed, "_rigidbody", JSON{{"component", 0}}, body);
    SetPrivate(*pushed, "_force", JSON(10));
    // 10 N on 2 kg: 5 m/s² on each axis, 0.1 m/s per 0.02 s step.
    runtime.Frame(DT);
    EXPECT_NEAR(body->velocity().x, 0.1f, 1e-4);
    EXPECT_NEAR(body->velocity().y, 0.1f, 1e-4);
    runtime.Frame(3 * DT);  // three steps in one frame: three pushes
    EXPECT_NEAR(body->velocity().x, 0.4f, 1e-4);
    EXPECT_NEAR(body->velocity().y, 0.4f, 1e-4);
    engine::Time::SetTimeScale(0);
    runtime.Frame(DT);  // no step, no push
    EXPECT_NEAR(body->velocity().x, 0.4f, 1e-4);
    // This fixture does not restore the scale itself. The checks above are non-fatal, so this line
    // is reached even when one fails; an ASSERT before it could skip it.
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels

// ---- The test scene: a crate falls on a button wired to a load zone -------------

namespace Tavelic::Haulstead::Core::Levels {
namespace {

class LoadZoneSceneTest : public ::testing::Test {
protected:
    // Component types are registered and the asset root set before the load. The frame after
    // LoadScene lets the load finish, and only then are the button and zone looked up. A failed
    // load does not stop the constructor, so tests check the pointers before use.
    LoadZoneSceneTest() {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        engine::Assets::InstallSceneLoader(runtime);
        auto op = runtime.LoadScene("Tests/LoadZone");
        runtime.Frame(DT);
        EXPECT_TRUE(op->succeeded()) << op->error();
        button = engine::FindFirstObjectByType<EnvironmentButton>();
        zone = engine::FindFirstObjectByType<LoadZone>();
    }
    ~LoadZoneSceneTest() override { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }

    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame count: 0.3 s must give 15 frames even if the
        // float quotient falls just below 15.
        for (int i = 0; i < static_cast<int>(s / DT + 0.5f); ++i) runtime.Frame(DT);
    }
    // Returns the first object whose name matches exactly, or null if there is none.
    engine::SceneObject* Find(const std::string& name) {
        for (auto* t : engine::FindObjectsByType<engine::Transform>())
            if (t->sceneObject().name() == name) return &t->sceneObject();
        return nullptr;
    }

    engine::Runtime runtime;
    EnvironmentButton* button = nullptr;
    LoadZone* zone = nullptr;
};

// Checks at 0.3 s, 1.8 s and 4.8 s: before the crate lands, after the push, and after the piston
// has had time to finish its travel.
TEST_F(LoadZoneSceneTest, TheFallingCratePushesTheButtonWhichLiftsThePiston) {
    ASSERT_NE(button, nullptr);
    ASSERT_NE(zone, nullptr);
    int pushes = 0;
    button->pushed.Subscribe([&] { ++pushes; });
    Seconds(0.3f);
    EXPECT_FALSE(button->isPushed());  // the force holds the plunger up until the crate lands
    EXPECT_FALSE(zone->isStarted());
    Seconds(1.5f);
    EXPECT_TRUE(button->isPushed());
    EXPECT_TRUE(zone->isStarted());
    Seconds(3);
    EXPECT_EQ(pushes, 1);  // the resting crate keeps it down: one push
    ASSERT_NE(zone->piston(), nullptr);
    EXPECT_NEAR(zone->piston()->position().x, 6, 1e-3);
    EXPECT_NEAR(zone->piston()->position().y, 2.5f, 1e-3);
    // A different object from "FallingCrate": this one rides on the piston, the other lands on the
    // button.
    engine::SceneObject* crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_GT(crate->transform().position().y, 2.6f);  // carried up on the platform
}

TEST_F(LoadZoneSceneTest, WithoutTheCrateThePlungerStaysUpAndNothingMoves) {
    engine::SceneObject* crate = Find("FallingCrate");
    ASSERT_NE(crate, nullptr);
    // Removed at once, before another frame can let it fall further.
    engine::DestroyImmediate(*crate);
    Seconds(3);
    EXPECT_FALSE(button->isPushed());
    EXPECT_FALSE(zone->isStarted());
    // The piston's resting height; with the crate present it ends at 2.5.
    EXPECT_NEAR(zone->piston()->position().y, 0.2f, 1e-3);
    EXPECT_NEAR(button->sensor()->transform().localPosition().x, 0.45f, 0.01f);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
