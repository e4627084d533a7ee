/*
 * Covers how a Rigidbody and its Box2D body stay in agreement: mass, pose, forces, commanded moves
 * and the interpolated pose used for drawing. Most tests set values on the component, run fixed
 * steps and compare the result with a sum done by hand, often with gravity off so that only the
 * tested effect moves anything. Mass tests also read the native body, since Box2D recomputes mass
 * from its shapes by itself. A final group runs a whole scene repeatedly in separate runtimes and
 * compares hashes of the poses.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/ConstantForce.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

// Box2D derives a body's mass again from shape densities when fixtures or the body type change,
// which would lose the 3 kg set here. Each section triggers such a change and then reads the
// native mass, to prove the chosen value was put back.
TEST_F(RigidbodyTest, KeptMassSurvivesColliderTypeAndEnableChanges) {
    Rigidbody& rb = BoxBody("Body", {0, 5});
    rb.SetMass(3);
    Step();
    ASSERT_NE(rb.nativeBody(), nullptr);
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3);
    // A 1 m square of 3 kg: (3 / 12) * (1 + 1).
    EXPECT_NEAR(rb.inertia(), 0.5f, 1e-4f);

    SceneObject& child = Object("Child", {2, 0}, 0, &rb.transform());
    auto* circle = child.AddComponent<CircleCollider>();
    Step();
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3) << "adding a collider";
    EXPECT_GT(rb.centerOfMass().x, 0.1f) << "the new shape still moves the centre of mass";

    rb.SetBodyType(RigidbodyType::Kinematic);
    // Box2D itself gives a kinematic body no mass, so the component has to answer from its own
    // stored value.
    EXPECT_FLOAT_EQ(rb.mass(), 3);
    rb.SetBodyType(RigidbodyType::Dynamic);
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3) << "a type change";

    rb.SetSimulated(false);
    rb.SetSimulated(true);
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3) << "a simulated switch";

    // Deactivation destroys the native body at once, so a b2Body pointer must not be kept across
    // it.
    rb.sceneObject().SetActive(false);
    EXPECT_EQ(rb.nativeBody(), nullptr);
    rb.sceneObject().SetActive(true);
    Step();
    ASSERT_NE(rb.nativeBody(), nullptr);
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3) << "a new body after reactivation";

    DestroyImmediate(*circle);
    Step();
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 3) << "removing a collider";
    EXPECT_NEAR(rb.centerOfMass().x, 0, 1e-4f);

    rb.SetMass(rb.mass() + 1);  // the add-mass pattern
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 4);
}

TEST_F(RigidbodyTest, AutoMassComesFromDensity) {
    Rigidbody& rb = BoxBody("Body", {0, 0}, {2, 1});
    rb.sceneObject().GetComponent<BoxCollider>()->SetDensity(3);
    rb.SetUseAutoMass(true);
    // Area times density: 2 * 1 * 3 = 6.
    EXPECT_NEAR(rb.mass(), 6, 1e-3f);
    rb.SetMass(1);  // kept for later, not applied
    EXPECT_NEAR(rb.mass(), 6, 1e-3f);
    rb.SetUseAutoMass(false);
    EXPECT_FLOAT_EQ(rb.mass(), 1);
    EXPECT_FLOAT_EQ(rb.nativeBody()->GetMass(), 1);
}

TEST_F(RigidbodyTest, MassRefusesNonsense) {
    Rigidbody& rb = BoxBody("Body", {0, 0});
    LogCapture log;
    // NaN is refused and logged, leaving the default of 1, while the negative value below is
    // raised to the minimum instead.
    rb.SetMass(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(rb.mass(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "mass"), 1u);
    rb.SetMass(-5);
    EXPECT_FLOAT_EQ(rb.mass(), Rigidbody::MIN_MASS);
    Step();  // Box2D would assert on a mass of 0 or less
    EXPECT_GT(rb.nativeBody()->GetMass(), 0);
}

TEST_F(RigidbodyTest, TransformFollowsBodyAndBodyFollowsMovedTransform) {
    Rigidbody& rb = BoxBody("Body", {0, 5});
    rb.transform().SetPosition({0, 5, 3});
    // Over 25 steps, half a second, this turns the body by about 45 degrees, so the rotation
    // comparison below has something to compare.
    rb.SetAngularVelocity(90);
    Step(25);
    Vector3 p = rb.transform().position();
    EXPECT_LT(p.y, 4.5f) << "it falls";
    EXPECT_FLOAT_EQ(p.z, 3) << "z is the renderer's";
    EXPECT_NEAR(p.x, rb.position().x, 1e-5f);
    EXPECT_NEAR(p.y, rb.position().y, 1e-5f);
    // The two angles may differ by a whole turn and still mean the same pose, so the difference is
    // normalised before the check.
    EXPECT_NEAR(NormalizeAngle180(rb.transform().eulerAngles().z - rb.rotation()), 0, 1e-3f);

    // Code moves the transform: queries and the next step see it there.
    rb.transform().SetPosition({10, 20, 3});
    Physics::SyncTransforms();
    EXPECT_NEAR(rb.position().x, 10, 1e-5f);
    EXPECT_NEAR(rb.position().y, 20, 1e-5f);
    EXPECT_NE(Physics::OverlapPoint({10, 20}), nullptr);
}

// The parent travels 1 m in x during the 50 steps. If its transform carried the child along, the
// child would end at x = 4 instead of 3.
TEST_F(RigidbodyTest, ChildBodyUnderMovingBodyKeepsItsOwnPose) {
    Physics::SetGravity({0, 0});
    Rigidbody& parent = BoxBody("Parent", {0, 0});
    SceneObject& childObject = Object("Child", {3, 0}, 0, &parent.transform());
    childObject.AddComponent<BoxCollider>();
    auto* child = childObject.AddComponent<Rigidbody>();
    parent.SetVelocity({1, 0});
    child->SetVelocity({0, 1});
    Step(50);
    EXPECT_NEAR(parent.transform().position().x, 1, 0.01f);
    EXPECT_NEAR(childObject.transform().position().x, 3, 0.01f);
    EXPECT_NEAR(childObject.transform().position().y, 1, 0.01f);
}

TEST_F(RigidbodyTest, TimeScaleZeroMeansNoStep) {
    Rigidbody& rb = BoxBody("Body", {0, 5});
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) runtime->Frame(STEP);
    EXPECT_FLOAT_EQ(rb.position().y, 5);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5);
    Time::SetTimeScale(1);
    Step(5);
    EXPECT_LT(rb.position().y, 5);
}

TEST_F(RigidbodyTest, MovePositionArrivesAndPushes) {
    Physics::SetGravity({0, 0});
    Rigidbody& piston = BoxBody("Piston", {0, 0}, {1, 1}, RigidbodyType::Kinematic);
    Rigidbody& crate = BoxBody("Crate", {1.2f, 0});
    for (int i = 1; i <= 10; ++i) {
        // Moving 0.1 m in a 0.02 s step means travelling at 5 m/s, and that motion is what pushes.
        // The piston's front starts 0.2 m short of the crate and ends at 1.5.
        piston.MovePosition({0.1f * static_cast<float>(i), 0});
        Step();
        EXPECT_NEAR(piston.position().x, 0.1f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_NEAR(piston.velocity().x, 0, 1e-6f) << "its own velocity is back after the move";
    EXPECT_GT(crate.position().x, 1.6f) << "the crate was pushed";
}

TEST_F(RigidbodyTest, ConstantForceAndAddForceAccelerate) {
    Physics::SetGravity({0, 0});
    Rigidbody& a = BoxBody("A", {0, 0});
    a.sceneObject().AddComponent<ConstantForce>()->SetForce({2, 0});
    Rigidbody& b = BoxBody("B", {0, 5});
    Step(50);  // 1 s at 2 m/s² from rest
    EXPECT_NEAR(a.velocity().x, 2, 0.01f);
    // From rest the exact distance is 1 m. Box2D updates velocity before position, so 50 steps
    // give 2 * 0.02 * 0.02 * 1275 = 1.02, which the tolerance allows for.
    EXPECT_NEAR(a.position().x, 1, 0.03f);
    // An impulse changes velocity immediately, by 10 / 1 kg, so no step is needed before the
    // check.
    b.AddForce({0, 10}, ForceMode::Impulse);
    EXPECT_NEAR(b.velocity().y, 10, 1e-4f);
}

TEST_F(RigidbodyTest, InterpolationMovesOnlyTheDrawnPose) {
    Physics::SetGravity({0, 0});
    Rigidbody& smooth = BoxBody("Smooth", {0, 0});
    smooth.SetInterpolation(RigidbodyInterpolation::Interpolate);
    smooth.SetVelocity({1, 0});
    SceneObject& sprite = Object("Sprite", {0, 1}, 0, &smooth.transform());
    Rigidbody& plain = BoxBody("Plain", {0, 5});
    plain.SetVelocity({1, 0});

    Step();                       // one step: x = 0.02
    // This frame is too short for another step. It leaves a factor of 0.5, so the drawn x lies
    // halfway between the last two step poses, 0 and 0.02.
    runtime->Frame(STEP * 0.5f);  // half-way to the next step
    EXPECT_NEAR(smooth.transform().position().x, 0.02f, 1e-5f) << "the transform holds the step pose";
    EXPECT_NEAR(world().interpolationFactor(), 0.5f, 1e-3f);
    EXPECT_NEAR(smooth.interpolatedPosition().x, 0.01f, 1e-4f);
    Matrix4x4 drawn = Physics::RenderMatrix(sprite.transform());
    // Elements 12 and 13 hold the x and y translation.
    EXPECT_NEAR(drawn.m[12], 0.01f, 1e-4f) << "children are drawn with their body";
    EXPECT_NEAR(drawn.m[13], 1.0f, 1e-4f);
    Matrix4x4 still = Physics::RenderMatrix(plain.transform());
    EXPECT_FLOAT_EQ(still.m[12], plain.transform().position().x);
}

// Builds the same little scene and runs it; returns a hash of every body pose.
std::uint64_t RunScene(int steps) {
    // A runtime of its own per call, so nothing carries over from an earlier run. The body
    // pointers below are valid only while it lives, so the hash is taken before returning.
    Runtime runtime;
    SceneObject& ground = runtime.CreateObject("Ground");
    ground.AddComponent<EdgeCollider>()->SetPoints({{-20, 0}, {20, 0}});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = runtime.CreateObject("Box" + std::to_string(i));
        // Small offsets and tilts make the boxes collide unevenly. Number 4, for example, starts
        // at x = 0.3, y = 5.4, turned by 28 degrees.
        o.transform().SetPositionAndRotation({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0},
                                             Quaternion::Euler(0, 0, 7.0f * static_cast<float>(i)));
        if (i % 2)
            o.AddComponent<CircleCollider>()->SetRadius(0.45f);
        else
            o.AddComponent<BoxCollider>();
        bodies.push_back(o.AddComponent<Rigidbody>());
    }
    // A hinged pair and a welded pair among them.
    auto* hinge = bodies[0]->sceneObject().AddComponent<HingeJoint>();
    hinge->SetAnchor({0.5f, 0.5f});
    hinge->SetConnectedBody(bodies[1]);
    auto* weld = bodies[2]->sceneObject().AddComponent<FixedJoint>();
    weld->SetConnectedBody(bodies[3]);
    for (int i = 0; i < steps; ++i) runtime.Frame(STEP);

    std::uint64_t hash = 1469598103934665603ull;
    // Mixes in the exact bits of the float, so a difference in the last digit changes the input.
    // The order of calls matters too, and bodies are visited in creation order.
    auto mix = [&](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->transform().position();
        mix(p.x);
        mix(p.y);
        mix(rb->rotation());
    }
    return hash;
}

TEST(PhysicsDeterminism, FreshWorldsRepeatARun) {
    // 60 steps: the upper boxes are still falling and the lower ones landing.
    std::uint64_t first = RunScene(60);
    std::uint64_t second = RunScene(60);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunScene(59)) << "the hash sees the motion";
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Unlike the kinematic piston above, this one is subject to gravity and to the crate's weight, yet
// must still arrive at each target.
TEST_F(RigidbodyTest, MovePositionCarriesADynamicBodyAndItsLoad) {
    Ground(-0.5f);
    Rigidbody& piston = BoxBody("Piston", {0, 0}, {1, 1});
    piston.SetMass(100);
    Rigidbody& crate = BoxBody("Crate", {0, 1.01f});
    Step(10);  // settle
    // Targets are relative to the settled height, as the piston may shift slightly while coming to
    // rest.
    const float start = piston.position().y;
    for (int i = 1; i <= 25; ++i) {
        piston.MovePosition({0, start + 0.02f * static_cast<float>(i)});
        Step();
        // Tight enough to notice gravity: falling at 9.81 m/s² for a single step from rest would
        // already miss the target by about 0.004.
        EXPECT_NEAR(piston.position().y, start + 0.02f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_NEAR(piston.velocity().y, 0, 1e-3f) << "its own velocity is back after the move";
    // The piston rises 0.5 m in all, taking the crate's centre from about 1 to about 1.5.
    EXPECT_GT(crate.position().y, 1.4f) << "the crate rode up on it";
}

}  // namespace
}  // namespace engine::testing
