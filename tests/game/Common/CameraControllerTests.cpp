#include "game/Core/Common/CameraController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace Tavelic::Haulstead::Core::Common {
namespace {

using engine::Vector2;
using engine::Vector3;

/// Calls the controller once per frame, as the level and the editor do.
class Owner : public engine::Behaviour {
public:
    CameraController* controller = nullptr;

protected:
    void OnUpdate() override {
        if (controller) controller->HandleZoomAndDrag();
    }
};

// 800 x 600 screen; at size 6 one world unit is 50 pixels.
class CameraControllerTest : public engine::testing::UITest {
protected:
    CameraControllerTest() {
        engine::Input::SetMultiTouchEnabled(true);
        engine::SceneObject& cameraObject = runtime.CreateObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographicSize(6);

        engine::SceneObject& rig = runtime.CreateObject("FollowCamera");
        follow = rig.AddComponent<engine::FollowCamera>();
        follow->SetCamera(camera);
        follow->SetLensOrthographicSize(6);
        follow->SetFollowOffset({0, 0, -10});

        controller = cameraObject.AddComponent<CameraController>();
        controller->SetFollowCamera(follow);
        cameraObject.AddComponent<Owner>()->controller = controller;

        canvas = &MakeCanvas("Canvas");
        // A button in the top-left corner: (0, 500) to (100, 600).
        MakeImage("Button", canvas->transform(), {-350, 250}, {100, 100});
    }

    /// Plain mode has no follow camera driving the camera (the editor).
    void UseMode(bool followMode) {
        controller->Initialize(followMode);
        follow->SetEnabled(followMode);
    }
    /// The size being zoomed: the lens in follow mode, else the camera.
    float Size() const {
        return controller->isFollowCamera() ? follow->lens().orthographicSize : camera->orthographicSize();
    }
    void SetSize(float size) {
        camera->SetOrthographicSize(size);
        follow->SetLensOrthographicSize(size);
    }
    void Scroll(float notches) {
        input->Add([=](engine::InputState& s) {
            s.SetMousePresent(true);
            s.Scroll({0, notches});
        });
    }
    /// Two fingers at distance d apart around the screen centre (finger a
    /// stays, finger b moves).
    void PinchTo(int b, float distance) { TouchMove(b, 200 + distance, 300); }

    engine::Camera* camera = nullptr;
    engine::FollowCamera* follow = nullptr;
    CameraController* controller = nullptr;
    engine::Canvas* canvas = nullptr;
};

struct PinchCase {
    float distance;
    float size;
};
// Start at size 6 with the fingers 400 pixels apart.
const PinchCase PINCH[] = {{300, 7}, {600, 4}, {700, 4}, {400, 6}, {100, 9}, {0, 10}, {450, 5.5f}};

TEST_F(CameraControllerTest, APinchSetsTheSizeFromItsStartInBothModes) {
    for (bool followMode : {false, true}) {
        UseMode(followMode);
        for (const PinchCase& c : PINCH) {
            SCOPED_TRACE(::testing::Message() << (followMode ? "follow " : "plain ") << c.distance);
            SetSize(6);
            TouchBegin(3, 200, 300);
            Frame();
            TouchBegin(8, 600, 300);
            Frame();
            EXPECT_TRUE(controller->isZoomStarted());
            EXPECT_FLOAT_EQ(Size(), 6);
            PinchTo(8, c.distance);
            Frame();
            EXPECT_NEAR(Size(), c.size, 1e-4);
            TouchEnd(3);
            TouchEnd(8);
            Frame();
            EXPECT_FALSE(controller->isZoomStarted());
            EXPECT_NEAR(Size(), c.size, 1e-4);  // lifting does not zoom
            Frame();
        }
    }
}

TEST_F(CameraControllerTest, APinchStopsAtALiftedFingerAndAtAThirdTouch) {
    UseMode(false);
    TouchBegin(0, 200, 300);
    Frame();
    TouchBegin(1, 600, 300);
    Frame();
    PinchTo(1, 300);
    Frame();
    EXPECT_NEAR(Size(), 7, 1e-4);
    TouchBegin(2, 400, 100);  // three touches: the pinch is over
    Frame();
    EXPECT_FALSE(controller->isZoomStarted());
    TouchEnd(2);
    Frame();  // back to two, but no finger began: nothing moves
    PinchTo(1, 600);
    Frame();
    EXPECT_NEAR(Size(), 7, 1e-4);
}

TEST_F(CameraControllerTest, TouchesOverTheUIAreAskedAboutByTheirOwnIds) {
    // Fingers 4 and 9: finger 9 is on the button. Asking about ids 0 and 1
    // (the indexes) would find no touch and zoom anyway.
    UseMode(true);
    TouchBegin(4, 400, 300);
    Frame();
    TouchBegin(9, 50, 550);
    Frame();
    EXPECT_FALSE(controller->isZoomStarted());
    TouchMove(9, 50, 350);  // off the button, but the pinch never began
    Frame();
    EXPECT_FALSE(controller->isZoomStarted());
    EXPECT_FLOAT_EQ(Size(), 6);

    // After finger 4 lifts and lands again, the touches are [9, 4] by index:
    // the second finger landed again, so the pinch begins.
    TouchEnd(4);
    Frame();
    TouchBegin(4, 450, 350);
    Frame();
    EXPECT_TRUE(controller->isZoomStarted());
    TouchMove(4, 350, 350);  // 400 -> 300 pixels apart
    Frame();
    EXPECT_NEAR(Size(), 7, 1e-4);
}

TEST_F(CameraControllerTest, TwoTouchesWithOneOnTheUIStopARunningPan) {
    UseMode(false);
    TouchBegin(0, 400, 300);
    Frame();
    EXPECT_TRUE(controller->isDragStarted());
    TouchMove(0, 450, 300);
    Frame();
    EXPECT_NEAR(camera->transform().position().x, -1, 1e-4);
    TouchBegin(1, 50, 550);  // on the button
    Frame();
    EXPECT_FALSE(controller->isDragStarted());
    EXPECT_FALSE(controller->isZoomStarted());
    EXPECT_FLOAT_EQ(Size(), 6);
}

struct ScrollCase {
    float start;
    float notches;
    float size;
};
const ScrollCase SCROLL[] = {{6, 0.5f, 5.8f}, {9, -30, 10}, {6, 1, 5.6f}, {4.2f, 1, 4}, {6, -2, 6.8f}};

TEST_F(CameraControllerTest, ScrollZoomsRelativelyWithinTheLimitsInBothModes) {
    MouseMove(400, 300);
    for (bool followMode : {false, true}) {
        UseMode(followMode);
        for (const ScrollCase& c : SCROLL) {
            SCOPED_TRACE(::testing::Message() << (followMode ? "follow " : "plain ") << c.start << " " << c.notches);
            SetSize(c.start);
            Scroll(c.notches);
            Frame();
            EXPECT_NEAR(Size(), c.size, 1e-4);
        }
    }
    // Follow mode leaves the camera's own size to the follow camera.
    UseMode(true);
    SetSize(6);
    Scroll(1);
    Frame();
    EXPECT_NEAR(follow->lens().orthographicSize, 5.6f, 1e-4);
}

TEST_F(CameraControllerTest, AFollowDragShiftsTheOffsetAgainstThePointerWithinLimits) {
    UseMode(true);
    follow->SetFollowOffset({4.5f, -1, -10});
    MouseMove(400, 300);
    MouseDown();
    Frame();
    EXPECT_TRUE(controller->isDragStarted());
    MouseMove(350, 325);  // world delta (-1, 0.5)
    Frame();
    Vector3 offset = follow->followOffset();
    EXPECT_NEAR(offset.x, 5, 1e-4);
    EXPECT_NEAR(offset.y, -1.5f, 1e-4);
    EXPECT_FLOAT_EQ(offset.z, -10);
    MouseMove(350, 175);  // world delta (0, -3)
    Frame();
    offset = follow->followOffset();
    EXPECT_NEAR(offset.x, 5, 1e-4);
    EXPECT_NEAR(offset.y, 1.5f, 1e-4);
    MouseMove(350, -200);  // world delta (0, -7.5): 9 is clamped to 5
    Frame();
    EXPECT_NEAR(follow->followOffset().y, 5, 1e-4);
}

TEST_F(CameraControllerTest, APlainDragMovesTheCameraAgainstThePointer) {
    UseMode(false);
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(500, 250);  // world delta (2, -1)
    Frame();
    Vector3 p = camera->transform().position();
    EXPECT_NEAR(p.x, -2, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    EXPECT_FLOAT_EQ(p.z, -10);
    MouseUp();
    Frame();
    EXPECT_FALSE(controller->isDragStarted());
    MouseMove(600, 300);  // button up: no pan
    Frame();
    EXPECT_NEAR(camera->transform().position().x, -2, 1e-4);
}

TEST_F(CameraControllerTest, APressOnTheUIStartsNoPan) {
    UseMode(false);
    MouseMove(50, 550);
    MouseDown();
    Frame();
    EXPECT_FALSE(controller->isDragStarted());
    MouseMove(300, 300);
    Frame();
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0);

    // A touch is asked about by its own id too.
    MouseUp();
    Frame();
    TouchBegin(6, 50, 550);
    Frame();
    EXPECT_FALSE(controller->isDragStarted());
    TouchEnd(6);
    Frame();
    TouchBegin(6, 400, 300);
    Frame();
    EXPECT_TRUE(controller->isDragStarted());
}

TEST_F(CameraControllerTest, AScrollDuringADragZoomsOnlyThenThePanCoversBothFrames) {
    UseMode(false);
    MouseMove(400, 300);
    MouseDown();
    Frame();
    MouseMove(450, 300);
    Scroll(1);  // size 6 -> 5.6
    Frame();
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0);
    EXPECT_NEAR(Size(), 5.6f, 1e-4);
    MouseMove(500, 300);
    Frame();
    // 100 pixels at 11.2 / 600 world units per pixel.
    EXPECT_NEAR(camera->transform().position().x, -100 * 11.2f / 600, 1e-4);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Common
