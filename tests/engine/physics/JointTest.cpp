/*
 * Tests that joint components keep their Box2D joints in line with the bodies they connect. A
 * joint component lives on one object and names a connected body; the native joint must appear, be
 * rebuilt or vanish as either body, or the component itself, comes and goes. The lifetime tests
 * therefore compare hasJoint and nativeJoint with the joint and body counts of the native world.
 * The others run motors, limits and springs for a fixed number of steps and compare the motion
 * with what speed and time give. The last one puts both sides together in a vehicle that is split
 * and joined again.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/SliderJoint.hpp"
#include "engine/physics/WheelJoint.hpp"

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

TEST_F(JointTest, JointFollowsItsBodiesComingAndGoing) {
    Rigidbody& a = BoxBody("A", {0, 5});
    Rigidbody& b = BoxBody("B", {2, 5});
    auto* joint = a.sceneObject().AddComponent<FixedJoint>();
    Step();
    ASSERT_TRUE(joint->hasJoint()) << "with no body set it holds A to the world";
    EXPECT_EQ(joint->nativeJoint()->GetBodyB(), &world().groundBody());
    // Gravity is on here, so without the hold to the world A would visibly drop in these steps.
    Step(10);
    EXPECT_NEAR(a.position().y, 5, 0.01f);

    joint->SetConnectedBody(&b);
    ASSERT_TRUE(joint->hasJoint());
    // Box2D fixes the two bodies of a joint when it is created, so a change of body can only be
    // made by building another joint.
    EXPECT_EQ(joint->nativeJoint()->GetBodyB(), b.nativeBody()) << "a body set later gets a new joint";
    EXPECT_NEAR(joint->connectedAnchor().x, -2, 1e-4f) << "worked out from the anchor";
    // Both bodies are about to fall, so the weld is judged by their distance and relative angle
    // and not by their positions.
    float apart = Vector2::Distance(a.position(), b.position());
    float turned = b.rotation() - a.rotation();
    Step(20);
    EXPECT_NEAR(Vector2::Distance(a.position(), b.position()), apart, 0.01f) << "welded while falling";
    EXPECT_NEAR(b.rotation() - a.rotation(), turned, 0.5f);
    EXPECT_LT(a.position().y, 4.9f) << "no longer held to the world";

    DestroyImmediate(b.sceneObject());
    EXPECT_FALSE(joint->hasJoint()) << "released with the connected body";
    // Box2D destroys the joints of a body along with it, so a pointer kept by the component would
    // dangle.
    EXPECT_EQ(joint->nativeJoint(), nullptr);
    Step(5);  // no dangling joint anywhere
    // A body that was never set means the world, but one that was set and then destroyed must not
    // fall back to that, or A would suddenly hang fixed in the air.
    EXPECT_FALSE(joint->hasJoint()) << "a destroyed connected body is not the world";

    // Placed relative to A, which has been falling and is no longer at its starting point.
    Rigidbody& c = BoxBody("C", {a.position().x + 2, a.position().y});
    joint->SetConnectedBody(&c);
    EXPECT_TRUE(joint->hasJoint());

    DestroyImmediate(a);  // the joint's own body, component only
    EXPECT_FALSE(joint->hasJoint());
    Step();
    // The component outlived its body and now has to take the new one as body A, while still
    // remembering C.
    auto* again = joint->sceneObject().AddComponent<Rigidbody>();
    EXPECT_TRUE(joint->hasJoint()) << "made again once the object has a body";
    EXPECT_EQ(joint->nativeJoint()->GetBodyA(), again->nativeBody());

    joint->SetEnabled(false);
    EXPECT_FALSE(joint->hasJoint());
    joint->SetEnabled(true);
    EXPECT_TRUE(joint->hasJoint());
    DestroyImmediate(*joint);
    Step(3);
    // The joint was rebuilt several times above, so a zero here also shows that none of the
    // earlier ones was left behind.
    EXPECT_EQ(world().nativeWorld().GetJointCount(), 0);
}

TEST_F(JointTest, DestroyingAnObjectWithBodiesAndJointsAtOnceIsSafe) {
    Rigidbody& a = BoxBody("A", {0, 5});
    Rigidbody& b = BoxBody("B", {3, 5});
    SceneObject& child = Object("Child", {0, -2}, 0, &a.transform());
    child.AddComponent<CircleCollider>();
    auto* childBody = child.AddComponent<Rigidbody>();
    // The child's body hangs below A in the scene tree, so destroying A's object removes both ends
    // of this hinge in one go. The hinge on B loses only its connected end.
    a.sceneObject().AddComponent<HingeJoint>()->SetConnectedBody(childBody);
    b.sceneObject().AddComponent<HingeJoint>()->SetConnectedBody(&a);
    Step(3);
    EXPECT_EQ(world().nativeWorld().GetJointCount(), 2);
    DestroyImmediate(a.sceneObject());
    EXPECT_EQ(world().nativeWorld().GetJointCount(), 0);
    EXPECT_EQ(world().nativeWorld().GetBodyCount(), 2);  // B and the ground
    Step(3);
    // B's hinge component survives the loss of A, but without a native joint.
    EXPECT_FALSE(b.sceneObject().GetComponent<HingeJoint>()->hasJoint());
}

TEST_F(JointTest, HingeMotorTurnsTheConnectedBody) {
    Physics::SetGravity({0, 0});
    Rigidbody& base = BoxBody("Base", {0, 0}, {1, 1}, RigidbodyType::Static);
    SceneObject& wheelObject = Object("Wheel", {3, 0});
    wheelObject.AddComponent<CircleCollider>();
    auto* wheel = wheelObject.AddComponent<Rigidbody>();
    auto* hinge = base.sceneObject().AddComponent<HingeJoint>();
    // The anchor is in the base's local frame and falls on the wheel's centre, so the wheel spins
    // in place instead of swinging round the base.
    hinge->SetAnchor({3, 0});
    hinge->SetConnectedBody(wheel);
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});
    Step(50);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 1);
    // 50 steps of 0.02 s make one second, so 90 degrees a second gives a quarter turn.
    EXPECT_NEAR(hinge->jointAngle(), 90, 3);
    EXPECT_NEAR(NormalizeAngle180(wheelObject.transform().eulerAngles().z), 90, 3) << "counter-clockwise";
    EXPECT_NEAR(wheel->position().x, 3, 0.01f) << "about the anchor";

    // Speed changes reach the live joint.
    JointMotor m = hinge->motor();
    m.motorSpeed = 360;
    hinge->SetMotor(m);
    Step(50);
    EXPECT_NEAR(hinge->jointSpeed(), 360, 2);
    // The joint angle counts on past full turns: the first 90 plus one second at 360 makes 450.
    EXPECT_NEAR(hinge->jointAngle(), 450, 8);

    // Code touching the transform (which only knows 90 degrees) keeps the
    // body's full turns, so the joint angle does not jump.
    float before = hinge->jointAngle();
    wheelObject.transform().SetPosition(wheelObject.transform().position());
    // Carries the transform over to the body without a step, so the motor adds nothing between the
    // two readings. Taking the angle from the transform would show up as a jump of 360.
    Physics::SyncTransforms();
    EXPECT_NEAR(hinge->jointAngle(), before, 0.01f);
}

TEST_F(JointTest, HingeLimitsHold) {
    Physics::SetGravity({0, 0});
    Rigidbody& base = BoxBody("Base", {0, 0}, {1, 1}, RigidbodyType::Static);
    Rigidbody& arm = BoxBody("Arm", {2, 0}, {2, 0.2f});
    auto* hinge = base.sceneObject().AddComponent<HingeJoint>();
    // The arm is 2 long and centred at x = 2, so this point is its left end.
    hinge->SetAnchor({1, 0});
    hinge->SetConnectedBody(&arm);
    hinge->SetUseLimits(true);
    hinge->SetLimits({30, -10});  // swapped on the way in
    EXPECT_EQ(hinge->limits().min, -10);
    hinge->SetUseMotor(true);
    hinge->SetMotor({120, 1000});
    Step(100);
    // Two seconds at 120 degrees a second would reach 240 if the limit did not stop the arm at 30.
    EXPECT_NEAR(hinge->jointAngle(), 30, 1);
}

TEST_F(JointTest, SliderStopsAtItsLimits) {
    Physics::SetGravity({0, 0});
    Rigidbody& base = BoxBody("Base", {0, 0}, {1, 1}, RigidbodyType::Static);
    base.transform().SetEulerAngles({0, 0, 90});  // the axis turns with the object
    Rigidbody& piston = BoxBody("Piston", {0, 1}, {0.5f, 0.5f});
    auto* slider = base.sceneObject().AddComponent<SliderJoint>();
    slider->SetConnectedBody(&piston);
    // With the base turned by 90 degrees the local (1, 0) is (0, 1) in the world, the piston's
    // centre, so the translation starts at 0.
    slider->SetAnchor({1, 0});
    slider->SetUseLimits(true);
    slider->SetLimits({0, 1.5f});
    slider->SetUseMotor(true);
    slider->SetMotor({2, 1000});
    Step(100);
    EXPECT_NEAR(slider->jointTranslation(), 1.5f, 0.01f);
    // The axis points up, so the full travel of 1.5 lifts the piston from y = 1 to 2.5. At speed 2
    // for two seconds it would otherwise go 4.
    EXPECT_NEAR(piston.position().y, 2.5f, 0.01f);
    EXPECT_NEAR(piston.position().x, 0, 0.01f);

    // Only the sign changes: the running motor must turn round and bring the piston back to the
    // lower limit.
    slider->SetMotor({-2, 1000});
    Step(100);
    EXPECT_NEAR(slider->jointTranslation(), 0, 0.01f);
    EXPECT_NEAR(piston.position().y, 1, 0.01f);
}

TEST_F(JointTest, WheelMotorDrivesTheCarForward) {
    struct Case {
        const char* name;
        float frequency;
    };
    const Case cases[] = {{"sprung", 5}, {"rigid axle", 0}};
    float lane = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first car is not removed, so the second drives on ground of its own 10 units higher.
        lane += 10;
        Ground(lane - 10);
        Rigidbody& chassis = BoxBody("Chassis", {0, lane - 10 + 1.2f}, {2, 0.4f});
        WheelJoint* joints[2];
        Rigidbody* wheels[2];
        for (int i = 0; i < 2; ++i) {
            SceneObject& w = Object("Wheel", {i == 0 ? -0.8f : 0.8f, lane - 10 + 0.5f});
            w.AddComponent<CircleCollider>()->SetRadius(0.4f);
            wheels[i] = w.AddComponent<Rigidbody>();
            joints[i] = w.AddComponent<WheelJoint>();
            // The component sits on the wheel and the chassis is the connected body, so each wheel
            // brings its own joint.
            joints[i]->SetConnectedBody(&chassis);
            joints[i]->SetSuspension({0.7f, c.frequency, 90});
            joints[i]->SetUseMotor(true);
            joints[i]->SetMotor({360, 100});
        }
        float start = chassis.position().x;
        Step(100);
        // At 360 degrees a second a wheel of radius 0.4 rolls about 2.5 units a second, so two
        // seconds allow about 5; asking for 2 leaves room for the start and for slip.
        EXPECT_GT(chassis.position().x - start, 2) << "a positive motor rolls towards +x";
        EXPECT_GT(joints[0]->jointSpeed(), 300);
        EXPECT_LT(wheels[0]->angularVelocity(), -300) << "the wheel turns clockwise";
        // The sprung wheel may travel along its suspension, while a frequency of 0 makes the axle
        // rigid and leaves only solver error.
        EXPECT_LT(std::fabs(joints[0]->jointTranslation()), c.frequency > 0 ? 0.3f : 0.01f);
    }
}

TEST_F(JointTest, SpringIsWorkedOutFromTheFinalMasses) {
    // The vehicle makes its joints while the wheels are kinematic and only
    // then makes everything dynamic: the suspension must still carry it.
    Ground(0);
    Rigidbody& chassis = BoxBody("Chassis", {0, 1.2f}, {2, 0.4f}, RigidbodyType::Kinematic);
    SceneObject& w = Object("Wheel", {0, 0.5f});
    w.AddComponent<CircleCollider>()->SetRadius(0.4f);
    auto* wheel = w.AddComponent<Rigidbody>();
    wheel->SetBodyType(RigidbodyType::Kinematic);
    auto* joint = w.AddComponent<WheelJoint>();
    joint->SetConnectedBody(&chassis);
    ASSERT_TRUE(joint->hasJoint());
    // The joint was made while neither body had any mass in Box2D's eyes. A spring strength
    // derived from the masses at that moment would be useless now, so it has to be worked out
    // again after the change of type.
    chassis.SetBodyType(RigidbodyType::Dynamic);
    wheel->SetBodyType(RigidbodyType::Dynamic);
    Step(100);
    // The chassis starts 0.7 above the wheel; a spring without strength would let it sink well
    // below that.
    EXPECT_GT(chassis.position().y - wheel->position().y, 0.4f) << "the chassis rests on its spring";
}

TEST_F(JointTest, ChunksSplitAndJoinAgainWithinAFrame) {
    // The vehicle's pattern: blocks without bodies grouped under one body,
    // split onto bodies of their own with actuator joints, then rigid again.
    Ground(0);
    SceneObject& vehicle = Object("Vehicle");
    auto block = [&](const char* name, float x) {
        SceneObject& o = Object(name, {x, 1}, 0, &vehicle.transform());
        o.AddComponent<BoxCollider>();
        return &o;
    };
    SceneObject* base = block("Base", 0);
    SceneObject* servo = block("Servo", 1);
    SceneObject* hub = block("Hub", 2);
    SceneObject& wheelObject = Object("Wheel", {2, 0.4f}, 0, &vehicle.transform());
    wheelObject.AddComponent<CircleCollider>()->SetRadius(0.35f);
    wheelObject.AddComponent<Rigidbody>();
    auto* wheelJoint = wheelObject.AddComponent<WheelJoint>();
    // Turned off because the anchor is set by hand below and must not be overwritten.
    wheelJoint->SetAutoConfigureConnectedAnchor(false);
    // Expresses the wheel's present position in the frame of the body it hangs on. At the start
    // that is (2, -0.6) from the base, and it would be (0, -0.6) from the hub right above the
    // wheel.
    auto hangWheelOn = [&](Rigidbody* body) {
        wheelJoint->SetConnectedBody(body);
        wheelJoint->SetConnectedAnchor(
            body->transform().InverseTransformPoint(wheelObject.transform().position()).xy());
    };
    auto makeRigid = [&](Rigidbody* baseBody) {
        // Starting again from 1 keeps a second call from piling up: each call ends at 1 + 1 + 1 =
        // 3.
        baseBody->SetMass(1);
        for (SceneObject* member : {servo, hub}) {
            member->transform().SetParent(&base->transform());
            baseBody->SetMass(baseBody->mass() + 1);
        }
        hangWheelOn(baseBody);
    };

    auto* baseBody = base->AddComponent<Rigidbody>();
    makeRigid(baseBody);
    Step(20);
    EXPECT_EQ(baseBody->attachedColliderCount(), 3);
    EXPECT_FLOAT_EQ(baseBody->nativeBody()->GetMass(), 3);

    // The blocks leave the base before they get bodies, so that base, servo and hub become
    // siblings with one collider each.
    for (SceneObject* member : {servo, hub}) member->transform().SetParent(&vehicle.transform());
    auto* hubBody = hub->AddComponent<Rigidbody>();
    auto* servoBody = servo->AddComponent<Rigidbody>();
    auto* fixed = servo->AddComponent<FixedJoint>();
    fixed->SetConnectedBody(baseBody);
    auto* hinge = servo->AddComponent<HingeJoint>();
    // Half a unit along the servo is midway to the hub, where the two blocks meet.
    hinge->SetAnchor({0.5f, 0});
    hinge->SetConnectedBody(hubBody);
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 1000});
    hangWheelOn(hubBody);
    Step(20);
    EXPECT_EQ(baseBody->attachedColliderCount(), 1);
    EXPECT_EQ(hubBody->attachedColliderCount(), 1);
    EXPECT_EQ(servoBody->attachedColliderCount(), 1);
    // The weld from servo to base, the hinge from servo to hub, and the wheel's joint, now hung on
    // the hub.
    EXPECT_EQ(world().nativeWorld().GetJointCount(), 3);
    EXPECT_GT(std::fabs(hinge->jointAngle()), 5) << "the servo turned the hub";

    DestroyImmediate(*fixed);
    DestroyImmediate(*hinge);
    // This also releases the wheel's joint, which was connected to the hub; makeRigid hangs it on
    // the base again.
    DestroyImmediate(*hubBody);
    DestroyImmediate(*servoBody);
    makeRigid(baseBody);
    EXPECT_EQ(baseBody->attachedColliderCount(), 3) << "seen before the next step";
    Step(20);
    EXPECT_EQ(world().nativeWorld().GetJointCount(), 1);
    EXPECT_EQ(world().nativeWorld().GetBodyCount(), 3);  // ground, base, wheel
    EXPECT_FLOAT_EQ(baseBody->nativeBody()->GetMass(), 3);
    // For a wheel joint the connected body is Box2D's body A, whereas the fixed joint has it as
    // body B.
    EXPECT_EQ(wheelJoint->nativeJoint()->GetBodyA(), baseBody->nativeBody());
}

}  // namespace
}  // namespace engine::testing
