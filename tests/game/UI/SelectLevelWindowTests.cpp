/*
 * Drives the level choice window and the window offered after the campaign through clicks on their
 * buttons. What a click causes is read from outside the window: the levelSelected event, the
 * recorded level starts, the interstitial requests and which windows are still open. Where a test
 * needs a certain progress, it sets that before it opens the window, because the buttons and the
 * replay offer depend on it. Both groups of tests share one screen fixture, which supplies the
 * campaign, the completed count and the recording doubles.
 */
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/UI/Windows/MoreLevels/MoreLevelsWindow.hpp"
#include "game/UI/Windows/SelectLevel/LevelButton.hpp"
#include "tests/game/UI/EditorScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::SelectLevel {
namespace {

using Testing::EditorScreensTest;

class SelectLevelWindowTest : public EditorScreensTest {
protected:
    // Opens the window and runs frames so that its level buttons can be read and clicked. The null
    // check is an EXPECT because gtest's ASSERT macros work only in functions that return void.
    SelectLevelWindow* OpenAndStart() {
        SelectLevelWindow* window = Open<SelectLevelWindow>();
        EXPECT_NE(window, nullptr);
        Frames();
        return window;
    }
};

struct LockCase {
    int campaign;
    int completed;
    // The highest level number, counted from 1, that may be chosen: one past the completed count,
    // but never past the end of the campaign.
    int lastChoosable;
};

class SelectLevelLocks : public SelectLevelWindowTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SelectLevelLocks, OneButtonPerLevelInOrderWithLocksPastTheFirstOpenLevel) {
    const LockCase c = GetParam();
    SetCampaign(c.campaign);
    CompleteLevels(c.completed);
    SelectLevelWindow* window = OpenAndStart();
    ASSERT_NE(window, nullptr);
    const auto& buttons = window->levelButtons();
    ASSERT_EQ(static_cast<int>(buttons.size()), c.campaign);
    for (int i = 0; i < c.campaign; ++i) {
        SCOPED_TRACE(i + 1);
        LevelButton* button = buttons[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->number(), i + 1);
        EXPECT_EQ(button->text()->text(), std::to_string(i + 1));
        EXPECT_EQ(&button->transform().parent()->sceneObject(), &window->container()->sceneObject());
        EXPECT_EQ(button->transform().GetSiblingIndex(), i);
        // With 3 of 10 completed the last choosable level is 4: at i = 3 the test is 4 > 4, so
        // that button is open, and at i = 4 it is 5 > 4, so that one is locked.
        const bool locked = i + 1 > c.lastChoosable;
        EXPECT_EQ(button->isLocked(), locked);
        // Exactly one of number and lock shows.
        EXPECT_EQ(button->text()->sceneObject().activeInHierarchy(), !locked);
        EXPECT_EQ(button->lockPanel()->activeInHierarchy(), locked);
    }
}

// The cases cover the middle of a campaign, a new player with only level 1 open, a finished
// campaign where no level 11 exists to open, and a longer campaign whose last level has just
// opened.
INSTANTIATE_TEST_SUITE_P(Campaigns, SelectLevelLocks,
                         ::testing::Values(LockCase{10, 3, 4}, LockCase{10, 0, 1}, LockCase{10, 10, 10},
                                           LockCase{12, 11, 12}));

// The listener looks the window up at the moment of the event, which fixes the order: first the
// announcement, then the close.
TEST_F(SelectLevelWindowTest, AChoiceIsAnnouncedWhileTheWindowIsOpenThenItCloses) {
    CompleteLevels(3);
    SelectLevelWindow* window = OpenAndStart();
    std::vector<int> chosen;
    bool openWhenAnnounced = false;
    engine::ScopedConnection listener(SelectLevelWindow::levelSelected, [&](int level) {
        chosen.push_back(level);
        openWhenAnnounced = !ui->Get<SelectLevelWindow>(0).empty();
    });
    // The buttons are indexed from 0, so index 1 is level 2.
    Click(window->levelButtons()[1]->button());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_TRUE(openWhenAnnounced);
    EXPECT_TRUE(ui->Get<SelectLevelWindow>(0).empty());
}

// With three levels completed level 4 is the last open one, so level 5 is the nearest locked
// button. The window has to stay on top as well as stay silent.
TEST_F(SelectLevelWindowTest, ALockedLevelIgnoresClicks) {
    CompleteLevels(3);
    SelectLevelWindow* window = OpenAndStart();
    int announced = 0;
    engine::ScopedConnection listener(SelectLevelWindow::levelSelected, [&](int) { ++announced; });
    Click(window->levelButtons()[4]->button());  // level 5
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(Top<SelectLevelWindow>(), window);
}

TEST_F(SelectLevelWindowTest, AChoiceWithoutListenersAndTheCloseButtonBothClose) {
    SelectLevelWindow* window = OpenAndStart();
    // The event belongs to the class and not to one window, so a leftover listener would defeat
    // the purpose of this test.
    ASSERT_FALSE(SelectLevelWindow::levelSelected.hasSubscribers());
    Click(window->levelButtons()[0]->button());
    EXPECT_TRUE(ui->Get<SelectLevelWindow>(0).empty());
    Frames();

    window = OpenAndStart();
    Click(window->closeButton());
    EXPECT_TRUE(ui->Get<SelectLevelWindow>(0).empty());
}

// ---- More levels --------------------------------------------------------------

using MoreLevels::MoreLevelsWindow;

class MoreLevelsWindowTest : public EditorScreensTest {};

TEST_F(MoreLevelsWindowTest, OffersTheLastCompletedLevelAndReplaysItWithAnInterstitial) {
    CompleteLevels(10);
    MoreLevelsWindow* window = Open<MoreLevelsWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->playLastLevelButtonText()->text(), "Replay level 10");
    EXPECT_TRUE(window->playLastLevelButton()->sceneObject().activeInHierarchy());
    Frames();
    Click(window->playLastLevelButton());
    // The level start is recorded by the click itself, with no frame in between, while the
    // interstitial needs the frames below.
    EXPECT_EQ(analytics.levelStarts, std::vector<int>{10});
    // The interstitial comes after the empty scene, before the level.
    Frames(4);
    EXPECT_EQ(ads->interstitialRequests, 1);
}

TEST_F(MoreLevelsWindowTest, SelectLevelSwapsToTheLevelChoiceAndOkCloses) {
    CompleteLevels(10);
    MoreLevelsWindow* window = Open<MoreLevelsWindow>();
    Frames();
    Click(window->selectLevelButton());
    EXPECT_TRUE(ui->Get<MoreLevelsWindow>(0).empty());
    SelectLevelWindow* select = Top<SelectLevelWindow>();
    ASSERT_NE(select, nullptr);
    Frames();
    EXPECT_EQ(select->levelButtons().size(), 10u);
    // All ten levels are completed, so no lock may remain, the last button included.
    for (const auto& button : select->levelButtons()) EXPECT_FALSE(button->isLocked());

    Click(select->closeButton());
    window = Open<MoreLevelsWindow>();
    Click(window->closeButton());
    EXPECT_TRUE(ui->Get<MoreLevelsWindow>(0).empty());
    // Neither the swap to the level choice nor the close button may count as starting a level.
    EXPECT_TRUE(analytics.levelStarts.empty());
}

// A completed count of 0, or one past a campaign that has since shrunk, names
// no campaign level: the replay is not offered, so nothing reaches LoadLevel.
class MoreLevelsWithoutACampaignLevel : public MoreLevelsWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MoreLevelsWithoutACampaignLevel, HidesTheReplay) {
    CompleteLevels(GetParam());
    MoreLevelsWindow* window = Open<MoreLevelsWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->canPlayLastLevel());
    EXPECT_FALSE(window->playLastLevelButton()->sceneObject().activeInHierarchy());
    Frames();
    // The hidden button is clicked all the same, and as many frames run as in the replay test, so
    // a delayed level start or interstitial would still be noticed.
    Click(window->playLastLevelButton());
    Frames(4);
    EXPECT_TRUE(analytics.levelStarts.empty());
    EXPECT_EQ(ads->interstitialRequests, 0);
}

// The fixture's campaign has ten levels unless a test changes it, so 11 is the first count past
// its end, 15 lies further out, and 0 lies before level 1.
INSTANTIATE_TEST_SUITE_P(Counts, MoreLevelsWithoutACampaignLevel, ::testing::Values(0, 11, 15));

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::SelectLevel
