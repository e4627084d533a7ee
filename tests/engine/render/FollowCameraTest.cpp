/*
 * Checks how a follow camera moves the scene's camera after its target: offset, lens size,
 * damping, change of target, and what happens when the target or the follow camera goes away. The
 * fixture puts camera, target and follow camera on separate objects, and the tests change them and
 * run whole frames before looking at the camera's position. The first frame places the camera
 * without damping, so the damping tests spend one frame on that first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/RenderSystem.hpp"

using namespace engine;

namespace {

/// Moves its object in its late update, as gameplay may.
class LateMover : public Behaviour {
public:
    Vector3 step{1, 0, 0};

protected:
    void OnLateUpdate() override { transform().Translate(step); }
};

class FollowCameraTest : public ::testing::Test {
protected:
    FollowCameraTest() {
        runtime.AddSystem(RenderSystem::Headless());
        SceneObject& c = runtime.CreateObject("Camera");
        c.transform().SetPosition({0, 0, -10});
        camera = c.AddComponent<Camera>();
        target = &runtime.CreateObject("Target").transform();
        follow = runtime.CreateObject("Follow").AddComponent<FollowCamera>();
        // No offset is set here; tests that leave it so expect the camera 10 units behind the
        // target on z.
        follow->SetFollow(target);
    }
    Vector3 cam() const { return camera->transform().position(); }

    Runtime runtime;
    Camera* camera = nullptr;
    Transform* target = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, WithoutDampingTheCameraSitsAtTargetPlusOffsetAfterLateUpdates) {
    follow->SetFollowOffset({1, 2, -10});
    follow->SetLensOrthographicSize(7);
    LateMover* mover = target->sceneObject().AddComponent<LateMover>();
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    // The target moved in both late updates; the camera saw the second move.
    EXPECT_EQ(target->position(), Vector3(2, 0, 0));
    // Target x 2 plus offset 1. Following before the late updates would have given 2, one step
    // behind.
    EXPECT_EQ(cam(), Vector3(3, 2, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 7);
    mover->SetEnabled(false);
    follow->SetFollowOffset({-4, 0, -10});
    runtime.Frame(0.1f);
    EXPECT_EQ(cam(), Vector3(-2, 0, -10));
}

TEST_F(FollowCameraTest, DampingCoversNinetyNinePercentInItsTimePerAxis) {
    follow->SetDamping({1, 0, 0.5f});
    runtime.Frame(0.1f);  // the first application jumps
    EXPECT_EQ(cam(), Vector3(0, 0, -10));
    target->SetPosition({10, 10, 10});
    // Each frame leaves 0.01 to the power 0.1, about 63%, of the distance on x, so ten frames
    // leave 1%: 0.1 of 10 units.
    for (int i = 0; i < 10; ++i) runtime.Frame(0.1f);  // one second
    EXPECT_NEAR(cam().x, 9.9f, 1e-3f);
    EXPECT_FLOAT_EQ(cam().y, 10);  // no damping on y
    // z (half the damping) has covered 99% twice: 0.01% of its 10 metres is left.
    EXPECT_NEAR(cam().z, -0.001f, 1e-4f);
}

TEST_F(FollowCameraTest, ATimeScaleOfZeroHoldsADampedCamera) {
    follow->SetDamping({1, 1, 1});
    runtime.Frame(0.1f);
    target->SetPosition({5, 0, 0});
    Time::SetTimeScale(0);
    runtime.Frame(0.1f);
    EXPECT_EQ(cam(), Vector3(0, 0, -10));
    // The time scale is set through a static call, not on the fixture's runtime, so it is put back
    // for later tests.
    Time::SetTimeScale(1);
}

TEST_F(FollowCameraTest, ANewTargetIsJumpedTo) {
    follow->SetDamping({2, 2, 2});
    runtime.Frame(0.1f);
    Transform* other = &runtime.CreateObject("Other").transform();
    other->SetPosition({-6, 3, 0});
    follow->SetFollow(other);
    // With damping still applied, 0.1 of 2 seconds would cover only about a fifth of the way,
    // leaving x near -1.2 instead of -6.
    runtime.Frame(0.1f);
    EXPECT_EQ(cam(), Vector3(-6, 3, -10));
}

TEST_F(FollowCameraTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    target->SetPosition({4, 0, 0});
    runtime.Frame(0.1f);
    // From here the target pointer must not be used; the follow camera has to notice the loss
    // itself, as nobody clears its target.
    runtime.Destroy(target->sceneObject());
    runtime.Frame(0.1f);
    follow->SetLensOrthographicSize(3);
    runtime.Frame(0.1f);
    EXPECT_EQ(follow->follow(), nullptr);
    EXPECT_EQ(cam(), Vector3(4, 0, -10));
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3);  // the lens still applies
}

TEST_F(FollowCameraTest, ADisabledFollowCameraLetsGoOfTheCamera) {
    // Places the camera once, so the check below shows that it stays put rather than that it was
    // never moved.
    runtime.Frame(0.1f);
    follow->SetEnabled(false);
    target->SetPosition({9, 9, 0});
    runtime.Frame(0.1f);
    EXPECT_EQ(cam(), Vector3(0, 0, -10));
}

}  // namespace
