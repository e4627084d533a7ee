/*
 * Plays the level screen through mouse and touch input at the buttons' screen positions and checks
 * what the window reports. Open starts a level, finds the window that came with it and turns its
 * three events into short texts in one list, so a test can compare the whole sequence at once. A
 * press gives 1 or -1 and its release gives 0. The list belongs to the fixture and not to the
 * window, so tests that open several windows close the old one and clear the list first. The
 * remaining tests cover the label, the button animation, pausing and the off-screen indicators.
 */
#include "game/UI/Windows/Level/LevelWindow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/UI/Windows/Level/ActionButton.hpp"
#include "game/UI/Windows/Pause/PauseWindow.hpp"
#include "tests/game/UI/Windows/LevelScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Level {
namespace {

class LevelWindowTest : public Testing::LevelScreensTest {
public:
    /// Starts the level and records the window's three events as text.
    LevelWindow* Open(int levelNumber, const char* vehicle = Testing::PLAIN_VEHICLE) {
        controller = StartLevel(levelNumber, vehicle);
        IdleFrame();
        auto windows = ui->Get<LevelWindow>(0);
        // Exactly one window must be open. One left over from an earlier pass also gives null
        // here, which is why looping tests call CloseAll first.
        if (windows.size() != 1) return nullptr;
        LevelWindow* w = windows.front();
        // The cast drops any fraction: 1.0 becomes "move 1", but 0.9 would read as "move 0".
        w->moveChanged().Subscribe(
            [this](float d) { events.push_back("move " + std::to_string(static_cast<int>(d))); });
        w->applyChanged().Subscribe(
            [this](float d) { events.push_back("apply " + std::to_string(static_cast<int>(d))); });
        w->selectDynamicBlock().Subscribe([this] { events.push_back("next"); });
        return w;
    }

    // Set by Open, and null until then.
    Core::Levels::LevelController* controller = nullptr;
    // Filled in order of arrival by the subscriptions made in Open. It outlives the window, so
    // events sent while the window closes are kept as well.
    std::vector<std::string> events;
};

TEST_F(LevelWindowTest, TheLabelShowsTheLevelNumberInTheLocaleText) {
    // The placeholder appears twice to show that every occurrence is replaced and not just the
    // first.
    localization.table["level_window_level_label"] = "Niveau {0} / {0}";
    LevelWindow* window = Open(7);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->levelNumberText()->text(), "Niveau 7 / 7");
    EXPECT_FALSE(window->cheatsButton()->sceneObject().activeSelf());
}

TEST_F(LevelWindowTest, ActuatorButtonsShowOnlyForAVehicleWithActuators) {
    struct Case {
        const char* vehicle;
        bool shown;
    };
    for (const Case& c : {Case{Testing::PLAIN_VEHICLE, false}, Case{Testing::SERVO_VEHICLE, true}}) {
        SCOPED_TRACE(c.vehicle);
        // Without this the window of the first pass would still be open, and Open would find two
        // and return null.
        ui->CloseAll(0);
        IdleFrame();
        events.clear();
        LevelWindow* window = Open(1, c.vehicle);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(controller->currentVehicle(), nullptr);
        // Confirms that the vehicle really has, or lacks, dynamic blocks before the buttons are
        // judged by it.
        EXPECT_EQ(controller->currentVehicle()->HasDynamicBlocks(), c.shown);
        EXPECT_EQ(window->nextDynamicBlockButton()->sceneObject().activeSelf(), c.shown);
        EXPECT_EQ(window->applyForwardButton()->sceneObject().activeSelf(), c.shown);
        EXPECT_EQ(window->applyBackwardButton()->sceneObject().activeSelf(), c.shown);

        // Pressing where the buttons are: only shown ones answer.
        Click(CentreOf(*window->nextDynamicBlockButton()));
        // Input goes to a point on the screen and not to the button object, so a hidden button has
        // the chance to answer wrongly.
        MouseDown(CentreOf(*window->applyForwardButton()));
        MouseUp();
        MouseDown(CentreOf(*window->applyBackwardButton()));
        MouseUp();
        if (c.shown)
            EXPECT_EQ(events, (std::vector<std::string>{"next", "apply 1", "apply 0", "apply -1", "apply 0"}));
        else
            EXPECT_TRUE(events.empty());
    }
}

TEST_F(LevelWindowTest, DriveButtonsReportPressAndReleaseWithOneClickPerPress) {
    LevelWindow* window = Open(1);
    ASSERT_NE(window, nullptr);
    // Drops sounds played while the level opened. The two presses must then give two clicks, and
    // the releases none.
    audio.playedSounds.clear();
    MouseDown(CentreOf(*window->accelerateButton()));
    EXPECT_TRUE(window->accelerateButton()->isHeld());
    MouseUp();
    MouseDown(CentreOf(*window->decelerateButton()));
    MouseUp();
    EXPECT_EQ(events, (std::vector<std::string>{"move 1", "move 0", "move -1", "move 0"}));
    EXPECT_EQ(audio.playedSounds, (std::vector<std::string>{"click", "click"}));
}

TEST_F(LevelWindowTest, TwoFingersOnBothDriveButtonsEachReleaseStops) {
    LevelWindow* window = Open(1);
    ASSERT_NE(window, nullptr);
    // Has to be on before the second finger lands, or the two touches could not be held together.
    engine::Input::SetMultiTouchEnabled(true);
    TouchBegin(0, CentreOf(*window->accelerateButton()));
    TouchBegin(1, CentreOf(*window->decelerateButton()));
    TouchEnd(1);  // the other finger is still on accelerate
    TouchEnd(0);
    // Presses are not combined: the second finger's -1 simply follows the first one's 1. Lifting
    // it sends 0 although accelerate is still held, and lifting the first finger sends 0 again.
    EXPECT_EQ(events, (std::vector<std::string>{"move 1", "move -1", "move 0", "move 0"}));
}

/// However a hold ends, the button reports released exactly once.
TEST_F(LevelWindowTest, AHoldEndsWithOneReleaseHoweverItEnds) {
    // The lambdas in the table capture nothing, so that they convert to plain function pointers.
    // This is why the fixture and the window are passed as arguments.
    struct Case {
        const char* name;
        void (*end)(LevelWindowTest& test, LevelWindow& window);
    };
    const Case cases[] = {
        {"released over the button", [](LevelWindowTest& t, LevelWindow&) { t.MouseUp(); }},
        {"dragged off and released elsewhere",
         [](LevelWindowTest& t, LevelWindow&) {
             // Moves to the middle of the width at 0.6 of the height, away from the button, and
             // runs a frame before releasing. The release may be reported on leaving or on letting
             // go, but not on both.
             auto& input = engine::Input::mutableState();
             input.BeginFrame();
             input.MouseMove({engine::Application::screenWidth() * 0.5f, engine::Application::screenHeight() * 0.6f});
             t.Frame();
             t.MouseUp();
         }},
        {"the application window loses focus",
         [](LevelWindowTest& t, LevelWindow&) {
             // There is no MouseUp here: ReleaseAll alone has to end the hold.
             auto& input = engine::Input::mutableState();
             input.BeginFrame();
             input.ReleaseAll();
             t.Frame();
         }},
        {"the button is deactivated",
         [](LevelWindowTest& t, LevelWindow& w) {
             // Deactivating must end the hold by itself, and the later MouseUp must not add a
             // second "move 0".
             w.accelerateButton()->sceneObject().SetActive(false);
             t.IdleFrame();
             t.MouseUp();
         }},
        {"the button component is disabled",
         [](LevelWindowTest& t, LevelWindow& w) {
             // Disables just the component while its object stays active. Enabling it again after
             // the release must not report anything further.
             w.accelerateButton()->SetEnabled(false);
             t.IdleFrame();
             t.MouseUp();
             w.accelerateButton()->SetEnabled(true);
             t.IdleFrame();
         }},
        {"the window closes",
         [](LevelWindowTest& t, LevelWindow& w) {
             // The release has to reach the subscribers although the window is going away. The
             // window reference is not used after this call.
             t.ui->Close(&w);
             t.IdleFrame();
             t.MouseUp();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->CloseAll(0);
        IdleFrame();
        // Cleared after the old window has closed, so that nothing it reported on closing is
        // counted in this case.
        events.clear();
        LevelWindow* window = Open(1);
        ASSERT_NE(window, nullptr);
        MouseDown(CentreOf(*window->accelerateButton()));
        c.end(*this, *window);
        IdleFrame();
        EXPECT_EQ(events, (std::vector<std::string>{"move 1", "move 0"}));
    }
}

TEST_F(LevelWindowTest, AHeldButtonSquashesAndAQuickReleaseScalesBackFromWhereItWas) {
    LevelWindow* window = Open(1);
    ASSERT_NE(window, nullptr);
    engine::Transform& rect = window->accelerateButton()->transform();
    MouseDown(CentreOf(*window->accelerateButton()));
    // Ten frames are enough for the squash to settle at its full depth of 0.9.
    for (int i = 0; i < 10; ++i) IdleFrame();
    EXPECT_NEAR(rect.localScale().y, 0.9f, 1e-4f);

    MouseUp();
    // A single frame of growing back, followed at once by a new press, leaves the scale between
    // its two ends.
    IdleFrame();
    MouseDown(CentreOf(*window->accelerateButton()));
    IdleFrame();
    const float midway = rect.localScale().y;
    EXPECT_GT(midway, 0.9f);
    EXPECT_LT(midway, 1.0f);
    MouseUp();
    const float afterRelease = rect.localScale().y;
    // The whole range is just 0.1, so 0.02 is a tight limit. From a midway value of 0.95, a jump
    // to 0.9 or 1.0 would be a change of 0.05 and fail.
    EXPECT_LE(std::fabs(afterRelease - midway), 0.02f);  // no jump to either end
    for (int i = 0; i < 10; ++i) IdleFrame();
    EXPECT_NEAR(rect.localScale().y, 1.0f, 1e-4f);
}

TEST_F(LevelWindowTest, PauseOpensOnePauseWindowAndReusesIt) {
    LevelWindow* window = Open(4);
    ASSERT_NE(window, nullptr);
    Click(CentreOf(*window->pauseButton()));
    auto paused = ui->Get<Pause::PauseWindow>(0);
    ASSERT_EQ(paused.size(), 1u);
    // Opening the pause window stops game time, so the second press below happens with the time
    // scale at zero.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The pause window covers the level window; pressing pause again from
    // code reuses the open one.
    window->pauseButton()->Press();
    EXPECT_EQ(ui->Get<Pause::PauseWindow>(0).size(), 1u);
}

TEST_F(LevelWindowTest, IndicatorsFollowTheCargoOrderThenTheZone) {
    // The cargo and the zone are placed before Open, so that they are already there when the level
    // starts.
    Core::Levels::Cargo* a = AddCargo({-100, 0, 0}, "A");
    Core::Levels::Cargo* b = AddCargo({100, 0, 0}, "B");
    Core::Levels::Cargo* c = AddCargo({0, 100, 0}, "C");
    Core::Levels::UnloadZone* zone = AddUnloadZone({0, -100, 0});
    (void)a, (void)b, (void)c;
    LevelWindow* window = Open(1);
    ASSERT_NE(window, nullptr);
    auto indicators = window->offscreenIndicatorsContainer()
                          ->sceneObject()
                          .GetComponentsInChildren<Core::Levels::OffscreenIndicators::OffscreenIndicator>();
    // Three cargos and one zone make four indicators.
    ASSERT_EQ(indicators.size(), 4u);
    const auto& cargos = controller->cargos();
    ASSERT_EQ(cargos.size(), 3u);
    // Compared with the controller's own cargo order and not with the order of creation above,
    // which may differ. The targets must be the very same transform objects.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(indicators[i]->target(), &cargos[i]->transform());
    EXPECT_EQ(indicators[3]->target(), &zone->transform());
}

TEST_F(LevelWindowTest, ALevelWithoutCargoOrZoneGetsNoIndicators) {
    LevelWindow* window = Open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->offscreenIndicatorsContainer()
                    ->sceneObject()
                    .GetComponentsInChildren<Core::Levels::OffscreenIndicators::OffscreenIndicator>()
                    .empty());
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Level
