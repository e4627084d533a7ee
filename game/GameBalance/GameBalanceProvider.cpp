/*
 * Answers price and level lookups from the authored lists and checks those lists for faults. The
 * cost getters and the checks share FindPrice, so a type reported as having no price is one whose
 * getter would throw. The checks do not guard the getters: OnLoaded only logs what FindProblems
 * returns and rejects nothing.
 */
#include "game/GameBalance/GameBalanceProvider.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.hpp"
#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"

namespace Tavelic::Haulstead::GameBalance {

namespace {

using Core::VehicleTree::IndexOutOfRangeError;
using Core::VehicleTree::NoMatchingElementError;

// The key is passed as a pointer to member, so one search serves both BlockPrice and WheelPrice.
// The result points into the given vector and holds only as long as that vector is unchanged; null
// means no entry matched.
template <typename Price, typename Type>
const Price* FindPrice(const std::vector<Price>& prices, Type type, Type Price::*field) {
    auto it = std::find_if(prices.begin(), prices.end(), [&](const Price& p) { return p.*field == type; });
    return it == prices.end() ? nullptr : &*it;
}

}  // namespace

GameBalanceProvider::GameBalanceProvider(std::string startVehicleData, std::vector<Static::BlockType> startBlocks,
                                         std::vector<Static::WheelType> startWheels,
                                         std::vector<BlockPrice> blockPrices, std::vector<WheelPrice> wheelPrices,
                                         std::vector<CampaignLevelData> campaignLevels)
    : _startVehicleData(std::move(startVehicleData)),
      _startBlocks(std::move(startBlocks)),
      _startWheels(std::move(startWheels)),
      _blockPrices(std::move(blockPrices)),
      _wheelPrices(std::move(wheelPrices)),
      _campaignLevels(std::move(campaignLevels)) {}

int GameBalanceProvider::GetBlockCost(Static::BlockType blockType) const {
    // Testing the pointer and not the cost keeps a price of 0 valid: a free block returns 0, and
    // only a missing entry throws.
    if (const BlockPrice* price = FindPrice(_blockPrices, blockType, &BlockPrice::blockType)) return price->cost;
    throw NoMatchingElementError("GameBalanceProvider.GetBlockCost: no price matches " + Static::ToString(blockType));
}

int GameBalanceProvider::GetWheelCost(Static::WheelType wheelType) const {
    if (const WheelPrice* price = FindPrice(_wheelPrices, wheelType, &WheelPrice::wheelType)) return price->cost;
    throw NoMatchingElementError("GameBalanceProvider.GetWheelCost: no price matches " + Static::ToString(wheelType));
}

const CampaignLevelData& GameBalanceProvider::GetCampaignLevelData(int levelNumber) const {
    // With no levels authored the count is 0, so every number is refused here and the index below
    // cannot underflow.
    if (levelNumber < 1 || levelNumber > campaignLevelsCount())
        throw IndexOutOfRangeError("GameBalanceProvider.GetCampaignLevelData: level " + std::to_string(levelNumber) +
                                   " is outside 1.." + std::to_string(campaignLevelsCount()));
    // Levels count from 1 and the vector from 0: level 1 reads entry 0, level 3 reads entry 2.
    return _campaignLevels[static_cast<std::size_t>(levelNumber - 1)];
}

std::vector<std::string> GameBalanceProvider::FindProblems() const {
    std::vector<std::string> problems;
    // The check adds a line and carries on, so one pass gathers all faults. A type without a price
    // is reported once for each place that unlocks it.
    auto checkBlock = [&](Static::BlockType type, const std::string& where) {
        if (!FindPrice(_blockPrices, type, &BlockPrice::blockType))
            problems.push_back(where + " unlocks " + Static::ToString(type) + ", which has no price");
    };
    auto checkWheel = [&](Static::WheelType type, const std::string& where) {
        if (!FindPrice(_wheelPrices, type, &WheelPrice::wheelType))
            problems.push_back(where + " unlocks " + Static::ToString(type) + ", which has no price");
    };
    for (auto type : _startBlocks) checkBlock(type, "the start inventory");
    for (auto type : _startWheels) checkWheel(type, "the start inventory");
    for (std::size_t i = 0; i < _campaignLevels.size(); ++i) {
        const CampaignLevelData& level = _campaignLevels[i];
        std::string where = "level " + std::to_string(i + 1);
        for (auto type : level.unlockBlocks) checkBlock(type, where);
        for (auto type : level.unlockWheels) checkWheel(type, where);
        // One line per level, even when both rewards are negative; 0 is accepted.
        if (level.softCurrencyReward < 0 || level.recompleteSoftCurrencyReward < 0)
            problems.push_back(where + " has a negative reward");
    }
    // Walks the entries themselves, so it also covers a second entry for a type, which the
    // first-match lookup would not reach.
    for (const BlockPrice& price : _blockPrices)
        if (price.cost < 0) problems.push_back(Static::ToString(price.blockType) + " has a negative price");
    for (const WheelPrice& price : _wheelPrices)
        if (price.cost < 0) problems.push_back(Static::ToString(price.wheelType) + " has a negative price");
    // Reading the text into a temporary tree is the whole test: the tree is dropped, and an
    // exception becomes one more problem line, so it does not leave FindProblems.
    try {
        Core::VehicleTree::VehicleTreeData vehicle;
        vehicle.Deserialize(_startVehicleData);
    } catch (const std::exception& e) {
        problems.push_back(std::string("the start vehicle does not read: ") + e.what());
    }
    return problems;
}

void GameBalanceProvider::OnLoaded() {
    for (const std::string& problem : FindProblems())
        engine::Log::Error("GameBalanceProvider " + assetPath() + ": " + problem);
}

}  // namespace Tavelic::Haulstead::GameBalance
