/*
 * Checks what completing a level does to the player's storage, the window and the clock. Complete
 * starts a level and opens the window with its controller, and Initialize does the paying,
 * unlocking, recording and saving, so tests take their "before" values first. Results are read
 * from the storage, from the window's texts and icons, and in some tests from a fresh load of the
 * save folder. Some tests bind a small balance or an empty icon table of their own, which has to
 * happen before the level is completed. The exit button counts as working once the loading window
 * appears.
 */
#include "game/UI/Windows/LevelCompleted/LevelCompletedWindow.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"
#include "tests/game/UI/Windows/LevelScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::LevelCompleted {
namespace {

using Static::BlockType;
using Static::WheelType;

class LevelCompletedWindowTest : public Testing::LevelScreensTest {
public:
    /// Starts level n and opens the window for it, as the controller does.
    LevelCompletedWindow* Complete(int levelNumber) {
        Core::Levels::LevelController* controller = StartLevel(levelNumber);
        IdleFrame();
        IdleFrame();
        return CompleteWith(controller);
    }
    // Kept apart from Complete so that a test can initialise the same window twice with one
    // controller.
    LevelCompletedWindow* CompleteWith(Core::Levels::LevelController* controller) {
        LevelCompletedWindow* window = nullptr;
        ui->Open<LevelCompletedWindow>(0, [&](LevelCompletedWindow* w) {
            window = w;
            if (w) w->Initialize(controller);
        });
        return window;
    }
    // The items come in hierarchy order, which the test of the icon order relies on.
    std::vector<BlockItem*> Items(LevelCompletedWindow* window) {
        return window->container()->sceneObject().GetComponentsInChildren<BlockItem>();
    }
    /// A balance of its own: level 1 unlocks a block and two wheels after
    /// two blocks; level 2 pays nothing on a repeat.
    void UseOwnBalance() {
        GameBalance::CampaignLevelData one;
        one.softCurrencyReward = 70;
        one.recompleteSoftCurrencyReward = 5;
        one.unlockBlocks = {BlockType::Servo, BlockType::Claw};
        // Listed as 2 before 1 on purpose of order: sorted output would differ from list order and
        // be noticed.
        one.unlockWheels = {WheelType(2), WheelType(1)};
        GameBalance::CampaignLevelData two;
        two.softCurrencyReward = 0;
        two.recompleteSoftCurrencyReward = 0;
        // Everything but the campaign is taken from the shared balance. The campaign has just two
        // levels, so higher numbers fall outside it.
        ownBalance = std::make_unique<GameBalance::GameBalanceProvider>(
            balance->startVehicleData(), balance->startBlocks(), balance->startWheels(), balance->blockPrices(),
            balance->wheelPrices(), std::vector<GameBalance::CampaignLevelData>{one, two});
        // Binds a raw pointer, so the provider is held in the fixture and stays alive while the
        // window uses it.
        GameContext::Bind<GameBalance::GameBalanceProvider>(ownBalance.get());
    }
    // Tests compare the returned pointers, so this relies on Load giving the same sprite object
    // for the same path.
    std::shared_ptr<engine::Sprite> BlockIcon(BlockType type) {
        return engine::Sprite::Load(icons->GetBlockIcon(type));
    }
    std::shared_ptr<engine::Sprite> WheelIcon(WheelType type) {
        return engine::Sprite::Load(icons->GetWheelIcon(type));
    }
    // The loading window is looked up on its own stage and not on stage 0, where the completed
    // window opens.
    bool LoadingStarted() { return !ui->Get<Loading::LoadingWindow>(Constants::UI::Stages::LOADING).empty(); }

    std::unique_ptr<GameBalance::GameBalanceProvider> ownBalance;
};

TEST_F(LevelCompletedWindowTest, AFirstCompletionPaysUnlocksRecordsSavesAndStopsTime) {
    // Level 3 of the campaign: 150 coins and the Bend90 block.
    storage->CompleteLevel(2);
    // Saved first, so that the storage starts clean and the later reload shows what the window
    // itself wrote.
    storage->Save();
    const int before = storage->softCurrency();
    std::vector<int> balances;
    // Collects every balance reported. One entry of before + 150 shows that the reward arrives as
    // a single change.
    storage->softCurrencyChanged().Subscribe([&](int value) { balances.push_back(value); });
    analytics.events.clear();

    LevelCompletedWindow* window = Complete(3);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"level_complete:3"}));
    EXPECT_EQ(storage->softCurrency(), before + 150);
    EXPECT_EQ(balances, (std::vector<int>{before + 150}));
    EXPECT_TRUE(window->softCurrencyPanel()->activeSelf());
    EXPECT_EQ(window->softCurrencyText()->text(), "150");
    EXPECT_TRUE(storage->IsBlockUnlocked(BlockType::Bend90));
    auto items = Items(window);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->icon()->sprite(), BlockIcon(BlockType::Bend90));
    // Without this check the comparison above would also pass if both sprites were null.
    EXPECT_NE(items[0]->icon()->sprite(), nullptr);
    EXPECT_TRUE(window->newBlocksUnlockedTitle()->activeSelf());
    EXPECT_EQ(storage->completedLevelsCount(), 3);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // All of it is on disk: a fresh load sees the same player.
    EXPECT_FALSE(storage->isDirty());
    // Reads the files again into a separate storage, so values held in memory alone would not
    // pass.
    auto reloaded = folder.Load();
    EXPECT_EQ(reloaded->softCurrency(), before + 150);
    EXPECT_EQ(reloaded->completedLevelsCount(), 3);
    EXPECT_TRUE(reloaded->IsBlockUnlocked(BlockType::Bend90));
}

TEST_F(LevelCompletedWindowTest, ARepeatPaysTheRepeatRewardAndUnlocksNothing) {
    // Five completed levels make level 1 a repeat. It then pays 20, where a first completion pays
    // 100.
    storage->CompleteLevel(5);
    storage->Save();
    const int before = storage->softCurrency();
    // A copy taken by value, so later unlocks cannot change it.
    const auto blocksBefore = storage->unlockedBlocks();

    LevelCompletedWindow* window = Complete(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(storage->softCurrency(), before + 20);
    EXPECT_EQ(window->softCurrencyText()->text(), "20");
    EXPECT_EQ(storage->unlockedBlocks(), blocksBefore);
    EXPECT_TRUE(Items(window).empty());
    EXPECT_FALSE(window->newBlocksUnlockedTitle()->activeSelf());
    // Completing a lower level must not pull the count back from 5 to 1.
    EXPECT_EQ(storage->completedLevelsCount(), 5);
    EXPECT_EQ(folder.Load()->softCurrency(), before + 20);  // the save ran
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(LevelCompletedWindowTest, ASecondInitializePaysNothingMore) {
    Core::Levels::LevelController* controller = StartLevel(1);
    IdleFrame();
    // Read before the first Initialize, so that paying twice would show as before + 200 and not
    // before + 100.
    const int before = storage->softCurrency();
    LevelCompletedWindow* window = CompleteWith(controller);
    ASSERT_NE(window, nullptr);
    analytics.events.clear();
    LevelCompletedWindow* again = CompleteWith(controller);  // the open window is reused
    EXPECT_EQ(again, window);
    EXPECT_EQ(storage->softCurrency(), before + 100);
    // A second pass over the unlock list would have added the same icon again and given two.
    EXPECT_EQ(Items(window).size(), 1u);
    EXPECT_TRUE(analytics.events.empty());

    // The exit button answers once, not once per call.
    Click(CentreOf(*window->exitButton()));
    EXPECT_TRUE(LoadingStarted());
}

TEST_F(LevelCompletedWindowTest, ALevelOutsideTheCampaignPaysAndRecordsNothingButCanBeLeft) {
    // Covers one number below the first level and two beyond the last.
    for (int level : {0, 13, 99}) {
        SCOPED_TRACE(level);
        ui->CloseAll(0);
        IdleFrame();
        const int before = storage->softCurrency();
        // The folder's state before the level, to show that an unknown level leaves the save files
        // as they were.
        const auto filesBefore = folder.Files();
        // Created anew in each pass, so the expected count of one covers this level's error alone.
        engine::LogCapture log;
        LevelCompletedWindow* window = Complete(level);
        ASSERT_NE(window, nullptr);
        // The space after the number ends it, so that a longer number starting with the same
        // digits does not match.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "LevelCompletedWindow: level " + std::to_string(level) + " "), 1u);
        EXPECT_EQ(storage->softCurrency(), before);
        EXPECT_EQ(storage->completedLevelsCount(), 0);
        EXPECT_FALSE(window->softCurrencyPanel()->activeSelf());
        EXPECT_FALSE(window->newBlocksUnlockedTitle()->activeSelf());
        EXPECT_TRUE(Items(window).empty());
        EXPECT_EQ(folder.Files(), filesBefore);  // nothing saved
    }
    // The window from the last pass, level 99, is still open, but the loop's pointer to it is out
    // of scope.
    LevelCompletedWindow* window = ui->Get<LevelCompletedWindow>(0).front();
    Click(CentreOf(*window->exitButton()));
    EXPECT_TRUE(LoadingStarted());
}

TEST_F(LevelCompletedWindowTest, BlockIconsComeFirstThenWheelIconsInListOrder) {
    UseOwnBalance();
    // Icons follow the level's unlock list and not what is newly gained, so the count below stays
    // at four.
    storage->UnlockBlock(BlockType::Claw);  // already unlocked: shown all the same
    LevelCompletedWindow* window = Complete(1);
    ASSERT_NE(window, nullptr);
    auto items = Items(window);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->icon()->sprite(), BlockIcon(BlockType::Servo));
    EXPECT_EQ(items[1]->icon()->sprite(), BlockIcon(BlockType::Claw));
    EXPECT_EQ(items[2]->icon()->sprite(), WheelIcon(WheelType(2)));
    EXPECT_EQ(items[3]->icon()->sprite(), WheelIcon(WheelType(1)));
    EXPECT_TRUE(storage->IsBlockUnlocked(BlockType::Servo));
    EXPECT_TRUE(storage->IsWheelUnlocked(WheelType(2)));
    EXPECT_EQ(window->softCurrencyText()->text(), "70");
}

TEST_F(LevelCompletedWindowTest, NoRewardHidesTheRewardAndAnEmptyUnlockListHidesTheTitle) {
    UseOwnBalance();
    // Makes level 2 the next one, so that it counts as a first completion and raises the count to
    // 2.
    storage->CompleteLevel(1);
    int changes = 0;
    storage->softCurrencyChanged().Subscribe([&](int) { ++changes; });
    const int before = storage->softCurrency();
    LevelCompletedWindow* window = Complete(2);  // first completion, reward 0, nothing listed
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->softCurrencyPanel()->activeSelf());
    EXPECT_FALSE(window->newBlocksUnlockedTitle()->activeSelf());
    EXPECT_EQ(storage->softCurrency(), before);
    // A reward of 0 must not raise the change event at all, not even with an unchanged balance.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(storage->completedLevelsCount(), 2);
}

TEST_F(LevelCompletedWindowTest, AnIconMissingFromTheTableShowsNoSprite) {
    // A local bound by pointer, so it has to outlive every use of the window in this test.
    GameAssets::GameAssetsProvider empty;
    GameContext::Bind<GameAssets::GameAssetsProvider>(&empty);
    LevelCompletedWindow* window = Complete(1);
    ASSERT_NE(window, nullptr);
    auto items = Items(window);
    // The item is still created when its icon cannot be found. Only the sprite stays empty.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->icon()->sprite(), nullptr);
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::LevelCompleted
