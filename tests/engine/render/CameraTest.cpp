/*
 * Checks an orthographic camera's conversions between world, viewport and screen space, its rays,
 * its size limit and the choice of the main camera. The parameterised tests run over a table of
 * camera setups: the fixture builds one camera from each, then known points are compared both ways
 * and a grid of points is sent out and back. The remaining tests build their own runtime. The
 * screen size is static state that the conversions depend on, so tests that set it also reset it
 * at the end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"

using namespace engine;

namespace {

struct KnownPoint {
    Vector3 world;
    // Pixels from the bottom-left corner with y upwards; z is the depth in front of the camera, so
    // world z 5 seen from z -10 gives 15.
    Vector3 screen;
};

struct CameraCase {
    const char* name;
    int screenW, screenH;
    Vector3 position;
    float zAngle;
    // Half the view's height in world units; the width follows from the shape of the area drawn
    // to.
    float size;
    // Fractions of the screen as x, y, width, height. {0.5, 0, 0.5, 1} covers pixels 100 to 200 of
    // 200, a square area, so size 1 shows 2 x 2 units there; empty braces give the whole screen.
    ViewportRect rect;
    std::vector<KnownPoint> points;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CameraCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraConversionTest : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        const CameraCase& c = GetParam();
        Application::SetScreenSize(c.screenW, c.screenH);
        SceneObject& o = runtime.CreateObject("Camera");
        o.transform().SetPosition(c.position);
        o.transform().SetEulerAngles({0, 0, c.zAngle});
        camera = o.AddComponent<Camera>();
        camera->SetOrthographicSize(c.size);
        camera->SetRect(c.rect);
    }
    // Runs before the fixture's members are destroyed, so the runtime still exists here.
    void TearDown() override { Application::Reset(); }

    Runtime runtime;
    // Borrowed from the object created in SetUp; not to be deleted here.
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST_P(CameraConversionTest, KnownPointsMapToTheirScreenPixels) {
    for (const KnownPoint& p : GetParam().points) {
        // The pixel tolerance is the looser one because pixel values run into the hundreds, where
        // float rounding is coarser.
        ExpectNear(camera->WorldToScreenPoint(p.world), p.screen, 1e-3f, "world to screen");
        ExpectNear(camera->ScreenToWorldPoint(p.screen), p.world, 1e-4f, "screen to world");
    }
}

TEST_P(CameraConversionTest, ConversionsRoundTrip) {
    // Most of these 63 points lie outside the view (the centred camera sees only x -2 to 2, y -1
    // to 1), so a conversion that clamped to the screen would fail. The z of 0.5 checks that depth
    // survives as well.
    for (float x = -7; x <= 7; x += 1.75f)
        for (float y = -4; y <= 4; y += 1.25f) {
            Vector3 w{x, y, 0.5f};
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w)), w, 1e-4f, "via screen");
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(w)), w, 1e-4f, "via viewport");
            Vector3 v = camera->WorldToViewportPoint(w);
            ExpectNear(camera->ScreenToViewportPoint(camera->ViewportToScreenPoint(v)), v, 1e-5f, "viewport-screen");
        }
}

// 200 x 100 pixels at size 1: the view is 4 x 2 world units, 50 pixels per unit.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraConversionTest,
                         ::testing::Values(CameraCase{"centred",
                                                      200,
                                                      100,
                                                      {0, 0, -10},
                                                      0,
                                                      1,
                                                      {},
                                                      {{{0, 0, 0}, {100, 50, 10}},
                                                       {{2, 1, 0}, {200, 100, 10}},
                                                       {{-2, -1, 5}, {0, 0, 15}},
                                                       {{1, 0.5f, 0}, {150, 75, 10}}}},
                                           CameraCase{"moved and zoomed out",
                                                      200,
                                                      100,
                                                      {3, -1, -10},
                                                      0,
                                                      2,
                                                      {},
                                                      {{{3, -1, 0}, {100, 50, 10}}, {{7, 1, 0}, {200, 100, 10}}}},
                                           CameraCase{"turned a quarter counter-clockwise",
                                                      200,
                                                      100,
                                                      {0, 0, -10},
                                                      90,
                                                      1,
                                                      {},
                                                      // The camera's right is world up, so world up shows to the right.
                                                      {{{0, 1, 0}, {150, 50, 10}}, {{-1, 0, 0}, {100, 100, 10}}}},
                                           CameraCase{"right half of the screen",
                                                      200,
                                                      100,
                                                      {0, 0, -10},
                                                      0,
                                                      1,
                                                      {0.5f, 0, 0.5f, 1},
                                                      {{{0, 0, 0}, {150, 50, 10}},
                                                       {{1, 1, 0}, {200, 100, 10}},
                                                       {{-1, -1, 0}, {100, 0, 10}}}}),
                         [](const auto& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "moved and zoomed out" becomes "moved_and_zoomed_out".
                             // Case names must still differ after the replacement.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(CameraTest, ViewportIsZeroToOneAcrossTheView) {
    Runtime runtime;
    Application::SetScreenSize(300, 100);
    Camera* c = runtime.CreateObject("Camera").AddComponent<Camera>();
    c->SetOrthographicSize(2);
    EXPECT_FLOAT_EQ(c->aspect(), 3.0f);
    // Twice the size times the aspect: 2 * 2 * 3 = 12 units wide, so x 6 is the right edge and y
    // -2 the bottom one.
    EXPECT_FLOAT_EQ(c->viewSize().x, 12.0f);
    Vector3 v = c->WorldToViewportPoint({6, -2, 0});
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    // Reached even when a check fails, because EXPECT carries on; a failing ASSERT above would
    // return early and leave the screen size set.
    Application::Reset();
}

TEST(CameraTest, ScreenPointToRayStartsOnTheCameraPlaneAndLooksForward) {
    Runtime runtime;
    Application::SetScreenSize(200, 100);
    SceneObject& o = runtime.CreateObject("Camera");
    o.transform().SetPosition({1, 2, -10});
    Camera* c = o.AddComponent<Camera>();
    c->SetOrthographicSize(1);
    // 50 pixels right of the centre at 50 pixels per unit is one unit, so the origin's x is 1 + 1
    // = 2; y is on the centre line and stays at the camera's 2.
    Ray ray = c->ScreenPointToRay({150, 50, 0});
    EXPECT_NEAR(ray.origin.x, 2.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.y, 2.0f, 1e-5f);
    EXPECT_NEAR(ray.origin.z, -10.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-6f);
    EXPECT_NEAR(ray.GetPoint(10).z, 0.0f, 1e-5f);
    Application::Reset();
}

TEST(CameraTest, MainIsTheEarliestEnabledMainCamera) {
    Runtime runtime;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = runtime.CreateObject("A").AddComponent<Camera>();
    Camera* second = runtime.CreateObject("B").AddComponent<Camera>();
    Camera* side = runtime.CreateObject("C").AddComponent<Camera>();
    // Stays enabled to the end, so the null results below also show that a camera not marked main
    // is no fallback.
    side->SetMain(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Deactivating the object rules its camera out just as disabling the component does.
    second->sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again first, so that only the destruction can explain the null that follows; the
    // second camera's object is still inactive.
    first->SetEnabled(true);
    runtime.DestroyImmediate(first->sceneObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

// Only the sign is checked, not which positive value replaces -3.
TEST(CameraTest, SizeStaysPositive) {
    Runtime runtime;
    Camera* c = runtime.CreateObject("Camera").AddComponent<Camera>();
    c->SetOrthographicSize(-3);
    EXPECT_GT(c->orthographicSize(), 0.0f);
}

}  // namespace
