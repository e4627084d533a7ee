/*
 * Presses the cheats window's buttons and checks their effect on the player data, on the window's
 * text and on what reaches the disk. The fixture's storage keeps changes in memory until a save,
 * so tests compare its state, the counted write requests and the files separately. The last test
 * covers the button that opens the window, which works only while cheats are enabled.
 */
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"
#include "tests/game/UI/EditorScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Cheats {
namespace {

using Static::BlockType;
using Static::WheelType;
using Testing::EditorScreensTest;

class CheatsWindowTest : public EditorScreensTest {
protected:
    CheatsWindow* OpenCheats() {
        CheatsWindow* window = Open<CheatsWindow>();
        EXPECT_NE(window, nullptr);
        Frames();
        return window;
    }
    // The text shows the next level to play, one more than the completed count: 4 completed levels
    // read as "5".
    std::string LevelText(CheatsWindow* window) const { return window->currentLevelText()->text(); }
};

TEST_F(CheatsWindowTest, CompleteAndResetMoveTheCampaignAndItsText) {
    CompleteLevels(4);
    CheatsWindow* window = OpenCheats();
    EXPECT_EQ(LevelText(window), "5");
    Click(window->completeLevelButton());
    EXPECT_EQ(storage->completedLevelsCount(), 5);
    EXPECT_EQ(LevelText(window), "6");
    Click(window->resetLevelButton());
    EXPECT_EQ(storage->completedLevelsCount(), 0);
    EXPECT_EQ(LevelText(window), "1");
}

TEST_F(CheatsWindowTest, CompletingStopsAtTheEndOfTheCampaign) {
    CompleteLevels(9);
    CheatsWindow* window = OpenCheats();
    // Starts at 9 of 10 levels: the first click reaches 10 and the other two must change nothing.
    Click(window->completeLevelButton());
    Click(window->completeLevelButton());
    Click(window->completeLevelButton());
    EXPECT_EQ(storage->completedLevelsCount(), 10);
    // The text is still the count plus one, so a finished campaign of 10 shows "11".
    EXPECT_EQ(LevelText(window), "11");
}

TEST_F(CheatsWindowTest, UnlocksEveryBlockButTheBaseAndEveryWheelOnceInValueOrder) {
    storage->UnlockBlock(BlockType::Connector);
    storage->UnlockWheel(WheelType::Big);
    int blockEvents = 0;
    engine::ScopedConnection counter(storage->blocksChanged(), [&] { ++blockEvents; });
    CheatsWindow* window = OpenCheats();
    Click(window->addBlocksButton());
    // The second click finds everything unlocked; it must add no duplicates and raise no further
    // events.
    Click(window->addBlocksButton());
    // Connector was unlocked beforehand and keeps its first place; the new types follow in value
    // order.
    const std::vector<BlockType> blocks{
        BlockType::Connector,        BlockType::Hub,    BlockType::Claw, BlockType::Connector30, BlockType::TConnector,
        BlockType::Bend30,           BlockType::Bend90, BlockType::Jaw,  BlockType::Spacer,      BlockType::Servo,
        BlockType::HydraulicCylinder};
    EXPECT_EQ(storage->unlockedBlocks(), blocks);
    // Twelve types less the Base and the already unlocked Connector leave 10.
    EXPECT_EQ(blockEvents, 10);  // one per new type
    Click(window->addWheelsButton());
    // Big has the higher value but comes first, because it was unlocked before the click.
    EXPECT_EQ(storage->unlockedWheels(), (std::vector<WheelType>{WheelType::Big, WheelType::Small}));
}

TEST_F(CheatsWindowTest, CurrencyButtonsChangeMemoryOnlyAndCloseSavesOnce) {
    std::vector<int> balances;
    // Declared after the vector, so the connection is cut before the vector it writes to is
    // destroyed.
    engine::ScopedConnection counter(storage->softCurrencyChanged(), [&](int value) { balances.push_back(value); });
    CheatsWindow* window = OpenCheats();
    for (int i = 0; i < 3; ++i) Click(window->add100Button());
    Click(window->add500Button());
    Click(window->add1000Button());
    EXPECT_EQ(balances, (std::vector<int>{100, 200, 300, 800, 1800}));
    // Five clicks have changed the balance without a single write; closing the window is what
    // saves it.
    EXPECT_EQ(store->setRequests, 0);
    EXPECT_FALSE(folder.Has("inventory_soft_currency"));
    Click(window->closeButton());
    EXPECT_EQ(store->setRequests, 1);
    EXPECT_EQ(folder.Read("inventory_soft_currency"), "1800");
    EXPECT_TRUE(ui->Get<CheatsWindow>(0).empty());
}

TEST_F(CheatsWindowTest, RemoveAllProgressLeavesAFirstLaunchBehind) {
    // A player with progress on disk.
    storage->AddSoftCurrency(700);
    storage->UnlockBlock(BlockType::Hub);
    storage->CompleteLevel(3);
    storage->CompleteTutorialStep("vehicle_editor_add_block");
    storage->SetCurrentVehicle(std::string("blocks=0_1;wheels=;block_joints=;wheel_joints=;"));
    storage->Save();
    // Without files at this point, the empty folder at the end would prove nothing.
    ASSERT_FALSE(folder.Files().empty());

    CheatsWindow* window = OpenCheats();
    Click(window->add100Button());  // unsaved changes are dropped too
    Click(window->removeAllProgressButton());
    EXPECT_EQ(LevelText(window), "1");
    // Closing normally saves, so this also checks that the removed progress is not written back.
    Click(window->closeButton());
    Frames();

    EXPECT_TRUE(folder.Files().empty());
    // Loads the folder afresh, so the checks below see what a new launch would find and not what
    // the old storage holds in memory.
    auto next = folder.Load();
    EXPECT_TRUE(next->isFirstLaunch());
    EXPECT_EQ(next->softCurrency(), 0);
    EXPECT_EQ(next->completedLevelsCount(), 0);
    EXPECT_TRUE(next->unlockedBlocks().empty());
    EXPECT_TRUE(next->completedTutorialSteps().empty());
    EXPECT_FALSE(next->currentVehicle().has_value());
}

TEST_F(CheatsWindowTest, LoadEditorStartsTheEditorLoad) {
    CheatsWindow* window = OpenCheats();
    Click(window->loadEditorButton());
    // The scene change starts behind the loading window.
    EXPECT_FALSE(ui->Get<Loading::LoadingWindow>(99).empty());
}

TEST_F(CheatsWindowTest, CheatsButtonsShowAndOpenTheWindowOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        // Has to be set before SetUpCheatsButton, which decides by this flag whether to show and
        // connect the button. The fixture's destructor switches it off again.
        CheatsWindow::SetEnabled(enabled);
        engine::SceneObject& object = engine::CreateSceneObject("CheatsButton");
        auto* button = object.AddComponent<engine::Button>();
        CheatsWindow::SetUpCheatsButton(button);
        EXPECT_EQ(object.activeSelf(), enabled);
        object.SetActive(true);  // even a button shown by hand stays unconnected
        button->Press();
        EXPECT_EQ(!ui->Get<CheatsWindow>(0).empty(), enabled);
        // Clears the stage, so that a window from one pass cannot satisfy the check of the next.
        ui->CloseAll(0);
        engine::Destroy(object);
        Frames();
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Cheats
