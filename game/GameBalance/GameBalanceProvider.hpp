#pragma once
// The game's balance, a configuration asset: the start inventory and start
// vehicle of a first launch, the price of every block and wheel type, and
// the campaign levels with their rewards and unlocks. It does not change at
// run time.
//
// Lookups search their list from the start and the first match wins.

#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"
#include "game/GameBalance/BlockPrice.hpp"
#include "game/GameBalance/CampaignLevelData.hpp"
#include "game/GameBalance/WheelPrice.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::GameBalance {

class GameBalanceProvider : public engine::ConfigAsset {
public:
    GameBalanceProvider() = default;
    GameBalanceProvider(std::string startVehicleData, std::vector<Static::BlockType> startBlocks,
                        std::vector<Static::WheelType> startWheels, std::vector<BlockPrice> blockPrices,
                        std::vector<WheelPrice> wheelPrices, std::vector<CampaignLevelData> campaignLevels);

    static void DescribeFields(engine::FieldTable<GameBalanceProvider>& fields) {
        fields.Add("_startVehicleData", &GameBalanceProvider::_startVehicleData)
            .Add("_startBlocks", &GameBalanceProvider::_startBlocks)
            .Add("_startWheels", &GameBalanceProvider::_startWheels)
            .Add("_blockPrices", &GameBalanceProvider::_blockPrices)
            .Add("_wheelPrices", &GameBalanceProvider::_wheelPrices)
            .Add("_campaignLevels", &GameBalanceProvider::_campaignLevels);
    }

    /// The vehicle of a first launch, in vehicle text.
    const std::string& startVehicleData() const { return _startVehicleData; }
    const std::vector<Static::BlockType>& startBlocks() const { return _startBlocks; }
    const std::vector<Static::WheelType>& startWheels() const { return _startWheels; }
    const std::vector<BlockPrice>& blockPrices() const { return _blockPrices; }
    const std::vector<WheelPrice>& wheelPrices() const { return _wheelPrices; }
    /// Entry i describes level i + 1.
    const std::vector<CampaignLevelData>& campaignLevels() const { return _campaignLevels; }

    /// Levels are numbered from 1 to this count.
    int campaignLevelsCount() const { return static_cast<int>(_campaignLevels.size()); }

    /// NoMatchingElementError when the type has no price: the balance must
    /// price every type a player can place.
    int GetBlockCost(Static::BlockType blockType) const;
    int GetWheelCost(Static::WheelType wheelType) const;
    /// IndexOutOfRangeError for a number outside 1..campaignLevelsCount.
    const CampaignLevelData& GetCampaignLevelData(int levelNumber) const;

    /// What is wrong with the authored values, one line per fault: a type
    /// that can be unlocked but has no price, a start vehicle that does not
    /// read, a negative price or reward. Empty when nothing is.
    std::vector<std::string> FindProblems() const;

protected:
    /// Logs every problem FindProblems finds.
    void OnLoaded() override;

private:
    std::string _startVehicleData;
    std::vector<Static::BlockType> _startBlocks;
    std::vector<Static::WheelType> _startWheels;
    std::vector<BlockPrice> _blockPrices;
    std::vector<WheelPrice> _wheelPrices;
    std::vector<CampaignLevelData> _campaignLevels;
};

}  // namespace Tavelic::Haulstead::GameBalance
