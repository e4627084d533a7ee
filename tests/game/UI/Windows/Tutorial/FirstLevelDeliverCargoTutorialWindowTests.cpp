/*
 * Checks the hint that a level opens while its tutorial step is not completed. Each test starts a
 * level through the fixture, finds the hint on stage 0 and then sends it input or raises a cargo's
 * zone event. Two results are kept apart: input only hides the panel, while the first cargo's
 * event records the step in storage.
 */
#include "game/UI/Windows/Tutorial/FirstLevelDeliverCargoTutorialWindow.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyCode.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "tests/game/UI/Windows/LevelScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {
namespace {

const std::string STEP(Constants::TutorialSteps::FIRST_LEVEL_DELIVER_CARGO);

class FirstLevelHintTest : public Testing::LevelScreensTest {
public:
    // Looks the window up on each call and returns null when none is open, so a test that closes
    // windows should ask again instead of keeping the pointer.
    FirstLevelDeliverCargoTutorialWindow* Hint() {
        auto windows = ui->Get<FirstLevelDeliverCargoTutorialWindow>(0);
        return windows.empty() ? nullptr : windows.front();
    }
    // Raises the event directly, standing in for physics, because the fixture's cargos have no
    // sensors.
    static void Enter(Core::Levels::Cargo& cargo) { cargo.unloadZoneEnter().Raise(&cargo); }
};

TEST_F(FirstLevelHintTest, OpensAtAnyLevelWhileTheStepIsOpenAndNeverAfter) {
    StartLevel(3);
    IdleFrame();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_TRUE(Hint()->panel()->activeSelf());

    // Without this the hint of the first level would still be found, and the null check at the end
    // would prove nothing.
    ui->CloseAll(0);
    IdleFrame();
    storage->CompleteTutorialStep(STEP);
    StartLevel(1);
    IdleFrame();
    EXPECT_EQ(Hint(), nullptr);
}

TEST_F(FirstLevelHintTest, TheFirstTapOrKeyHidesThePanelForGoodAndTheWindowStays) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; they get the
        // fixture as an argument.
        void (*input)(FirstLevelHintTest&);
    };
    const Case cases[] = {
        {"tap",
         [](FirstLevelHintTest& t) {
             t.TouchBegin(0, {40, 40});
         }},
        {"mouse",
         [](FirstLevelHintTest& t) {
             t.MouseDown({900, 500});
         }},
        {"key",
         [](FirstLevelHintTest& t) {
             // The fixture has no key helper, so the same order is followed by hand: begin the
             // input frame, add the event, run the frame.
             auto& input = engine::Input::mutableState();
             input.BeginFrame();
             input.KeyDown(engine::KeyCode('x'));
             t.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->CloseAll(0);
        IdleFrame();
        // The cases press without releasing, so the held touch, button or key is dropped here
        // before the next hint opens.
        engine::Input::Reset();
        StartLevel(1);
        IdleFrame();
        IdleFrame();
        FirstLevelDeliverCargoTutorialWindow* hint = Hint();
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->panel()->activeSelf());  // idle frames hide nothing
        c.input(*this);
        EXPECT_FALSE(hint->panel()->activeSelf());
        IdleFrame();
        // The same window object must still be open with its panel hidden, which tells hiding from
        // closing and reopening.
        EXPECT_EQ(Hint(), hint);
        EXPECT_FALSE(hint->panel()->activeSelf());
    }
}

TEST_F(FirstLevelHintTest, OnlyTheLevelsFirstCargoRecordsTheStepInMemory) {
    AddCargo({0, 0, 0}, "A");
    AddCargo({5, 0, 0}, "B");
    Core::Levels::LevelController* controller = StartLevel(1);
    IdleFrame();
    ASSERT_NE(Hint(), nullptr);
    ASSERT_EQ(controller->cargos().size(), 2u);
    storage->Save();

    // The second cargo goes first: had the first one already completed the step, this check could
    // not tell the two apart.
    Enter(*controller->cargos()[1]);
    EXPECT_FALSE(storage->IsTutorialStepCompleted(STEP));
    Enter(*controller->cargos()[0]);
    EXPECT_TRUE(storage->IsTutorialStepCompleted(STEP));
    // Recorded, not saved: the next save stores it.
    EXPECT_FALSE(folder.Load()->IsTutorialStepCompleted(STEP));
    // Each folder.Load() builds a new storage from disk, so the checks around this save compare
    // the files with the state in memory.
    storage->Save();
    EXPECT_TRUE(folder.Load()->IsTutorialStepCompleted(STEP));
}

TEST_F(FirstLevelHintTest, ALevelWithoutCargoStillShowsTheHint) {
    StartLevel(1);
    IdleFrame();
    ASSERT_NE(Hint(), nullptr);
    EXPECT_TRUE(Hint()->panel()->activeSelf());
    IdleFrame();
    EXPECT_FALSE(storage->IsTutorialStepCompleted(STEP));
}

TEST_F(FirstLevelHintTest, AClosedHintNoLongerListensToTheCargo) {
    Core::Levels::Cargo* cargo = AddCargo({0, 0, 0});
    StartLevel(1);
    IdleFrame();
    ASSERT_NE(Hint(), nullptr);
    // Counted while the hint is open. Others may listen to the same event, so the test expects
    // exactly one subscriber fewer, not zero.
    const std::size_t listeners = cargo->unloadZoneEnter().subscriberCount();
    ui->Close(Hint());
    IdleFrame();
    EXPECT_EQ(cargo->unloadZoneEnter().subscriberCount(), listeners - 1);
    Enter(*cargo);
    EXPECT_FALSE(storage->IsTutorialStepCompleted(STEP));
}

TEST_F(FirstLevelHintTest, TheHintNeverTakesAPressMeantForTheLevel) {
    StartLevel(1);
    IdleFrame();
    ASSERT_NE(Hint(), nullptr);
    // The panel's centre is where the hint would most likely catch a press; the check fails only
    // if the hit belongs to the hint's own canvas.
    const engine::Vector2 centre = CentreOf(*Hint()->panel()->GetComponent<engine::RectTransform>());
    EXPECT_FALSE(engine::EventSystem::current()->Raycast(centre).canvas.Get() == Hint()->canvas());
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
