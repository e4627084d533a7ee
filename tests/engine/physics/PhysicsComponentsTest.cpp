/*
 * Exercises physics components from registration through cloning to stepping. A cloned car must
 * get a wheel joint bound to its own bodies, a fixture's friction must come from the right
 * material, and a new contact must be signalled once the step has ended. The tests often look at
 * the Box2D object behind a component, because a setter that only stored its value would still
 * look right through the engine's getters. Native bodies and fixtures are looked up again at each
 * check, since the engine may build them late or replace them.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/WheelJoint.hpp"

namespace engine::testing {
namespace {

using PhysicsComponentsTest = PhysicsTest;

TEST_F(PhysicsComponentsTest, ACloneKeepsItsFieldsAndJoinsItsOwnBodies) {
    RegisterPhysicsComponents();
    RegisterPhysicsComponents();  // harmless twice
    for (const char* name : {"Rigidbody", "BoxCollider", "CircleCollider", "PolygonCollider", "EdgeCollider",
                             "FixedJoint", "HingeJoint", "SliderJoint", "WheelJoint", "ConstantForce"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    EXPECT_NE(ConfigRegistry::Find("PhysicsMaterial"), nullptr);

    SceneObject& car = Object("Car", {0, 5});
    car.AddComponent<BoxCollider>()->SetSize({2, 0.5f});
    auto* chassis = car.AddComponent<Rigidbody>();
    chassis->SetMass(7);
    SceneObject& wheel = Object("Wheel", {0.8f, -0.5f}, 0, &car.transform());
    wheel.AddComponent<CircleCollider>()->SetRadius(0.3f);
    wheel.AddComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* joint = wheel.AddComponent<WheelJoint>();
    joint->SetConnectedBody(chassis);
    joint->SetMotor({180, 55});
    joint->SetUseMotor(true);
    joint->SetSuspension({0.5f, 3, 90});

    // The joint's reference must be remapped to the chassis inside the copy. If the old pointer
    // were kept, the new wheel would be tied to the first car.
    SceneObject& copy = Instantiate(car);
    copy.transform().SetPosition({10, 5, 0});
    auto* copyChassis = copy.GetComponent<Rigidbody>();
    auto* copyJoint = copy.transform().GetChild(0)->sceneObject().GetComponent<WheelJoint>();
    ASSERT_NE(copyChassis, nullptr);
    ASSERT_NE(copyJoint, nullptr);
    EXPECT_FLOAT_EQ(copyChassis->mass(), 7);
    EXPECT_FLOAT_EQ(copy.GetComponent<BoxCollider>()->size().x, 2);
    EXPECT_EQ(copyJoint->connectedBody().Get(), copyChassis) << "the reference points into the copy";
    EXPECT_EQ(copyJoint->motor(), (JointMotor{180, 55}));
    EXPECT_EQ(copyJoint->suspension().frequency, 3);
    EXPECT_EQ(copyJoint->GetComponent<Rigidbody>()->interpolation(), RigidbodyInterpolation::Interpolate);
    ASSERT_TRUE(copyJoint->hasJoint());
    EXPECT_EQ(copyJoint->nativeJoint()->GetBodyA(), copyChassis->nativeBody());
    Step();
    // Both cars start at y = 5 and take the same step, so the 10 m between them must remain. A
    // joint tied to the wrong chassis would pull them out of place.
    EXPECT_NEAR(copyChassis->position().x - chassis->position().x, 10, 1e-3f);
}

TEST_F(PhysicsComponentsTest, MaterialComesFromColliderThenBodyThenDefaults) {
    auto ice = ConfigRef<PhysicsMaterial>(std::make_shared<PhysicsMaterial>(0.05f, 0.0f));
    auto rubber = ConfigRef<PhysicsMaterial>(std::make_shared<PhysicsMaterial>(1.0f, 0.8f));
    Rigidbody& rb = BoxBody("Body", {0, 0});
    auto* box = rb.sceneObject().GetComponent<BoxCollider>();
    auto fixtureFriction = [&] { return rb.nativeBody()->GetFixtureList()->GetFriction(); };
    Physics::SyncTransforms();
    EXPECT_FLOAT_EQ(fixtureFriction(), PhysicsMaterial::DEFAULT_FRICTION);
    // The box has no material of its own yet, so the body's rubber applies. It must reach the
    // existing fixture without a sync.
    rb.SetSharedMaterial(rubber);
    EXPECT_FLOAT_EQ(fixtureFriction(), 1.0f);
    EXPECT_FLOAT_EQ(box->bounciness(), 0.8f);
    box->SetSharedMaterial(ice);
    EXPECT_FLOAT_EQ(fixtureFriction(), 0.05f);
    ice->SetFriction(0.1f);  // an edited material reaches built shapes at the next sync
    Physics::SyncTransforms();
    EXPECT_FLOAT_EQ(fixtureFriction(), 0.1f);
}

TEST_F(PhysicsComponentsTest, ContactBeganIsRaisedAfterTheStep) {
    Ground(0);
    // The box is 1 m high, so its underside starts at 0.1 and contact begins during the run. The
    // later steps, with the box at rest, must not raise the signal again.
    Rigidbody& box = BoxBody("Box", {0, 0.6f});
    int began = 0;
    ScopedConnection c(world().contactBegan, [&](Collider& a, Collider& b) {
        ++began;
        // Box2D locks its world while stepping and does not allow bodies or fixtures to be created
        // or destroyed then.
        EXPECT_FALSE(world().nativeWorld().IsLocked()) << "handlers may change the world";
        EXPECT_TRUE(&a.sceneObject() == &box.sceneObject() || &b.sceneObject() == &box.sceneObject());
    });
    Step(30);
    EXPECT_EQ(began, 1);
}

}  // namespace
}  // namespace engine::testing
