/*
 * Runs a level with one cargo and one unload zone and checks the marker that the level window
 * shows for a target outside the camera's view. A test moves the cargo to a viewport point, lets a
 * frame pass, then reads the marker's visibility, arrow, anchored position and bobbing view.
 * Viewport coordinates run from 0 to 1 across the screen while marker positions are in window
 * units, so expected heights are scaled by the window size. The side is picked when the marker
 * appears, so a test that needs a fresh side first brings the cargo back on screen.
 */
#include "game/Core/Levels/OffscreenIndicators/OffscreenIndicator.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/UI/Windows/Level/LevelWindow.hpp"
#include "tests/game/UI/Windows/LevelScreensFixture.hpp"

namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators {
namespace {

using UI::Windows::Level::LevelWindow;

TEST(OffscreenIndicatorIsOutOfScreen, OnlyPointsBeyondTheViewCount) {
    struct Case {
        engine::Vector2 viewport;
        bool out;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, false}, {{0.0f, 0.0f}, false},  {{1.0f, 1.0f}, false},
        {{1.0f, 0.0f}, false}, {{-0.01f, 0.5f}, true}, {{1.01f, 0.5f}, true},
        {{0.5f, -0.2f}, true}, {{0.5f, 1.3f}, true},   {{-5.0f, 9.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << ", " << c.viewport.y);
        EXPECT_EQ(OffscreenIndicator::IsOutOfScreen(c.viewport), c.out);
    }
}

/// One cargo and an unload zone under the level window's own indicator
/// templates (x offset 130, heights 0.47 to 0.74 of the window).
class OffscreenIndicatorTest : public UI::Windows::Testing::LevelScreensTest {
protected:
    static constexpr float X_OFFSET = 130.0f;
    static constexpr float Y_MIN = 0.47f;
    static constexpr float Y_MAX = 0.74f;

    // The cargo and the zone are added before the level starts, and one frame runs before the
    // window is looked up. GoogleTest skips the test body after a failed ASSERT here, so a body
    // can use the pointers without checking them.
    void SetUp() override {
        cargo = AddCargo({0, 0, 0});
        AddUnloadZone({0, 0, 0});
        StartLevel(1);
        IdleFrame();
        auto windows = ui->Get<LevelWindow>(0);
        ASSERT_EQ(windows.size(), 1u);
        window = windows.front();
        indicators =
            window->offscreenIndicatorsContainer()->sceneObject().GetComponentsInChildren<OffscreenIndicator>();
        ASSERT_EQ(indicators.size(), 2u);  // the cargo's, then the zone's
        indicator = indicators[0];
        ASSERT_EQ(indicator->target(), &cargo->transform());
        windowSize = dynamic_cast<engine::RectTransform&>(window->transform()).sizeDelta();
    }

    // Converts through the camera, so tests can name screen positions without knowing the view's
    // size in the world; (0.5, 0.5) is the centre. The frame afterwards lets the indicator react
    // before the caller checks it.
    void PutCargoAtViewport(engine::Vector2 viewport) {
        cargo->transform().SetPosition(camera->ViewportToWorldPoint({viewport.x, viewport.y, 0}));
        IdleFrame();
    }

    Cargo* cargo = nullptr;
    LevelWindow* window = nullptr;
    std::vector<OffscreenIndicator*> indicators;
    OffscreenIndicator* indicator = nullptr;
    engine::Vector2 windowSize;
};

TEST_F(OffscreenIndicatorTest, OneIndicatorPerCargoThenOneForTheZoneAndTheTemplatesStayHidden) {
    EXPECT_EQ(indicators[1]->target(), &window->levelController()->unloadZone()->transform());
    // The copies are active; the two templates they came from are not.
    int inactive = 0;
    // Passing true also returns inactive objects; the call in SetUp without it found just the two
    // copies.
    for (OffscreenIndicator* i :
         window->offscreenIndicatorsContainer()->sceneObject().GetComponentsInChildren<OffscreenIndicator>(true))
        if (!i->sceneObject().activeSelf()) ++inactive;
    EXPECT_EQ(inactive, 2);
}

TEST_F(OffscreenIndicatorTest, TheMarkerSitsAtTheEdgeOnTheTargetsSideAndHeight) {
    ASSERT_EQ(windowSize, engine::Vector2(1920, 1080));
    struct Case {
        engine::Vector2 viewport;
        bool visible;
        bool leftArrow;
        engine::Vector2 position;  // anchored, in the window's units
    };
    // 1920 - 130 = 1790. Heights follow the target inside the band and are clamped outside it: 0.6
    // gives 648, 0.1 is raised to 0.47 * 1080 = 507.6, and 1.3 is lowered to 0.74 * 1080 = 799.2.
    const float right = 1920 - X_OFFSET;
    const Case cases[] = {
        {{-0.2f, 0.5f}, true, true, {X_OFFSET, 540}},
        {{-3.0f, 0.1f}, true, true, {X_OFFSET, 1080 * Y_MIN}},  // below the lowest height: clamped
        {{1.4f, 0.6f}, true, false, {right, 1080 * 0.6f}},
        {{0.5f, 1.3f}, true, false, {right, 1080 * Y_MAX}},   // above: the right edge
        {{0.5f, -0.4f}, true, false, {right, 1080 * Y_MIN}},  // below: the right edge
        {{1.0f, 0.5f}, false, false, {}},                     // on the edge counts as on screen
        {{0.0f, 0.0f}, false, false, {}},
        {{0.5f, 0.5f}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << ", " << c.viewport.y);
        // Without this step the third case would follow the second with the marker still shown,
        // and the left arrow would stay on.
        PutCargoAtViewport({0.5f, 0.5f});  // each case starts from a hidden marker
        PutCargoAtViewport(c.viewport);
        EXPECT_EQ(indicator->isVisible(), c.visible);
        EXPECT_EQ(indicator->view()->sceneObject().activeSelf(), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(indicator->leftArrow()->activeSelf(), c.leftArrow);
        EXPECT_EQ(indicator->rightArrow()->activeSelf(), !c.leftArrow);
        const engine::Vector2 at = indicator->indicator()->anchoredPosition();
        EXPECT_NEAR(at.x, c.position.x, 0.01f);
        EXPECT_NEAR(at.y, c.position.y, 0.01f);
    }
}

TEST_F(OffscreenIndicatorTest, TheArrowPointsOutOfTheScreenOnBothEdges) {
    // The right arrow as drawn points right; the left one is its mirror.
    PutCargoAtViewport({-0.5f, 0.5f});
    engine::Transform& left = indicator->leftArrow()->transform();
    EXPECT_LT(left.lossyScale().x, 0.0f);
    EXPECT_LT(left.position().x, indicator->view()->position().x);
    PutCargoAtViewport({0.5f, 0.5f});
    PutCargoAtViewport({1.5f, 0.5f});
    engine::Transform& rightArrow = indicator->rightArrow()->transform();
    EXPECT_GT(rightArrow.lossyScale().x, 0.0f);
    EXPECT_GT(rightArrow.position().x, indicator->view()->position().x);
}

TEST_F(OffscreenIndicatorTest, TheViewBobsOutwardsBackAndForthEveryHalfSecond) {
    PutCargoAtViewport({-0.2f, 0.5f});
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {  // one second at 60 frames
        IdleFrame();
        xs.push_back(indicator->view()->anchoredPosition().x);
    }
    float lowest = 0, highest = -100;
    for (float x : xs) {
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(lowest, -15.0f, 0.5f);
    EXPECT_LE(highest, 0.001f);
    // The frame inside PutCargoAtViewport comes first, so xs[28] is taken on the 30th frame after
    // the move: half a second at 60 frames.
    EXPECT_NEAR(xs[28], -15.0f, 1.0f);   // out after half a second
    EXPECT_NEAR(xs.back(), 0.0f, 1.0f);  // back after one

    // On screen the bobbing stops and the view hides; shown on the right it
    // bobs the other way.
    PutCargoAtViewport({0.5f, 0.5f});
    EXPECT_FALSE(engine::Tweens::IsTweening(*indicator->view()));
    PutCargoAtViewport({1.3f, 0.5f});
    for (int i = 0; i < 30; ++i) IdleFrame();
    EXPECT_GT(indicator->view()->anchoredPosition().x, 10.0f);
}

TEST_F(OffscreenIndicatorTest, TheSideIsChosenWhenShownAndOnlyThePositionFollows) {
    PutCargoAtViewport({-0.2f, 0.5f});
    // The cargo goes from the left to above the screen with no on-screen frame between, so the
    // marker stays shown. Its x moves to 1790 on the right while the left arrow remains; the same
    // target in the edge test starts from a hidden marker and gets the right arrow.
    PutCargoAtViewport({0.5f, 1.3f});
    EXPECT_TRUE(indicator->leftArrow()->activeSelf());
    EXPECT_FALSE(indicator->rightArrow()->activeSelf());
    EXPECT_NEAR(indicator->indicator()->anchoredPosition().x, 1920 - X_OFFSET, 0.01f);
}

TEST_F(OffscreenIndicatorTest, ADestroyedTargetLeavesTheMarkerAsItWas) {
    PutCargoAtViewport({-0.2f, 0.5f});
    const engine::Vector2 before = indicator->indicator()->anchoredPosition();
    // The indicator outlives its target: two frames run after the cargo is destroyed, and the
    // marker must keep its last position instead of hiding.
    engine::Destroy(cargo->sceneObject());
    IdleFrame();
    IdleFrame();
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->view()->sceneObject().activeSelf());
    EXPECT_EQ(indicator->indicator()->anchoredPosition(), before);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators
