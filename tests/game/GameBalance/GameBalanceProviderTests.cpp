/*
 * Checks the balance and icon tables in two ways. Small hand-made providers pin the lookup rules,
 * such as first match, levels counted from 1 and what a missing entry gives. The authored config
 * files are then loaded once per test and checked as a whole: prices, icons, the start vehicle,
 * unlocks and rewards have to fit together. The last tests pass the balance into player storage,
 * play the campaign through on paper, and load saved data that does not fit it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "framework/Helpers/EnumHelper.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/DTO/BlockPackage.hpp"
#include "game/DTO/WheelPackage.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"

namespace Tavelic::Haulstead::GameBalance {
namespace {

using Core::VehicleTree::IndexOutOfRangeError;
using Core::VehicleTree::NoMatchingElementError;
using Core::VehicleTree::VehicleTreeData;
using GameAssets::GameAssetsProvider;
using Static::BlockType;
using Static::WheelType;

// Taken from the enumeration, so a newly added type is checked for a price, an icon and an unlock
// without a change here.
const std::vector<BlockType> ALL_BLOCKS = Helpers::EnumHelper::GetValues<BlockType>();
const std::vector<WheelType> ALL_WHEELS = Helpers::EnumHelper::GetValues<WheelType>();

// ---- Lookups -------------------------------------------------------------------

TEST(GameBalanceProviderLookups, PricesAndLevelsAreFoundByFirstMatch) {
    // The arguments are the start vehicle, start blocks, start wheels, block prices, wheel prices
    // and levels. Hub and Big are priced twice on purpose: the first entry wins, so Hub costs 5
    // and not 9.
    GameBalanceProvider balance("", {}, {}, {{BlockType::Hub, 5}, {BlockType::Claw, 7}, {BlockType::Hub, 9}},
                                {{WheelType::Big, 3}, {WheelType::Big, 4}},
                                {{10, 1, {BlockType::Jaw}, {}}, {20, 2, {}, {WheelType::Small}}});
    EXPECT_EQ(balance.GetBlockCost(BlockType::Hub), 5);
    EXPECT_EQ(balance.GetBlockCost(BlockType::Claw), 7);
    EXPECT_EQ(balance.GetWheelCost(WheelType::Big), 3);
    // An unpriced part throws instead of costing 0, which would make it free.
    EXPECT_THROW(balance.GetBlockCost(BlockType::Servo), NoMatchingElementError);
    EXPECT_THROW(balance.GetWheelCost(WheelType::Small), NoMatchingElementError);

    EXPECT_EQ(balance.campaignLevelsCount(), 2);
    // Level numbers start at 1, so with two levels 1 and 2 are valid and level 1 is the first
    // entry.
    EXPECT_EQ(balance.GetCampaignLevelData(1).softCurrencyReward, 10);
    EXPECT_EQ(balance.GetCampaignLevelData(2).unlockWheels, std::vector{WheelType::Small});
    // 0 and 3 lie just outside the two levels, and -1 and INT_MAX further out. The number is an
    // int, so both ends need the check.
    for (int outside : {0, -1, 3, INT_MAX}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(balance.GetCampaignLevelData(outside), IndexOutOfRangeError);
    }
    EXPECT_EQ(GameBalanceProvider().campaignLevelsCount(), 0);
    EXPECT_THROW(GameBalanceProvider().GetCampaignLevelData(1), IndexOutOfRangeError);
}

TEST(GameBalanceProviderLookups, FindProblemsNamesUnpricedUnlocksNegativeValuesAndABadStartVehicle) {
    // Each input breaks one rule. Small and Claw are unlocked without a price, the level's reward
    // is -5, Hub costs -1 and the vehicle text has no numeric id.
    GameBalanceProvider balance("blocks=x;", {BlockType::Hub}, {WheelType::Small}, {{BlockType::Hub, -1}}, {},
                                {{-5, 0, {BlockType::Claw}, {}}});
    std::vector<std::string> problems = balance.FindProblems();
    auto mentions = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    // The exact count shows that nothing is reported twice. Hub does have a price, if a negative
    // one, so its unlock is not listed as unpriced.
    EXPECT_EQ(problems.size(), 5u);
    EXPECT_TRUE(mentions("start inventory unlocks Small"));
    EXPECT_TRUE(mentions("level 1 unlocks Claw"));
    EXPECT_TRUE(mentions("level 1 has a negative reward"));
    EXPECT_TRUE(mentions("Hub has a negative price"));
    EXPECT_TRUE(mentions("start vehicle does not read"));
}

TEST(GameAssetsProviderLookups, IconsAreFoundByFirstMatchAndMissingOnesAreEmpty) {
    engine::SpriteRef first("Sprites/A", "/a.svg");
    engine::SpriteRef second("Sprites/B", "/b.svg");
    GameAssetsProvider assets({{BlockType::Hub, first}, {BlockType::Hub, second}}, {{WheelType::Big, second}});
    EXPECT_EQ(assets.GetBlockIcon(BlockType::Hub), first);
    // A missing icon gives an empty reference, unlike a missing price, which throws. Callers have
    // to test the reference before using its path.
    EXPECT_FALSE(assets.GetBlockIcon(BlockType::Jaw));
    EXPECT_EQ(assets.GetWheelIcon(WheelType::Big), second);
    EXPECT_FALSE(assets.GetWheelIcon(WheelType::Small));
}

TEST(GameDtoRecords, PackagesKeepTheirTypeAndCount) {
    DTO::BlockPackage block(BlockType::Servo, 3);
    DTO::WheelPackage wheel(WheelType::Big, 2);
    EXPECT_EQ(block.blockType, BlockType::Servo);
    EXPECT_EQ(block.count, 3);
    EXPECT_EQ(wheel.wheelType, WheelType::Big);
    EXPECT_EQ(wheel.count, 2);
}

// ---- The authored assets -------------------------------------------------------

class AuthoredAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The config classes must be registered and the root set before loading. The log capture
        // has to exist before the first load as well, since problems in the files are noticed
        // through the errors logged meanwhile.
        RegisterGameConfigAssets();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        engine::LogCapture log;
        balance = engine::Assets::LoadConfig<GameBalanceProvider>("Config/GameBalanceProvider");
        assets = engine::Assets::LoadConfig<GameAssetsProvider>("Config/GameAssetsProvider");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "loading reports no problem";
    }
    // The asset root is static, so it is put back for the tests that run after this one.
    void TearDown() override { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }

    // The overloads let the tests below ask for a block's or a wheel's price in the same way. A
    // type without an entry throws and fails the test.
    int Cost(BlockType type) const { return balance->GetBlockCost(type); }
    int Cost(WheelType type) const { return balance->GetWheelCost(type); }

    GameBalanceProvider* balance = nullptr;
    GameAssetsProvider* assets = nullptr;
};

TEST_F(AuthoredAssets, EveryPartTypeHasAPositivePriceAndAnIconFile) {
    EXPECT_TRUE(balance->FindProblems().empty());
    for (BlockType type : ALL_BLOCKS) {
        SCOPED_TRACE(Static::ToString(type));
        EXPECT_GT(Cost(type), 0);
        engine::SpriteRef icon = assets->GetBlockIcon(type);
        // Stops the test here if the icon is missing, before its path is read.
        ASSERT_TRUE(icon);
        EXPECT_TRUE(std::filesystem::is_regular_file(icon.filePath()));
    }
    for (WheelType type : ALL_WHEELS) {
        SCOPED_TRACE(Static::ToString(type));
        EXPECT_GT(Cost(type), 0);
        engine::SpriteRef icon = assets->GetWheelIcon(type);
        ASSERT_TRUE(icon);
        EXPECT_TRUE(std::filesystem::is_regular_file(icon.filePath()));
    }
    // One icon file per type: no type borrows another's picture.
    std::set<std::string> files;
    for (BlockType type : ALL_BLOCKS) files.insert(assets->GetBlockIcon(type).filePath());
    for (WheelType type : ALL_WHEELS) files.insert(assets->GetWheelIcon(type).filePath());
    // A set drops repeated paths, so two types sharing one file would make it one smaller than the
    // number of types.
    EXPECT_EQ(files.size(), ALL_BLOCKS.size() + ALL_WHEELS.size());
}

TEST_F(AuthoredAssets, TheStartVehicleIsAWholeVehicleBuiltFromStartParts) {
    const std::string& text = balance->startVehicleData();
    VehicleTreeData vehicle;
    ASSERT_NO_THROW(vehicle.Deserialize(text));
    // The text has to be exactly what Serialize writes, so that an untouched start vehicle
    // compares equal to the stored text after a save.
    EXPECT_EQ(vehicle.Serialize(), text) << "written in the form the writer produces";

    // Must hold before front() is read below.
    ASSERT_FALSE(vehicle.blocks().empty());
    EXPECT_EQ(vehicle.blocks().front().blockType(), BlockType::Base);
    EXPECT_EQ(vehicle.wheels().size(), 2u);
    EXPECT_GE(vehicle.blocks().size(), 3u);

    std::map<int, BlockType> blocks;
    for (const auto& block : vehicle.blocks()) {
        EXPECT_TRUE(blocks.emplace(block.blockId(), block.blockType()).second) << "block ids are unique";
        if (block.blockType() == BlockType::Base) {
            // Ids are unique, so a second Base would carry another id and fail here.
            EXPECT_EQ(block.blockId(), vehicle.blocks().front().blockId()) << "one Base";
        } else {
            const auto& start = balance->startBlocks();
            // A part the player could remove but not place again would leave the start vehicle
            // beyond repair. The Base is exempt, as it is never unlocked.
            EXPECT_NE(std::find(start.begin(), start.end(), block.blockType()), start.end())
                << Static::ToString(block.blockType()) << " can be placed again after removing it";
        }
    }
    std::set<int> wheelIds;
    for (const auto& wheel : vehicle.wheels()) {
        EXPECT_TRUE(wheelIds.insert(wheel.wheelId()).second);
        const auto& start = balance->startWheels();
        EXPECT_NE(std::find(start.begin(), start.end(), wheel.wheelType()), start.end());
    }

    // Each point carries at most one link; every block hangs on the vehicle.
    std::set<std::pair<int, int>> usedPoints;
    // Starts with the Base and grows by the second block of each joint. Joints 0 to 1 and then 1
    // to 2 pass, while the reverse order fails because block 1 is not linked yet.
    std::set<int> linked{vehicle.blocks().front().blockId()};
    for (const auto& joint : vehicle.blockJoints()) {
        EXPECT_TRUE(blocks.count(joint.firstBlockId()) && blocks.count(joint.secondBlockId()));
        // Both ends go into the same set, so a point used as the first end of one joint and the
        // second end of another is caught too.
        EXPECT_TRUE(usedPoints.insert({joint.firstBlockId(), joint.firstBlockConnectionPointIndex()}).second);
        EXPECT_TRUE(usedPoints.insert({joint.secondBlockId(), joint.secondBlockConnectionPointIndex()}).second);
        EXPECT_TRUE(linked.count(joint.firstBlockId())) << "joints are listed outward from the Base";
        linked.insert(joint.secondBlockId());
    }
    // Joints name existing blocks only, as checked above, so equal sizes mean that each block was
    // reached from the Base.
    EXPECT_EQ(linked.size(), blocks.size());
    // Kept apart from the block points because mounts have their own numbering: point 0 and mount
    // 0 of one block may both be in use.
    std::set<std::pair<int, int>> usedMounts;
    std::set<int> mountedWheels;
    for (const auto& mount : vehicle.wheelJoints()) {
        EXPECT_TRUE(blocks.count(mount.blockId()));
        EXPECT_TRUE(usedMounts.insert({mount.blockId(), mount.blockConnectionPointIndex()}).second);
        EXPECT_TRUE(mountedWheels.insert(mount.wheelId()).second);
    }
    // The insert above rejects a wheel mounted twice, and the comparison rejects one that is not
    // mounted or does not exist.
    EXPECT_EQ(mountedWheels, wheelIds) << "every wheel is mounted once";
}

TEST_F(AuthoredAssets, EveryPlaceablePartIsUnlockedExactlyOnceAndTheBaseNever) {
    // Start parts and level unlocks go into one tally, so a part given at the start and again by a
    // level shows up as 2.
    std::map<BlockType, int> blockUnlocks;
    std::map<WheelType, int> wheelUnlocks;
    for (BlockType type : balance->startBlocks()) ++blockUnlocks[type];
    for (WheelType type : balance->startWheels()) ++wheelUnlocks[type];
    for (const CampaignLevelData& level : balance->campaignLevels()) {
        for (BlockType type : level.unlockBlocks) ++blockUnlocks[type];
        for (WheelType type : level.unlockWheels) ++wheelUnlocks[type];
    }
    // The Base comes with every vehicle and the editor has no template for it.
    EXPECT_EQ(blockUnlocks.count(BlockType::Base), 0u);
    for (BlockType type : ALL_BLOCKS) {
        if (type == BlockType::Base) continue;
        // Indexing adds a 0 entry for a type that is unlocked nowhere, which then fails here. The
        // Base has to be skipped, and counted before this loop, or it would gain an entry itself.
        EXPECT_EQ(blockUnlocks[type], 1) << Static::ToString(type);
    }
    for (WheelType type : ALL_WHEELS) EXPECT_EQ(wheelUnlocks[type], 1) << Static::ToString(type);
    // After the loop the map has an entry for each type but the Base, so a larger size means an
    // unlock with a value the enumeration lacks.
    EXPECT_EQ(blockUnlocks.size() + 1, ALL_BLOCKS.size()) << "nothing outside the enumeration";

    // An unlock serves the levels after it; the last level has none after it.
    const CampaignLevelData& last = balance->campaignLevels().back();
    EXPECT_TRUE(last.unlockBlocks.empty() && last.unlockWheels.empty());
}

TEST_F(AuthoredAssets, TheCampaignHasTwelveLevelsWithARisingRewardCurve) {
    // Stops on a wrong count, since the loop below takes its length from the same value.
    ASSERT_EQ(balance->campaignLevelsCount(), 12);
    int previous = 0;
    for (int n = 1; n <= balance->campaignLevelsCount(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const CampaignLevelData& level = balance->GetCampaignLevelData(n);
        // Equal rewards in a row are allowed, a drop is not. The replay reward must lie strictly
        // between 0 and the first reward, so in whole numbers a level pays at least 2.
        EXPECT_GE(level.softCurrencyReward, previous);
        EXPECT_GT(level.recompleteSoftCurrencyReward, 0) << "replaying still pays";
        EXPECT_LT(level.recompleteSoftCurrencyReward, level.softCurrencyReward) << "less than the first time";
        previous = level.softCurrencyReward;
    }
}

// A player who completes the levels in order, starting with no currency,
// buys after each level one of every part it unlocked (two of a wheel, which
// come in pairs) and a Connector to fit each new block. Nothing is refunded.
TEST_F(AuthoredAssets, RewardsPayForThePartsEachLevelUnlocks) {
    GameData::Testing::PlayerDataFolder folder;
    // The settings carry the campaign length and the start vehicle from the balance into the
    // storage, which uses them to correct loaded data.
    auto player = folder.Load(GameData::GameDataStorage::Settings::FromBalance(*balance));
    ASSERT_TRUE(player->isFirstLaunch());
    for (BlockType type : balance->startBlocks()) player->UnlockBlock(type);
    for (WheelType type : balance->startWheels()) player->UnlockWheel(type);
    player->SetCurrentVehicle(balance->startVehicleData());
    // The budget has to start from nothing, or leftover currency would hide a reward that is too
    // small.
    ASSERT_EQ(player->softCurrency(), 0);

    for (int n = 1; n <= balance->campaignLevelsCount(); ++n) {
        SCOPED_TRACE("after level " + std::to_string(n));
        const CampaignLevelData& level = balance->GetCampaignLevelData(n);
        // The level must not count as completed yet, because the full reward is paid for the first
        // completion.
        ASSERT_LT(player->completedLevelsCount(), n);
        player->AddSoftCurrency(level.softCurrencyReward);
        for (BlockType type : level.unlockBlocks) player->UnlockBlock(type);
        for (WheelType type : level.unlockWheels) player->UnlockWheel(type);
        player->CompleteLevel(n);
        player->Save();

        for (BlockType type : level.unlockBlocks) {
            // SubtractSoftCurrency returns false when the player cannot pay. A level that unlocks
            // one block and one wheel therefore has to cover the block, a Connector and two
            // wheels, helped by whatever earlier levels left over.
            EXPECT_TRUE(player->SubtractSoftCurrency(Cost(type))) << Static::ToString(type);
            EXPECT_TRUE(player->SubtractSoftCurrency(Cost(BlockType::Connector)));
        }
        for (WheelType type : level.unlockWheels)
            for (int pair = 0; pair < 2; ++pair) EXPECT_TRUE(player->SubtractSoftCurrency(Cost(type)));
        // Saved again after buying, so the reload below sees the balance after the purchases and
        // not the one before them.
        player->Save();
    }
    EXPECT_EQ(player->completedLevelsCount(), 12);

    // The same progress as the next launch sees it.
    auto next = folder.Load(GameData::GameDataStorage::Settings::FromBalance(*balance));
    EXPECT_FALSE(next->isFirstLaunch());
    EXPECT_EQ(next->softCurrency(), player->softCurrency());
    // One short of the enumeration because the Base is never unlocked.
    EXPECT_EQ(next->unlockedBlocks().size() + 1, ALL_BLOCKS.size());
    EXPECT_EQ(next->unlockedWheels().size(), ALL_WHEELS.size());
    EXPECT_EQ(next->currentVehicle(), balance->startVehicleData());
}

TEST_F(AuthoredAssets, AStoredCountBeyondTheCampaignIsCutToItsLength) {
    GameData::Testing::PlayerDataFolder folder;
    folder.Write("game_version", "1.2.0");
    // The stored 40 exceeds the 12 levels and must come back as 12, or later code would ask for
    // levels that do not exist.
    folder.Write("campaign_completed_levels_count", "40");
    // The block entry ends before its type, so the text cannot be read and the start vehicle takes
    // its place.
    folder.Write("garage_current_vehicle", "blocks=0_");
    auto player = folder.Load(GameData::GameDataStorage::Settings::FromBalance(*balance));
    EXPECT_EQ(player->completedLevelsCount(), balance->campaignLevelsCount());
    EXPECT_EQ(player->currentVehicle(), balance->startVehicleData());
}

}  // namespace
}  // namespace Tavelic::Haulstead::GameBalance
