// The camera rigs that level scenes use: the sky and every backdrop layer
// must cover the view at every zoom and screen shape while the camera
// follows a vehicle across a long level.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Common/CameraController.hpp"
#include "game/Core/Levels/Parallax.hpp"
#include "game/Core/Levels/SkyResizer.hpp"
#include "game/GameComponents.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

// Loads each camera rig template and checks its wiring, then drives a plain object as the vehicle
// while the rig's follow camera tracks it. Each runtime frame moves the camera, and only then are
// the sprite bounds compared with the view, so a test sees what that frame would show. The fixture
// registers the components and sets the asset root before any rig is loaded. A rig is destroyed at
// the end of its pass, so the next one starts alone in the runtime.
constexpr float DT = 1.0f / 60.0f;

struct Screen {
    int width;
    int height;
};
// Width to height runs from about 0.46 (1080x2340) to 2.33 (2520x1080), so both a very tall and a
// very wide view are tried.
const Screen SCREENS[] = {{1280, 720}, {1024, 768}, {2520, 1080}, {2340, 1080}, {1080, 2340}};
const char* const RIGS[] = {"Templates/Levels/CameraRig", "Templates/Levels/CameraRigDusk"};

class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        runtime.AddSystem(engine::RenderSystem::Headless());  // applies the follow camera
    }
    // The asset root and the application state are static and outlive the fixture, so they are put
    // back for the next test in the process.
    ~CameraRigTest() override {
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
        engine::Application::Reset();
    }

    /// The x range a layer's tiles span.
    static std::pair<float, float> Span(const Parallax& layer) {
        // The limits start reversed so that the first sprite sets both. A layer without sprites
        // keeps them reversed and so fails the cover check. It has to be lowest(), because min()
        // of a float is the smallest positive value.
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (auto* r : layer.sceneObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
            lo = std::min(lo, r->bounds().min().x);
            hi = std::max(hi, r->bounds().max().x);
        }
        return {lo, hi};
    }
    static bool SkyCovers(const engine::SpriteRenderer& sky, const engine::Camera& camera) {
        const engine::Bounds b = sky.bounds();
        const engine::Vector2 view = camera.viewSize();
        const engine::Vector3 c = camera.transform().position();
        // The comparisons are strict: an edge exactly on the view's border counts as uncovered.
        // With the camera at x 200 and a view 20 wide, the sky must start below 190 and end above
        // 210.
        return b.min().x < c.x - view.x / 2 && b.max().x > c.x + view.x / 2 && b.min().y < c.y - view.y / 2 &&
               b.max().y > c.y + view.y / 2;
    }

    engine::Runtime runtime;
};

TEST_F(CameraRigTest, TheRigsAreWiredForTheLevel) {
    for (const char* path : RIGS) {
        SCOPED_TRACE(path);
        auto* controller = engine::Instantiate(engine::TemplateRef<Common::CameraController>::Load(path));
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->camera(), nullptr);
        ASSERT_NE(controller->followCamera(), nullptr);
        EXPECT_EQ(controller->followCamera()->camera(), controller->camera());
        EXPECT_FLOAT_EQ(controller->followCamera()->lens().orthographicSize, controller->camera()->orthographicSize());
        auto* sky = controller->sceneObject().GetComponentInChildren<SkyResizer>();
        ASSERT_NE(sky, nullptr);
        EXPECT_NE(sky->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
        EXPECT_GE(controller->sceneObject().GetComponentsInChildren<Parallax>().size(), 2u);
        engine::DestroyImmediate(controller->sceneObject());
    }
}

TEST_F(CameraRigTest, SkyAndLayersCoverTheViewAtEveryShapeAndZoomAlongALongLevel) {
    for (const char* path : RIGS) {
        for (Screen s : SCREENS) {
            SCOPED_TRACE(::testing::Message() << path << " " << s.width << "x" << s.height);
            // The screen shape is set before the rig exists, so its setup already runs with this
            // shape.
            engine::Application::SetScreenSize(s.width, s.height);
            auto* controller = engine::Instantiate(engine::TemplateRef<Common::CameraController>::Load(path));
            controller->Initialize(true);
            engine::SceneObject& vehicle = runtime.CreateObject("Vehicle");
            engine::FollowCamera* follow = controller->followCamera();
            follow->SetFollow(&vehicle.transform());
            auto* sky = controller->sceneObject().GetComponentInChildren<SkyResizer>();
            auto* skySprite = sky->GetComponent<engine::SpriteRenderer>();
            const auto layers = controller->sceneObject().GetComponentsInChildren<Parallax>();
            engine::Camera* camera = controller->camera();

            // Counts on through all legs of one screen shape, 3 targets x 3 zooms x 120 steps, so
            // a failure names a frame from 0 to 1079.
            int frame = 0;
            // The last target lies 400 units back from the one before, so the layers have to keep
            // up in both directions.
            for (float x : {0.0f, 200.0f, -200.0f}) {
                for (float zoom : {Common::CameraController::MIN_ZOOM, 6.0f, Common::CameraController::MAX_ZOOM}) {
                    SCOPED_TRACE(::testing::Message() << "x " << x << " zoom " << zoom);
                    follow->SetLensOrthographicSize(zoom);
                    // Drive there over a few seconds, checking every frame.
                    const float from = vehicle.transform().position().x;
                    for (int i = 1; i <= 120; ++i, ++frame) {
                        // Only the first zoom at a target travels; for the other two, from equals
                        // x and the vehicle just bobs. On the way from 200 to -200, step 60 gives
                        // 200 - 400 * 60 / 120 = 0. The height is a sawtooth from 0 to 1.8.
                        vehicle.transform().SetPosition({from + (x - from) * i / 120.0f, 0.3f * (i % 7), 0});
                        runtime.Frame(DT);
                        ASSERT_TRUE(SkyCovers(*skySprite, *camera)) << "frame " << frame;
                        const float half = camera->viewSize().x / 2, cx = camera->transform().position().x;
                        // The layers are checked for width only, while the sky has to cover both
                        // axes.
                        for (const Parallax* layer : layers) {
                            auto [lo, hi] = Span(*layer);
                            ASSERT_LT(lo, cx - half) << layer->name() << " frame " << frame;
                            ASSERT_GT(hi, cx + half) << layer->name() << " frame " << frame;
                        }
                    }
                }
            }
            // The rig goes first, so its follow camera is gone before the transform it follows.
            engine::DestroyImmediate(controller->sceneObject());
            engine::DestroyImmediate(vehicle);
        }
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
