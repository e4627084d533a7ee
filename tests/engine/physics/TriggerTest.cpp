#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsTestSupport.hpp"

namespace engine::testing {
namespace {

/// Records trigger calls as "enter Other" / "exit Other".
class TriggerProbe : public Behaviour {
public:
    std::vector<std::string> calls;

private:
    void OnTriggerEnter(Collider& other) override { calls.push_back("enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.name()); }
};

using Calls = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        Physics::SetGravity({0, 0});
        zone = MakeZone("Zone", {0, 0});
        zoneProbe = zone->sceneObject().AddComponent<TriggerProbe>();
    }

    Collider* MakeZone(const std::string& name, Vector2 at) {
        auto* c = Object(name, at).AddComponent<BoxCollider>();
        c->SetSize({2, 2});
        c->SetIsTrigger(true);
        return c;
    }

    /// A dynamic ball whose collider sits on a child object.
    Rigidbody& Ball(Vector2 at) {
        SceneObject& body = Object("Ball", at);
        auto* rb = body.AddComponent<Rigidbody>();
        Object("BallShape", {}, 0, &body.transform()).AddComponent<CircleCollider>()->SetRadius(0.25f);
        bodyProbe = body.AddComponent<TriggerProbe>();
        return *rb;
    }

    Collider* zone = nullptr;
    TriggerProbe* zoneProbe = nullptr;
    TriggerProbe* bodyProbe = nullptr;
};

TEST_F(TriggerTest, EnterAndExitReachBothSidesAfterTheStep) {
    Rigidbody& ball = Ball({-2, 0});
    ball.SetVelocity({5, 0});
    Step(12);  // 1.2 m on: inside
    EXPECT_EQ(zoneProbe->calls, (Calls{"enter BallShape"}));
    EXPECT_EQ(bodyProbe->calls, (Calls{"enter Zone"})) << "the body's object hears its child collider";
    Step(40);  // through and out
    EXPECT_EQ(zoneProbe->calls, (Calls{"enter BallShape", "exit BallShape"}));
    EXPECT_EQ(bodyProbe->calls, (Calls{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, ExitComesAtOnceWhenAColliderOrBodyGoes) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> leave;
        bool comesBack;  // undo after the exit: enter again after a step
        std::function<void(Rigidbody&)> undo;
    };
    const Case cases[] = {
        {"object destroyed", [](Rigidbody& rb) { DestroyImmediate(rb.sceneObject()); }, false, {}},
        {"object deactivated", [](Rigidbody& rb) { rb.sceneObject().SetActive(false); }, true,
         [](Rigidbody& rb) { rb.sceneObject().SetActive(true); }},
        {"body not simulated", [](Rigidbody& rb) { rb.SetSimulated(false); }, true,
         [](Rigidbody& rb) { rb.SetSimulated(true); }},
        {"collider switched off",
         [](Rigidbody& rb) { rb.transform().GetChild(0)->sceneObject().GetComponent<Collider>()->SetEnabled(false); },
         true,
         [](Rigidbody& rb) { rb.transform().GetChild(0)->sceneObject().GetComponent<Collider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zoneProbe->calls.clear();
        Rigidbody& ball = Ball({0.5f, 0});
        Step();
        ASSERT_EQ(zoneProbe->calls, (Calls{"enter BallShape"}));
        c.leave(ball);
        EXPECT_EQ(zoneProbe->calls, (Calls{"enter BallShape", "exit BallShape"})) << "before any step";
        Step(2);
        EXPECT_EQ(zoneProbe->calls.size(), 2u) << "nothing twice";
        if (!c.comesBack) continue;
        c.undo(ball);
        Step();
        EXPECT_EQ(zoneProbe->calls, (Calls{"enter BallShape", "exit BallShape", "enter BallShape"}));
        DestroyImmediate(ball.sceneObject());
    }
}

TEST_F(TriggerTest, RebuildingShapesInsideAZoneSendsNothing) {
    Rigidbody& ball = Ball({0.5f, 0});
    Step();
    zoneProbe->calls.clear();
    // Reparent the shape to a new body and back: shapes are rebuilt twice.
    SceneObject& other = Object("Other", {0.5f, 0});
    auto* otherBody = other.AddComponent<Rigidbody>();
    Transform* shape = ball.transform().GetChild(0);
    shape->SetParent(&other.transform());
    Step();
    shape->SetParent(&ball.transform());
    Step();
    EXPECT_TRUE(zoneProbe->calls.empty());
    (void)otherBody;
}

TEST_F(TriggerTest, IgnoredLayersFormNoTriggerContacts) {
    Rigidbody& ball = Ball({0.5f, 0});
    ball.transform().GetChild(0)->sceneObject().SetLayer(9);
    Physics::IgnoreLayerCollision(9, DEFAULT_LAYER);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(DEFAULT_LAYER, 9));
    Step(3);
    EXPECT_TRUE(zoneProbe->calls.empty());
    Physics::IgnoreLayerCollision(9, DEFAULT_LAYER, false);
    Step(2);  // Box2D finds the pair at the end of one step and touches it in the next
    EXPECT_EQ(zoneProbe->calls, (Calls{"enter BallShape"}));
}

TEST_F(TriggerTest, IgnoredLayersPassThroughEachOther) {
    Physics::SetGravity({0, -9.81f});
    EdgeCollider& ground = Ground(0);
    ground.sceneObject().SetLayer(10);
    Rigidbody& box = BoxBody("Box", {30, 1});  // away from the zone
    Step(30);
    EXPECT_GT(box.position().y, 0.4f);
    Physics::IgnoreLayerCollision(10, DEFAULT_LAYER);
    Step(30);
    EXPECT_LT(box.position().y, 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A cargo-like body: dynamic, with sensor colliders on child objects, passing
// through a static trigger zone. Each sensor's own object hears the zone,
// and the zone hears each sensor.
TEST_F(TriggerTest, SensorsOnADynamicBodyMeetStaticTriggers) {
    SceneObject& cargo = Object("Cargo", {-2, 0});
    auto* rb = cargo.AddComponent<Rigidbody>();
    cargo.AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
    TriggerProbe* sensorProbes[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject& sensor = Object("Sensor" + std::to_string(i), {i == 0 ? -0.5f : 0.5f, 0}, 0, &cargo.transform());
        auto* c = sensor.AddComponent<CircleCollider>();
        c->SetRadius(0.1f);
        c->SetIsTrigger(true);
        sensorProbes[i] = sensor.AddComponent<TriggerProbe>();
    }
    rb->SetVelocity({5, 0});
    // The zone's left edge is at x = -1: the front sensor reaches it after
    // 0.4 m, the body's own box after 0.75 m, the rear sensor after 1.4 m.
    Step(10);
    EXPECT_EQ(sensorProbes[1]->calls, (Calls{"enter Zone"}));
    EXPECT_TRUE(sensorProbes[0]->calls.empty());
    Step(6);
    EXPECT_EQ(sensorProbes[0]->calls, (Calls{"enter Zone"}));
    EXPECT_EQ(zoneProbe->calls, (Calls{"enter Sensor1", "enter Cargo", "enter Sensor0"}));
    Step(40);
    EXPECT_EQ(sensorProbes[0]->calls, (Calls{"enter Zone", "exit Zone"}));
    EXPECT_EQ(sensorProbes[1]->calls, (Calls{"enter Zone", "exit Zone"}));
}

}  // namespace
}  // namespace engine::testing
