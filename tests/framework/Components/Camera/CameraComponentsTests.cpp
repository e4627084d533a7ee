/*
 * Drives CameraOrbit, CameraZoom and Rotator through an engine runtime at 60 frames per second,
 * with mouse and touch input written by hand. Apart from the pure angle and rotation checks, a
 * test builds its scene objects, feeds events frame by frame through Step and compares the
 * resulting transform or camera size with values worked out by hand. Input, screen size and time
 * scale are global state, so the fixtures or the tests put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Components/Camera/CameraOrbit.hpp"
#include "framework/Components/Camera/CameraZoom.hpp"
#include "framework/Components/Camera/Rotator.hpp"

namespace Tavelic::Components {
namespace {

using engine::Input;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float DT = 1.0f / 60.0f;

// Compares axis by axis with an absolute tolerance, because chained float rotations seldom land on
// exact values.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Input is written by hand: each Step starts a new input frame, applies the
/// events, then runs one engine frame.
class CameraComponentsTest : public ::testing::Test {
protected:
    // Runs after the runtime member has been constructed. Resetting on both sides keeps a held
    // button or touch of one test from reaching the next.
    CameraComponentsTest() { Input::Reset(); }
    ~CameraComponentsTest() override { Input::Reset(); }

    template <typename F>
    void Step(F&& events) {
        // Has to come before the events, so that they count as new in the engine frame run below.
        Input::mutableState().BeginFrame();
        events(Input::mutableState());
        runtime.Frame(DT);
    }
    // Runs a frame without new events; a button pressed earlier stays held.
    void Step() {
        Step([](engine::InputState&) {});
    }

    engine::Runtime runtime;
};

// ---- CameraOrbit -------------------------------------------------------------

TEST(CameraOrbitClampAngle, WrapsIntoHalfTurnsBeforeClamping) {
    struct Case {
        float angle, min, max, expected;
    };
    // Angles are first brought into half a turn either way and then clamped. So 330 becomes -30
    // and is kept, 190 becomes -170 and is held at -90, and 720 becomes 0. At exactly 180 the sign
    // stays positive, which gives 90 and not -90.
    const Case cases[] = {
        {330, -90, 90, -30},  // tilted up as the engine reports it: kept
        {30, -90, 90, 30},
        {120, -90, 90, 90},
        {-120, -90, 90, -90},
        {190, -90, 90, -90},
        {-350, -90, 90, 10},
        {720, -90, 90, 0},
        {180, -90, 90, 90},
        // min above max: below min gives min, everything else max
        {-50, 10, -10, 10},
        {0, 10, -10, 10},
        {50, 10, -10, -10},
    };
    for (const Case& c : cases) {
        // Adds the inputs to a failure message, since the cases share one assertion.
        SCOPED_TRACE(::testing::Message() << c.angle << " in [" << c.min << ", " << c.max << "]");
        EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

TEST(CameraOrbitLookRotation, PointsTheForwardAxisAlongTheDirection) {
    // Straight down is parallel to the up axis, where a cross product with up vanishes and cannot
    // supply a right axis. The last direction is not of unit length and checks that only its
    // heading counts.
    for (Vector3 d : {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(3, 4, -5)}) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
        ExpectNear(CameraOrbit::LookRotation(d) * Vector3::forward(), d.Normalized());
    }
    // A zero vector has no heading; the identity is expected instead of a NaN from dividing by its
    // length.
    EXPECT_EQ(CameraOrbit::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST_F(CameraComponentsTest, OrbitInitializeLooksAtTheTargetAndMeasuresTheDistance) {
    auto& target = engine::CreateSceneObject("target");
    target.transform().SetPosition({1, 0, 0});
    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    int completed = 0;
    // The camera sits 10 units behind the target on z, hence the distance of 10 and a forward axis
    // of +z. The callback has already run when Initialize returns.
    orbit->Initialize({1, 0, -10}, &target.transform(), [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(orbit->isInitialized());
    EXPECT_FLOAT_EQ(orbit->distance(), 10.0f);
    ExpectNear(orbit->transform().forward(), {0, 0, 1});
}

TEST_F(CameraComponentsTest, OrbitWithoutATargetOrOnTopOfItKeepsItsRotation) {
    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    // The 45 degrees serve as a marker: a rotation computed anew would overwrite them.
    orbit->transform().SetEulerAngles({0, 45, 0});
    // Without a target the distance is measured from the origin, so (0, 0, 5) gives 5.
    orbit->Initialize({0, 0, 5}, nullptr);
    EXPECT_NEAR(orbit->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->distance(), 5.0f);

    auto& target = engine::CreateSceneObject("target");
    target.transform().SetPosition({2, 2, 2});
    // Camera and target coincide, so there is no direction to look along. The check on w below
    // catches a NaN from normalizing a zero vector.
    orbit->Initialize({2, 2, 2}, &target.transform());
    EXPECT_NEAR(orbit->transform().eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(orbit->transform().rotation().w));
    EXPECT_FLOAT_EQ(orbit->distance(), 0.0f);
}

TEST_F(CameraComponentsTest, OrbitDragTurnsAroundTheTargetAtItsDistance) {
    auto& target = engine::CreateSceneObject("target");
    target.transform().SetPosition({0, 1, 0});
    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    orbit->Initialize({0, 1, -10}, &target.transform());

    Step([](auto& s) {
        s.MouseMove({100, 100});
        s.MouseButtonDown(0);
    });
    EXPECT_TRUE(orbit->isScrollStarted());
    ExpectNear(orbit->transform().position(), {0, 1, -10});  // the press itself does not turn

    // 6 pixels right at 15 degrees per pixel: a quarter turn of yaw.
    Step([](auto& s) { s.MouseMove({106, 100}); });
    EXPECT_NEAR(orbit->yaw(), 90.0f, 1e-3f);
    // The yaw of 90 degrees turns the offset (0, 0, -10) into (-10, 0, 0); adding the target at
    // (0, 1, 0) gives this position.
    ExpectNear(orbit->transform().position(), {-10, 1, 0});
    ExpectNear(orbit->transform().forward(), {1, 0, 0});

    // 2 pixels down pitches by +30: the camera rises and looks down.
    Step([](auto& s) { s.MouseMove({106, 98}); });
    EXPECT_NEAR(orbit->pitch(), 30.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(orbit->transform().position(), {0, 1, 0}), 10.0f, 1e-3f);
    // The camera rises by 10 * sin(30) = 5 above the target's height of 1.
    EXPECT_NEAR(orbit->transform().position().y, 1.0f + 5.0f, 1e-3f);

    Step([](auto& s) { s.MouseButtonUp(0); });
    EXPECT_FALSE(orbit->isScrollStarted());
    Vector3 before = orbit->transform().position();
    Step([](auto& s) { s.MouseMove({200, 200}); });
    ExpectNear(orbit->transform().position(), before);
}

TEST_F(CameraComponentsTest, OrbitStartedTiltedUpKeepsItsPitchOnTheFirstDragStep) {
    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    orbit->transform().SetEulerAngles({-30, 0, 0});
    // The offset is turned by the same pitch as the camera, so it already faces the origin. Its
    // height is -4 * sin(30) = -2, the value expected again after the drag step.
    orbit->transform().SetPosition(Quaternion::Euler(-30, 0, 0) * Vector3(0, 0, -4));
    orbit->Initialize();
    // The engine reports -30 degrees as 330. With a limit such as 90, clamping 330 as it stands
    // would give 90 and throw the camera over to the other side; wrapping first keeps -30.
    EXPECT_NEAR(orbit->pitch(), 330.0f, 1e-3f);
    Step([](auto& s) { s.MouseButtonDown(0); });
    // The press alone does not turn the camera, so a second frame is needed for the first drag
    // step.
    Step();  // held, without moving
    EXPECT_NEAR(orbit->pitch(), -30.0f, 1e-3f);
    EXPECT_NEAR(orbit->transform().position().y, -2.0f, 1e-3f);  // orbiting the origin, below it
}

TEST_F(CameraComponentsTest, APressOverTheUINeverTurnsTheCameraEvenWhenDraggedOff) {
    // A panel over the left half of the screen.
    auto& canvas = engine::CreateSceneObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& panel = engine::CreateSceneObject("panel", &canvas.transform());
    auto* image = panel.AddComponent<engine::Image>();
    image->rectTransform().SetAnchors({0, 0}, {0.5f, 1});
    // With no extra size the rectangle equals its anchors and spans x from 0 to half the screen
    // width.
    image->rectTransform().SetSizeDelta({0, 0});
    // Stops the test early if there is no event system, which the UI part of this test depends on.
    ASSERT_NE(engine::EventSystem::current(), nullptr);

    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    orbit->Initialize({0, 0, -5}, nullptr);
    const float w = static_cast<float>(engine::Application::screenWidth());
    const float h = static_cast<float>(engine::Application::screenHeight());
    Step([&](auto& s) {
        s.MouseMove({w * 0.25f, h * 0.5f});
        s.MouseButtonDown(0);
    });
    EXPECT_FALSE(orbit->isScrollStarted());
    // The button is still down from the press on the panel. Where a press began decides whether it
    // may turn the camera, not where the pointer is now.
    Step([&](auto& s) { s.MouseMove({w * 0.75f, h * 0.5f}); });
    ExpectNear(orbit->transform().position(), {0, 0, -5});

    // Off the panel the same press starts a drag.
    Step([](auto& s) { s.MouseButtonUp(0); });
    // The pointer is still at three quarters of the width from the earlier move, so this press
    // begins beside the panel.
    Step([](auto& s) { s.MouseButtonDown(0); });
    EXPECT_TRUE(orbit->isScrollStarted());
}

TEST_F(CameraComponentsTest, OrbitIgnoresDragsBeforeInitializeAndWithTwoTouches) {
    auto* orbit = engine::CreateSceneObject("camera").AddComponent<CameraOrbit>();
    orbit->transform().SetPosition({0, 0, -3});
    Step([](auto& s) { s.MouseButtonDown(0); });
    Step([](auto& s) { s.MouseMove({50, 0}); });
    ExpectNear(orbit->transform().position(), {0, 0, -3});
    EXPECT_FALSE(orbit->isScrollStarted());

    orbit->Initialize();
    Input::SetMultiTouchEnabled(true);
    // Releases the button still held from the first part, leaving the touches below as the only
    // input.
    Step([](auto& s) { s.MouseButtonUp(0); });
    Step([](auto& s) { s.TouchBegin(1, {10, 10}); });
    EXPECT_TRUE(orbit->isScrollStarted());
    // A second finger ends the drag the first one started, so the 30 pixel move that follows
    // leaves the camera in place.
    Step([](auto& s) { s.TouchBegin(2, {50, 50}); });
    EXPECT_FALSE(orbit->isScrollStarted());
    Step([](auto& s) { s.TouchMove(1, {40, 10}); });
    ExpectNear(orbit->transform().position(), {0, 0, -3});
}

// ---- CameraZoom --------------------------------------------------------------

/// A 1000 x 1000 screen, so a viewport unit is 1000 pixels; speed 10, size
/// 2..8, starting at 5.
class CameraZoomTest : public CameraComponentsTest {
protected:
    CameraZoomTest() {
        engine::Application::SetScreenSize(1000, 1000);
        auto& o = engine::CreateSceneObject("zoom");
        camera = o.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(5);
        zoom = o.AddComponent<CameraZoom>();
        zoom->SetCamera(camera);
        zoom->SetSpeed(10);
        zoom->SetLimits(2, 8);
        // The base constructor has reset the input before this body runs, so the setting holds for
        // the test. A pinch needs two touches at once.
        Input::SetMultiTouchEnabled(true);
    }
    // Undoes the screen size set above; the base destructor then resets the input.
    ~CameraZoomTest() override { engine::Application::Reset(); }

    engine::Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
};

TEST_F(CameraZoomTest, PinchingTogetherWidensAndSpreadingNarrows) {
    Step([](auto& s) { s.TouchBegin(1, {400, 500}); });
    Step([](auto& s) { s.TouchBegin(2, {600, 500}); });  // start distance 0.2
    // The size at the start of the pinch is the base for all its later steps: new size = start
    // size + (start distance - current distance) * speed, then held within the limits.
    EXPECT_FLOAT_EQ(*zoom->startCameraSize(), 5.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);

    Step([](auto& s) { s.TouchMove(2, {550, 500}); });  // 0.15: +0.05 * 10
    EXPECT_NEAR(camera->orthographicSize(), 5.5f, 1e-4f);
    Step([](auto& s) { s.TouchMove(2, {750, 500}); });  // 0.35: depends on the start only
    EXPECT_NEAR(camera->orthographicSize(), 3.5f, 1e-4f);
    Step([](auto& s) { s.TouchMove(2, {1000, 500}); });  // would be 1: held at the minimum
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.0f);
    // Both fingers meet, so the distance is 0 and the size is 5 + 0.2 * 10 = 7. Being held at 2
    // one step earlier leaves no trace, because the result does not build on the previous size.
    Step([](auto& s) { s.TouchMove(2, {400, 500}); });  // would be 7
    EXPECT_NEAR(camera->orthographicSize(), 7.0f, 1e-4f);
}

TEST_F(CameraZoomTest, LiftingEitherFingerEndsTheGestureAndTheNextOneStartsAfresh) {
    Step([](auto& s) { s.TouchBegin(1, {400, 500}); });
    Step([](auto& s) { s.TouchBegin(2, {600, 500}); });
    Step([](auto& s) { s.TouchMove(2, {550, 500}); });
    ASSERT_NEAR(camera->orthographicSize(), 5.5f, 1e-4f);
    Step([](auto& s) { s.TouchEnd(1); });
    // The end of the pinch clears all three remembered values, while the camera keeps the size it
    // had reached.
    EXPECT_FALSE(zoom->firstTouchStartPosition());
    EXPECT_FALSE(zoom->secondTouchStartPosition());
    EXPECT_FALSE(zoom->startCameraSize());
    EXPECT_NEAR(camera->orthographicSize(), 5.5f, 1e-4f);

    // The finger left behind moves, then a new second finger lands: the
    // pinch starts from where the first finger is now.
    Step([](auto& s) { s.TouchMove(2, {300, 500}); });
    Step([](auto& s) { s.TouchBegin(3, {500, 500}); });  // start distance 0.2 again
    ASSERT_TRUE(zoom->firstTouchStartPosition());
    // Finger 2 is now the first of the pair and stands at 300 of 1000 pixels, hence 0.3.
    EXPECT_NEAR(zoom->firstTouchStartPosition()->x, 0.3f, 1e-5f);
    EXPECT_NEAR(camera->orthographicSize(), 5.5f, 1e-4f);
    EXPECT_FLOAT_EQ(*zoom->startCameraSize(), camera->orthographicSize());
    // Gives 5.5 + 0.1 * 10 = 6.5. A start size left over from the first pinch would give 6.
    Step([](auto& s) { s.TouchMove(3, {400, 500}); });  // 0.1: +0.1 * 10
    EXPECT_NEAR(camera->orthographicSize(), 6.5f, 1e-4f);
}

TEST_F(CameraZoomTest, AFirstFingerThatMovedBeforeTheSecondLandedDoesNotJump) {
    Step([](auto& s) { s.TouchBegin(1, {100, 500}); });
    Step([](auto& s) { s.TouchMove(1, {400, 500}); });
    // The start distance is taken from where the fingers are now, 0.2. Measured from where finger
    // 1 first landed it would be 0.5, and the size would leap to 5 + 0.3 * 10 = 8.
    Step([](auto& s) { s.TouchBegin(2, {600, 500}); });
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
}

TEST_F(CameraZoomTest, MinAboveMaxGivesMinBelowItAndMaxOtherwise) {
    zoom->SetLimits(6, 4);
    Step([](auto& s) { s.TouchBegin(1, {400, 500}); });
    // The limits apply as soon as the second finger lands, so the size changes although no finger
    // has moved since.
    Step([](auto& s) { s.TouchBegin(2, {600, 500}); });
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f);  // 5 is below 6
    // The distance falls from 0.2 to 0.05, which adds 0.15 * 10 = 1.5 to the start size of 5.
    Step([](auto& s) { s.TouchMove(2, {450, 500}); });  // 6.5 is not: the maximum
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0f);
}

TEST_F(CameraZoomTest, OneFingerOrNoCameraZoomsNothing) {
    Step([](auto& s) { s.TouchBegin(1, {400, 500}); });
    Step([](auto& s) { s.TouchMove(1, {900, 500}); });
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
    EXPECT_FALSE(zoom->startCameraSize());

    // One finger is still down, so the second one completes a pair that has no camera to act on.
    // The fixture's own pointer still reads the size of the detached camera.
    zoom->SetCamera(nullptr);
    Step([](auto& s) { s.TouchBegin(2, {600, 500}); });
    Step([](auto& s) { s.TouchMove(2, {1000, 500}); });
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5.0f);
}

// ---- Rotator -----------------------------------------------------------------

TEST_F(CameraComponentsTest, RotatorTurnsAboutItsOwnAxesOnScaledTime) {
    auto& o = engine::CreateSceneObject("spinner");
    o.transform().SetLocalEulerAngles({0, 90, 0});
    auto* rotator = o.AddComponent<Rotator>();
    rotator->SetDirection({0, 0, 1});
    rotator->SetSpeed(60);  // one degree per frame
    // Thirty steps of one degree make 30 degrees. In the expected pose the roll is the right-hand
    // factor, which applies it in the object's own frame before the yaw; swapping the two would
    // mean a turn about world z.
    for (int i = 0; i < 30; ++i) Step();
    // About its own z, which the 90 degree yaw has turned onto world x.
    ExpectNear(o.transform().rotation() * Vector3::up(),
               Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(0, 0, 30) * Vector3::up()));

    // A scale of 0 makes the scaled frame time 0, so a further step must leave the rotation as it
    // is.
    engine::Time::SetTimeScale(0);
    Quaternion paused = o.transform().localRotation();
    Step();
    EXPECT_EQ(o.transform().localRotation(), paused);
    // The scale is global and would otherwise stay at 0 for later tests.
    engine::Time::SetTimeScale(1);
}

TEST_F(CameraComponentsTest, RotatorWithoutAPositiveSpeedStaysStill) {
    // Comparisons with NAN are false, so a test for speed > 0 turns it away, while one for speed
    // <= 0 would let it through and spoil the rotation.
    for (float speed : {0.0f, -5.0f, NAN}) {
        auto& o = engine::CreateSceneObject("still");
        auto* rotator = o.AddComponent<Rotator>();
        rotator->SetDirection({10, 20, 30});
        rotator->SetSpeed(speed);
        Step();
        EXPECT_EQ(o.transform().localRotation(), Quaternion::identity()) << speed;
    }
}

}  // namespace
}  // namespace Tavelic::Components
