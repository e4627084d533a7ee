/*
 * Checks how a sky sprite is kept larger than an orthographic camera's view and how backdrop
 * layers shift against camera motion. The fixtures build small scenes in a headless runtime, fill
 * the components' private fields through SetPrivate, then step frames by hand and compare scales
 * and local positions with numbers worked out in the tests. The first frame matters in both
 * halves: it fits the sky and records the layer's starting point, so later changes are measured
 * from it. The last test joins both components in one scene where neither is given a camera.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Levels/Parallax.hpp"
#include "game/Core/Levels/SkyResizer.hpp"
#include "tests/game/Levels/FieldSetter.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

using engine::Vector3;
using testing::SetPrivate;

// The frame step passed to every Frame call. No expected value is scaled by it: fits depend on the
// view size and layer shifts on the camera's displacement.
constexpr float DT = 0.02f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// A square sprite of the given side in world units, centred.
std::shared_ptr<engine::Sprite> SquareSprite(float side) {
    // The image is 100 pixels wide and the second argument of FromSurface is pixels per unit, so
    // side 10 gives 100 / 10 = 10 pixels per unit and a sprite 10 units wide. The side must not be
    // zero.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    return engine::Sprite::FromSurface(s, 100 / side, {0.5f, 0.5f});
}

// ---- SkyResizer ---------------------------------------------------------------

/// A camera at the origin looking along +z; the sky hangs under it 20 units
/// in front, as in the camera rig.
class SkyTest : public ::testing::Test {
protected:
    // The screen size set in Build is static state that would otherwise carry over into the next
    // test. This body runs before the members are destroyed, so the runtime still exists here.
    ~SkyTest() override { engine::Application::Reset(); }

    // Makes the camera and its sky anew, and can be called repeatedly in one test; pointers to the
    // earlier camera or sky must not be kept across calls. It runs no frame, so the sky still has
    // the given scale until the test calls Frame.
    void Build(int width, int height, float size, Vector3 scale, Vector3 step, float side = 1) {
        if (camera) engine::DestroyImmediate(camera->sceneObject());
        engine::Application::SetScreenSize(width, height);
        engine::SceneObject& cameraObject = runtime.CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(size);

        engine::SceneObject& skyObject = runtime.CreateObject("Sky", &cameraObject.transform());
        // Local to the camera at z -10, so the sky stands at world z 10.
        skyObject.transform().SetLocalPosition({0, 0, 20});
        skyObject.transform().SetLocalScale(scale);
        auto* renderer = skyObject.AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(SquareSprite(side));
        sky = skyObject.AddComponent<SkyResizer>();
        // The two references are given as a JSON component entry plus the object itself, while the
        // step is plain data. All three must be in place before the first frame, when the fit
        // reads them.
        SetPrivate(*sky, "_sprite", engine::JSON{{"component", 0}}, renderer);
        SetPrivate(*sky, "_camera", engine::JSON{{"component", 0}}, camera);
        SetPrivate(*sky, "_step", engine::JSON::array({step.x, step.y, step.z}));
    }
    Vector3 Scale() const { return sky->transform().localScale(); }
    /// Whether the sky covers the camera's whole view, tested apart from
    /// the component's own test.
    bool Covers() const {
        auto* renderer = sky->GetComponent<engine::SpriteRenderer>();
        engine::Bounds b = renderer->bounds();
        engine::Vector2 view = camera->viewSize();
        Vector3 c = camera->transform().position();
        // The comparisons are strict, so a sky exactly as large as the view does not count as
        // covering it. Depth is ignored and the camera is taken to be unrotated.
        return b.min().x < c.x - view.x / 2 && b.max().x > c.x + view.x / 2 && b.min().y < c.y - view.y / 2 &&
               b.max().y > c.y + view.y / 2;
    }

    engine::Runtime runtime;
    // Both pointers refer to components that live in the runtime's objects; they are null until
    // the first Build.
    engine::Camera* camera = nullptr;
    SkyResizer* sky = nullptr;
};

TEST_F(SkyTest, TheFirstFitGrowsByWholeStepsUntilTheViewIsCovered) {
    // 16:9 at size 5 shows 17.78 x 10 units; three steps pass both edges.
    Build(1280, 720, 5, {17.5f, 9.5f, 1}, {0.2f, 0.2f, 0});
    runtime.Frame(DT);
    // Height decides here: after two steps the sky is 17.9 x 9.9, wide enough but still short of
    // 10, and the third gives 18.1 x 10.1. Depth stays 1 because the step has no z part.
    ExpectNear(Scale(), {18.1f, 10.1f, 1});
    ExpectNear(sky->initialScale(), {18.1f, 10.1f, 1});
    EXPECT_FLOAT_EQ(sky->initialCameraSize(), 5);
    EXPECT_FLOAT_EQ(sky->initialScreenRatio(), 1280.0f / 720.0f);
    EXPECT_TRUE(Covers());
}

TEST_F(SkyTest, ResizeScalesInProportionToTheCameraSize) {
    Build(1280, 720, 5, {2, 2, 1}, {1, 1, 0});
    runtime.Frame(DT);
    struct Case {
        float size;
        float factor;
    };
    // The factor is the new size over the fitted size 5, so 7.5 gives 1.5 and 4 gives 0.8. The
    // sizes follow one another without a refit, which shows that factors do not pile up: 4 after
    // 7.5 must give 0.8, not 1.5 x 0.8 = 1.2. The last case returns to the fitted scale.
    for (Case c : {Case{7.5f, 1.5f}, Case{4, 0.8f}, Case{10, 2}, Case{5, 1}}) {
        SCOPED_TRACE(c.size);
        camera->SetOrthographicSize(c.size);
        sky->Resize();
        ExpectNear(Scale(), sky->initialScale() * c.factor);
    }
}

TEST_F(SkyTest, ProportionsFromAFitAtScaleTwo) {
    // A 10-unit sky already covers 17.78 x 10 at (2, 2, 1).
    Build(1280, 720, 5, {2, 2, 1}, {1, 1, 0}, 10);
    runtime.Frame(DT);
    // The sprite is 10 x 2 = 20 units a side, so no step is added; a single one would have made
    // the scale 3.
    ExpectNear(Scale(), {2, 2, 1});
    camera->SetOrthographicSize(7.5f);
    sky->Resize();
    // 7.5 / 5 = 1.5 applies to all three axes, so depth goes from 1 to 1.5 even though the step
    // leaves it alone.
    ExpectNear(Scale(), {3, 3, 1.5f});
    camera->SetOrthographicSize(4);
    sky->Resize();
    ExpectNear(Scale(), {1.6f, 1.6f, 0.8f});
}

struct Screen {
    int width;
    int height;
};
// Width over height runs from 0.45 to about 2.22. On the wide screens the view's width is the
// longer side to cover, on the tall ones its height, and on the square one they are equal.
const Screen SCREENS[] = {{1280, 720}, {800, 600}, {2400, 1080}, {720, 1280}, {1000, 1000}, {1080, 2400}};
const float ZOOMS[] = {4, 5, 6.5f, 8, 10};

TEST_F(SkyTest, TheSkyCoversTheViewAtEveryAspectAndZoomAfterTheFrame) {
    for (Screen s : SCREENS) {
        for (float start : {4.0f, 6.0f, 10.0f}) {
            SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height << " from " << start);
            Build(s.width, s.height, start, {1, 1, 1}, {0.5f, 0.5f, 0});
            runtime.Frame(DT);
            // Stops the test when the first fit fails, since the zooms below scale from that fit.
            ASSERT_TRUE(Covers());
            for (float zoom : ZOOMS) {
                SCOPED_TRACE(zoom);
                camera->SetOrthographicSize(zoom);
                // No frame runs between the zoom and the checks, so Resize has to cover the view
                // by itself. The starts of 4 and 10 are the ends of ZOOMS, so from one the camera
                // only widens or stays, and from the other it only narrows or stays.
                sky->Resize();
                EXPECT_TRUE(Covers());
                EXPECT_TRUE(sky->IsFitToScreen());
            }
        }
    }
}

/// Zooms the follow camera in its update, after the level's Resize, as
/// the camera controller does.
class Zoomer : public engine::Behaviour {
public:
    // Both pointers must be set before next is made positive, because OnUpdate uses them
    // unchecked.
    engine::FollowCamera* follow = nullptr;
    SkyResizer* sky = nullptr;
    // The lens size to apply in the next update; zero or less means none. It is cleared after use,
    // so one request causes one Resize and one zoom.
    float next = 0;

protected:
    void OnUpdate() override {
        if (next <= 0) return;
        sky->Resize();  // before the zoom, as the level calls it
        follow->SetLensOrthographicSize(next);
        next = 0;
    }
};

TEST_F(SkyTest, AZoomOutInTheSameFrameIsCoveredBeforeDrawing) {
    runtime.AddSystem(engine::RenderSystem::Headless());  // applies the follow camera
    Build(1280, 720, 4, {1, 1, 1}, {0.5f, 0.5f, 0});
    engine::SceneObject& rig = runtime.CreateObject("Follow");
    auto* follow = rig.AddComponent<engine::FollowCamera>();
    follow->SetCamera(camera);
    // The lens starts at the size given to Build, and the offset below repeats the camera's
    // position there, so the first frame fits the sky at size 4.
    follow->SetLensOrthographicSize(4);
    follow->SetFollowOffset({0, 0, -10});
    auto* zoomer = rig.AddComponent<Zoomer>();
    zoomer->follow = follow;
    zoomer->sky = sky;
    runtime.Frame(DT);
    ASSERT_TRUE(Covers());
    for (float zoom : {10.0f, 4.0f, 7.0f}) {
        SCOPED_TRACE(zoom);
        zoomer->next = zoom;
        runtime.Frame(DT);  // the camera takes the lens after the late update
        EXPECT_FLOAT_EQ(camera->orthographicSize(), zoom);
        EXPECT_TRUE(Covers());
        // During the update Resize still sees the old lens: going from 4 to 10 it works with 4.
        // The sky must therefore be rescaled once more after the camera takes the lens, still
        // within this frame, to reach 10 / 4 = 2.5 times the fitted scale.
        ExpectNear(Scale(), sky->initialScale() * (zoom / 4));
    }
}

TEST_F(SkyTest, APlainCameraZoomIsFollowedInTheLateStep) {
    Build(1280, 720, 4, {1, 1, 1}, {0.5f, 0.5f, 0});
    runtime.Frame(DT);
    // The view grows from about 14.2 x 8 units to 32 x 18, so a sky left at its fitted scale would
    // fall short.
    camera->SetOrthographicSize(9);  // no Resize call at all
    runtime.Frame(DT);
    EXPECT_TRUE(Covers());
}

TEST_F(SkyTest, AWiderScreenIsRefitOnTheNextFrame) {
    Build(800, 600, 5, {1, 1, 1}, {0.5f, 0.5f, 0});
    runtime.Frame(DT);
    const Vector3 first = Scale();
    engine::Application::SetScreenSize(2400, 1080);
    // No frame has run since the screen changed, so the answer must come from the current view and
    // not from a result stored at the last fit. The view has gone from about 13.3 to 22.2 units
    // wide, with its height still 10.
    EXPECT_FALSE(sky->IsFitToScreen());
    runtime.Frame(DT);
    EXPECT_TRUE(Covers());
    EXPECT_GT(Scale().x, first.x);
    EXPECT_FLOAT_EQ(sky->initialScreenRatio(), 800.0f / 600.0f);  // kept
    // A zoom after the refit still covers the wider view.
    camera->SetOrthographicSize(10);
    // At size 10 the view is about 44.4 units wide. Doubling the 800 x 600 fit would give only
    // about 27, so the zoom has to build on the refit.
    sky->Resize();
    runtime.Frame(DT);
    EXPECT_TRUE(Covers());
}

TEST_F(SkyTest, AStepThatDoesNotGrowTheSpriteGivesUpWithAnError) {
    // The first step changes nothing, the second widens the sky but leaves its height at 1 of the
    // 10 units needed, and the third changes only depth. None can ever reach coverage, so growing
    // until covered would not end by itself.
    for (Vector3 step : {Vector3{0, 0, 0}, Vector3{0.5f, 0, 0}, Vector3{0, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << step.x << "," << step.y << "," << step.z);
        Build(1280, 720, 5, {1, 1, 1}, step);
        // Created after Build and anew for each step, so the count of one belongs to this frame
        // alone.
        engine::LogCapture log;
        runtime.Frame(DT);  // returns
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "does not cover the view"), 1u);
        EXPECT_FALSE(Covers());
    }
}

// ---- Parallax -----------------------------------------------------------------

struct ParallaxSetup {
    // The defaults describe a layer that moves at half the camera's distance, sideways only and
    // without limits. The min and max values have no effect while the matching limits flag is off.
    float sensitivity = 0.5f;
    bool horizontal = true;
    bool vertical = false;
    bool horizontalLimits = false;
    bool verticalLimits = false;
    engine::Vector2 min{};
    engine::Vector2 max{};
};

class ParallaxTest : public ::testing::Test {
protected:
    ParallaxTest() {
        engine::SceneObject& cameraObject = runtime.CreateObject("Camera");
        // Starting away from zero tells motion from position: moving to x 12 must shift a
        // half-factor layer by 1, not by 6.
        cameraObject.transform().SetPosition({10, 0, -10});
        camera = cameraObject.AddComponent<engine::Camera>();
    }
    Parallax& Layer(const ParallaxSetup& s, Vector3 local = {}) {
        engine::SceneObject& holder = runtime.CreateObject("Backdrop");
        // Having a parent also keeps the layer where it is; one at the scene root would be moved
        // under the main camera.
        holder.transform().SetPosition({100, 50, 0});  // local positions are what move
        engine::SceneObject& o = runtime.CreateObject("Layer", &holder.transform());
        o.transform().SetLocalPosition(local);
        auto* p = o.AddComponent<Parallax>();
        SetPrivate(*p, "_sensitivity", engine::JSON(s.sensitivity));
        SetPrivate(*p, "_moveHorizontal", engine::JSON(s.horizontal));
        SetPrivate(*p, "_moveVertical", engine::JSON(s.vertical));
        SetPrivate(*p, "_useHorizontalLimits", engine::JSON(s.horizontalLimits));
        SetPrivate(*p, "_useVerticalLimits", engine::JSON(s.verticalLimits));
        SetPrivate(*p, "_limitMin", engine::JSON::array({s.min.x, s.min.y}));
        SetPrivate(*p, "_limitMax", engine::JSON::array({s.max.x, s.max.y}));
        return *p;
    }
    // Call it only after a frame has run with the layer in place; that frame records the position
    // from which this move is measured.
    void MoveCamera(Vector3 to) {
        camera->transform().SetPosition(to);
        runtime.Frame(DT);
    }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
};

TEST_F(ParallaxTest, HorizontalOnlyMovesAgainstTheCameraByTheFactor) {
    Parallax& layer = Layer({});
    runtime.Frame(DT);  // first frame: records
    MoveCamera({12, 3, -10});
    // The camera moved by (2, 3, 0), so x shifts by -2 x 0.5 = -1, and y stays because vertical
    // motion is off.
    ExpectNear(layer.transform().localPosition(), {-1, 0, 0});
}

struct FactorCase {
    float sensitivity;
    bool horizontal;
    bool vertical;
    Vector3 expected;  // after the camera moves by (3, -2, 0) from (10, 0, -10)
};
// Each enabled axis shifts by minus the camera's move times the factor: at 0.5 the move (3, -2)
// gives (-1.5, 1). A factor of 0 holds the layer still, and a negative one moves it along with the
// camera.
const FactorCase FACTORS[] = {
    {0.5f, true, true, {-1.5f, 1, 0}}, {0.1f, true, true, {-0.3f, 0.2f, 0}}, {1, true, false, {-3, 0, 0}},
    {0, true, true, {0, 0, 0}},        {-0.5f, true, true, {1.5f, -1, 0}},   {0.25f, false, true, {0, 0.5f, 0}},
};

TEST_F(ParallaxTest, OffsetsPerFactorAndAxis) {
    for (const FactorCase& c : FACTORS) {
        SCOPED_TRACE(::testing::Message() << c.sensitivity << " h" << c.horizontal << " v" << c.vertical);
        // The camera goes back before the new layer's first frame, so each case records the same
        // start and sees the same move.
        camera->transform().SetPosition({10, 0, -10});
        ParallaxSetup s;
        s.sensitivity = c.sensitivity;
        s.horizontal = c.horizontal;
        s.vertical = c.vertical;
        Parallax& layer = Layer(s);
        runtime.Frame(DT);
        MoveCamera({13, -2, -10});
        ExpectNear(layer.transform().localPosition(), c.expected);
        // The shift comes from the move since the last frame, so a repeated position adds nothing;
        // measured from the start, the first case would reach -3.
        MoveCamera({13, -2, -10});  // no motion, no change
        ExpectNear(layer.transform().localPosition(), c.expected);
        // Destroys the holder as well as the layer, so finished cases do not keep moving in later
        // frames. The layer reference is invalid from here on.
        engine::DestroyImmediate(layer.transform().parent()->sceneObject());
    }
}

TEST_F(ParallaxTest, LimitsClampTheLocalPositionAndTheClampedValueIsRecorded) {
    ParallaxSetup s;
    s.sensitivity = 1;
    s.vertical = true;
    s.horizontalLimits = true;
    s.verticalLimits = true;
    s.min = {-3, -1};
    s.max = {3, 1};
    // The limits apply to local x and y: with the holder at (100, 50, 0), clamping world positions
    // to these ranges would give quite different results.
    Parallax& layer = Layer(s, {-2.5f, 0, 0});
    runtime.Frame(DT);
    MoveCamera({11, 0, -10});  // x -3.5 -> -3
    EXPECT_FLOAT_EQ(layer.transform().localPosition().x, -3);
    EXPECT_FLOAT_EQ(layer.lastLocalPosition().x, -3);
    MoveCamera({10.5f, 0, -10});  // back by 0.5 from the clamped -3, not from -3.5
    EXPECT_FLOAT_EQ(layer.transform().localPosition().x, -2.5f);
    MoveCamera({10.5f, -4, -10});  // y 4 -> 1
    EXPECT_FLOAT_EQ(layer.transform().localPosition().y, 1);
    // The camera moves by -6.5 from 10.5, so x would go from -2.5 to 4 before the upper limit
    // holds it at 3.
    MoveCamera({4, -4, -10});  // x 4 -> 3
    EXPECT_FLOAT_EQ(layer.transform().localPosition().x, 3);
}

TEST_F(ParallaxTest, DepthAlwaysFollowsButNoAxisMeansNoMotionAtAll) {
    Parallax& layer = Layer({}, {0, 0, 5});
    ParallaxSetup none;
    none.horizontal = false;
    // With both axes off the component does nothing after recording its start: depth does not
    // follow either, although the camera moves by -4 along z.
    Parallax& still = Layer(none, {1, 1, 5});
    runtime.Frame(DT);
    MoveCamera({12, 2, -14});
    ExpectNear(layer.transform().localPosition(), {-1, 0, 7});  // z: 5 - (-4) × 0.5
    ExpectNear(still.transform().localPosition(), {1, 1, 5});
    ExpectNear(still.lastCameraPosition(), {10, 0, -10});  // not refreshed
}

// ---- A backdrop from another scene ---------------------------------------------

// A level scene's sky and layers stand at its root and cannot name the
// shared scene's camera: they take the main camera and move under it.
TEST(SceneRootBackdrop, TakesTheMainCameraAndRidesUnderItWithItsLocalPose) {
    engine::Runtime runtime;
    engine::Application::SetScreenSize(2400, 1080);
    engine::SceneObject& other = runtime.CreateObject("OtherCamera");
    // Created first and marked as not main, so a lookup that simply took the first camera would
    // choose the wrong one.
    other.AddComponent<engine::Camera>()->SetMain(false);
    engine::SceneObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.transform().SetPosition({30, 4, -10});
    auto* camera = cameraObject.AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(6);

    engine::SceneObject& skyObject = runtime.CreateObject("Sky");
    skyObject.transform().SetLocalPosition({0, 0, 50});
    auto* renderer = skyObject.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(SquareSprite(1));
    auto* sky = skyObject.AddComponent<SkyResizer>();
    SetPrivate(*sky, "_sprite", engine::JSON{{"component", 0}}, renderer);
    // The sky's camera field is left unset on purpose of this case: the component has to find the
    // main camera by itself.
    SetPrivate(*sky, "_step", engine::JSON::array({0.5f, 0.5f, 0.0f}));

    engine::SceneObject& layerObject = runtime.CreateObject("Layer");
    layerObject.transform().SetLocalPosition({0, 3, 40});
    auto* layer = layerObject.AddComponent<Parallax>();
    // A layer that already has a parent keeps it.
    engine::SceneObject& holder = runtime.CreateObject("Holder");
    engine::SceneObject& heldObject = runtime.CreateObject("Held", &holder.transform());
    heldObject.AddComponent<Parallax>();

    runtime.Frame(DT);
    EXPECT_EQ(skyObject.transform().parent(), &cameraObject.transform());
    EXPECT_EQ(layerObject.transform().parent(), &cameraObject.transform());
    EXPECT_EQ(heldObject.transform().parent(), &holder.transform());
    // The local pose is kept, not the world pose, so the sky ends up at world (30, 4, 40). Keeping
    // the world pose would have changed its local position to (-30, -4, 60).
    ExpectNear(skyObject.transform().localPosition(), {0, 0, 50});
    ExpectNear(layerObject.transform().localPosition(), {0, 3, 40});
    const engine::Vector2 view = camera->viewSize();
    const engine::Bounds b = renderer->bounds();
    // At 2400 x 1080 and size 6 the view is about 26.7 x 12 units around (30, 4), so the sky must
    // reach past x 16.7 and 43.3, and past y -2 and 10.
    EXPECT_LT(b.min().x, 30 - view.x / 2);
    EXPECT_GT(b.max().x, 30 + view.x / 2);
    EXPECT_LT(b.min().y, 4 - view.y / 2);
    EXPECT_GT(b.max().y, 4 + view.y / 2);
    EXPECT_FLOAT_EQ(sky->initialCameraSize(), 6);

    // The sky travels with the camera; the layer lags by its factor (0.5).
    cameraObject.transform().SetPosition({34, 4, -10});
    runtime.Frame(DT);
    EXPECT_NEAR(skyObject.transform().position().x, 34, 1e-4f);
    // The camera moves by 4, so the layer's local x becomes -4 x 0.5 = -2 and its world x is 34 -
    // 2 = 32.
    EXPECT_NEAR(layerObject.transform().position().x, 32, 1e-4f);
    EXPECT_FLOAT_EQ(layer->lastCameraPosition().x, 34);
    // There is no fixture to do this here. A failed EXPECT does not leave the test, so the reset
    // is still reached; an ASSERT placed above could skip it.
    engine::Application::Reset();
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
