/*
 * Drives the vehicle editor window as a player would, then reads its labels and the records the
 * fixture keeps of level starts and ad requests. The base fixture unlocks parts before the window
 * opens, because the panel is checked against that stock. Progress, texts and cheats are likewise
 * set before OpenEditor, and the tests then click buttons, drag items or raise the level event
 * directly. The drag tests add more parts, so that the panel has something to scroll, and feed raw
 * mouse input frame by frame. Several events used here are static and outlive the window, which is
 * why closing is tested for its unsubscribing.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/ui/events/ScrollRect.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"
#include "game/UI/Windows/MoreLevels/MoreLevelsWindow.hpp"
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"
#include "game/UI/Windows/Settings/SettingsWindow.hpp"
#include "game/UI/Windows/Shop/ShopWindow.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "tests/game/UI/EditorScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {
namespace {

using Static::BlockType;
using Static::WheelType;
using Testing::EditorScreensTest;

class VehicleEditorWindowTest : public EditorScreensTest {
protected:
    // These two blocks and one wheel are the three items that the panel test counts, so an unlock
    // added here has to be matched there.
    VehicleEditorWindowTest() {
        storage->UnlockBlock(BlockType::Hub);
        storage->UnlockBlock(BlockType::Connector);
        storage->UnlockWheel(WheelType::Small);
        storage->AddSoftCurrency(100);
    }

    /// As the controller does: open, initialise in the callback, first frame.
    VehicleEditorWindow* OpenEditor() {
        // Stays null unless Open runs the callback before it returns, which the check below relies
        // on.
        VehicleEditorWindow* window = nullptr;
        ui->Open<VehicleEditorWindow>(0, [&](VehicleEditorWindow* w) {
            window = w;
            w->Initialize(nullptr);
        });
        // An ASSERT cannot be used in a function that returns a value, so this records the failure
        // and carries on.
        EXPECT_NE(window, nullptr);
        Frames();
        return window;
    }
    std::string PlayLabel(VehicleEditorWindow* window) const { return window->playButtonText()->text(); }
};

TEST_F(VehicleEditorWindowTest, PlayNamesAndStartsTheFirstLevelNotYetCompletedWithAnInterstitial) {
    CompleteLevels(5);
    VehicleEditorWindow* window = OpenEditor();
    // With five levels completed the default choice is 5 + 1 = 6.
    EXPECT_EQ(window->selectedLevel(), 6);
    EXPECT_EQ(PlayLabel(window), "Play level 6");
    Click(window->playButton());
    EXPECT_EQ(analytics.levelStarts, std::vector<int>{6});
    // The level start is checked straight after the click, while the ad request is looked for only
    // after four more frames.
    Frames(4);
    EXPECT_EQ(ads->interstitialRequests, 1);
    EXPECT_TRUE(ui->Get<MoreLevels::MoreLevelsWindow>(0).empty());
}

// Past the campaign Play starts nothing; it offers more levels instead. Also
// for a stored count past a campaign that has since been shortened.
class PlayPastTheCampaign : public VehicleEditorWindowTest, public ::testing::WithParamInterface<int> {};

// The label keeps counting even where no level will start: a count of 10 gives "Play level 11" and
// 14 gives "Play level 15". Only the click behaves differently.
TEST_P(PlayPastTheCampaign, OpensMoreLevels) {
    CompleteLevels(GetParam());
    VehicleEditorWindow* window = OpenEditor();
    EXPECT_EQ(PlayLabel(window), "Play level " + std::to_string(GetParam() + 1));
    Click(window->playButton());
    EXPECT_TRUE(analytics.levelStarts.empty());
    EXPECT_NE(Top<MoreLevels::MoreLevelsWindow>(), nullptr);
    // Waits the same four frames as the interstitial test, so that a request arriving late would
    // still be counted.
    Frames(4);
    EXPECT_EQ(ads->interstitialRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayPastTheCampaign, ::testing::Values(10, 14));

TEST_F(VehicleEditorWindowTest, ALevelChosenInTheLevelChoiceIsTheOnePlayStarts) {
    CompleteLevels(5);
    VehicleEditorWindow* window = OpenEditor();
    Click(window->selectLevelButton());
    auto* select = Top<SelectLevel::SelectLevelWindow>();
    ASSERT_NE(select, nullptr);
    Frames();
    // The buttons are indexed from zero, so [2] is level 3. It replaces the default of 6 that five
    // completed levels would give.
    Click(select->levelButtons()[2]->button());
    EXPECT_EQ(PlayLabel(window), "Play level 3");
    Click(window->playButton());
    EXPECT_EQ(analytics.levelStarts, std::vector<int>{3});
}

TEST_F(VehicleEditorWindowTest, NoLevelBelowOneIsEverSelected) {
    VehicleEditorWindow* window = OpenEditor();
    // Nothing is completed, so level 1 is already selected before the first value arrives. The
    // test therefore holds whether a low value is ignored or raised to 1.
    for (int level : {0, -4}) {
        // Raises the static event directly, without opening the level choice, so that values no
        // button stands for can reach the editor.
        SelectLevel::SelectLevelWindow::levelSelected.Raise(level);
        EXPECT_EQ(window->selectedLevel(), 1);
        EXPECT_EQ(PlayLabel(window), "Play level 1");
    }
    Click(window->playButton());
    EXPECT_EQ(analytics.levelStarts, std::vector<int>{1});
}

TEST_F(VehicleEditorWindowTest, AMissingPlayTextShowsTheKeyWithoutANumber) {
    // Removed before the window opens, so the label is built from the fallback, which is the key
    // with "_key" added. It has no place for a number, and none is appended.
    localization.table.erase("common_play_level_button");
    VehicleEditorWindow* window = OpenEditor();
    EXPECT_EQ(PlayLabel(window), "common_play_level_button_key");
}

TEST_F(VehicleEditorWindowTest, TheSmallButtonsOpenTheirWindows) {
    VehicleEditorWindow* window = OpenEditor();
    struct Case {
        engine::Button* button;
        // A std::function and not a plain function pointer, because the checks capture the fixture
        // to call Top.
        std::function<bool()> isOpen;
    };
    const std::vector<Case> cases{
        {window->shopButton(), [&] { return Top<Shop::ShopWindow>() != nullptr; }},
        {window->settingsButton(), [&] { return Top<Settings::SettingsWindow>() != nullptr; }},
        {window->selectLevelButton(), [&] { return Top<SelectLevel::SelectLevelWindow>() != nullptr; }},
    };
    // The loop closes nothing between cases, so the later clicks have to work after other windows
    // were opened from the editor.
    for (const Case& c : cases) {
        Click(c.button);
        EXPECT_TRUE(c.isOpen());
    }
}

TEST_F(VehicleEditorWindowTest, TheCheatsButtonShowsOnlyWithCheatsOn) {
    VehicleEditorWindow* window = OpenEditor();
    // Reads the button's own flag, so a hidden parent could not make this pass by accident.
    EXPECT_FALSE(window->cheatsButton()->sceneObject().activeSelf());
    ui->Close(window);
    Frames();

    // Switched while no editor is open, so the test covers the state taken up on opening and not a
    // change to an open window.
    Cheats::CheatsWindow::SetEnabled(true);
    window = OpenEditor();
    // Stricter than the check above: the parents must be active as well, or the click that follows
    // would prove little.
    ASSERT_TRUE(window->cheatsButton()->sceneObject().activeInHierarchy());
    Click(window->cheatsButton());
    EXPECT_NE(Top<Cheats::CheatsWindow>(), nullptr);
}

TEST_F(VehicleEditorWindowTest, ThePanelListsTheUnlockedPartsAndClosingUnsubscribes) {
    VehicleEditorWindow* window = OpenEditor();
    ASSERT_NE(window->blocksPanel(), nullptr);
    EXPECT_EQ(window->blocksPanel()->items().size(), 3u);
    EXPECT_TRUE(SelectLevel::SelectLevelWindow::levelSelected.hasSubscribers());
    // Counted while the window is open and compared as a difference, so other listeners to this
    // static event do not disturb the result. Closing has to remove exactly one. For levelSelected
    // the test is stricter and allows no subscriber at all afterwards.
    const std::size_t dragListeners = VehicleEditorUIItemBase::dragging.subscriberCount();
    ui->Close(window);
    Frames();
    EXPECT_FALSE(SelectLevel::SelectLevelWindow::levelSelected.hasSubscribers());
    EXPECT_EQ(VehicleEditorUIItemBase::dragging.subscriberCount(), dragListeners - 1);
}

// ---- Drags through the event system ---------------------------------------------

class PanelDragTest : public VehicleEditorWindowTest {
protected:
    // Values 3 to 12 inclusive are ten block types. With the second wheel they make the content
    // wide enough for the sideways drag below to move it by more than 100.
    PanelDragTest() {
        for (int t = 3; t <= 12; ++t) storage->UnlockBlock(static_cast<BlockType>(t));
        storage->UnlockWheel(WheelType::Big);
    }
    // World x and y are used as screen coordinates without conversion, so this suits only a canvas
    // whose world space matches the screen.
    static engine::Vector2 ScreenOf(const engine::Component& c) {
        const engine::Vector3 p = c.transform().position();
        return {p.x, p.y};
    }
    /// Presses at `from`, moves by `by` in eight steps, releases.
    void Drag(engine::Vector2 from, engine::Vector2 by) {
        auto& input = engine::Input::mutableState();
        // A new input frame begins before each change, so that the press, every move and the
        // release are seen in separate frames and not merged into one.
        input.BeginFrame();
        input.MouseMove(from);
        input.MouseButtonDown(0);
        Frames();
        // A drag by -300 moves 37.5 per step, and the eighth step lands exactly on from + by. The
        // release then follows in a frame of its own, without movement.
        for (int i = 1; i <= 8; ++i) {
            input.BeginFrame();
            input.MouseMove(from + by * (static_cast<float>(i) / 8.0f));
            Frames();
        }
        input.BeginFrame();
        input.MouseButtonUp(0);
        Frames();
    }
    /// A block item wholly inside the scroll view's viewport.
    static VehicleEditorUIItemBase* VisibleBlockItem(VehicleEditorWindow* window) {
        // Corner 0 supplies the left edge and corner 2 the right edge. Only x is compared, since
        // the panel scrolls sideways.
        const auto view = window->scrollView()->viewRect().GetWorldCorners();
        for (const auto& handle : window->blocksPanel()->items()) {
            VehicleEditorUIItemBase* item = handle.Get();
            auto* rect = dynamic_cast<engine::RectTransform*>(&item->transform());
            // The panel lists wheels too, and the cast to the block item type filters them out.
            if (!dynamic_cast<VehicleEditorUIBlockItem*>(item) || !rect) continue;
            const auto corners = rect->GetWorldCorners();
            if (corners[0].x >= view[0].x && corners[2].x <= view[2].x) return item;
        }
        // No block fits wholly in view. Callers have to check for this before using the result.
        return nullptr;
    }
    float ContentX(VehicleEditorWindow* window) const { return window->scrollView()->content()->anchoredPosition().x; }
};

TEST_F(PanelDragTest, ASidewaysDragOnABlockScrollsWithoutTakingIt) {
    VehicleEditorWindow* window = OpenEditor();
    int taken = 0;
    // The event is static but the counter is a local, so the connection must end with this scope.
    engine::ScopedConnection counter(VehicleEditorUIBlockItem::dragStarted,
                                     [&](VehicleEditorUIBlockItem*) { ++taken; });
    const float before = ContentX(window);
    Drag(ScreenOf(*window->blocksPanel()->items()[1].Get()), {-300, 0});
    // Dragging left lowers the content's x. The check asks for just over a third of the 300
    // dragged, so the panel need not follow the pointer exactly.
    EXPECT_LT(ContentX(window), before - 100);
    EXPECT_EQ(taken, 0);

    // Straight up from the same item takes the part.
    Frames(120);  // the panel coasts to a stop
    // The scroll may have carried the first item out of view, so a block that is now visible is
    // looked up for the upward drag.
    VehicleEditorUIItemBase* visible = VisibleBlockItem(window);
    ASSERT_NE(visible, nullptr);
    Drag(ScreenOf(*visible), {0, 300});
    EXPECT_EQ(taken, 1);
}

TEST_F(PanelDragTest, ASidewaysDragOnTheRemoverNeverScrolls) {
    VehicleEditorWindow* window = OpenEditor();
    auto* remover = window->sceneObject().GetComponentInChildren<VehicleEditorUIRemover>();
    ASSERT_NE(remover, nullptr);
    int removerTaken = 0;
    engine::ScopedConnection counter(VehicleEditorUIRemover::dragStarted,
                                     [&](VehicleEditorUIRemover*) { ++removerTaken; });
    const float before = ContentX(window);
    // Drags both ways, because a panel resting at one end of its range might have room to move in
    // just one direction.
    Drag(ScreenOf(*remover), {300, 0});
    Drag(ScreenOf(*remover), {-300, 0});
    EXPECT_FLOAT_EQ(ContentX(window), before);
    // Unlike a block, the remover is taken by a sideways drag, so the two drags count as two.
    EXPECT_EQ(removerTaken, 2);
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
