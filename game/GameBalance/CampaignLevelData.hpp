#pragma once
// One level of the campaign: what its completion pays and unlocks.

#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::GameBalance {

struct CampaignLevelData {
    /// Paid for the first completion.
    int softCurrencyReward = 0;
    /// Paid for every later completion.
    int recompleteSoftCurrencyReward = 0;
    /// Unlocked by the first completion.
    std::vector<Static::BlockType> unlockBlocks;
    std::vector<Static::WheelType> unlockWheels;

    static void DescribeFields(engine::FieldTable<CampaignLevelData>& fields) {
        fields.Add("softCurrencyReward", &CampaignLevelData::softCurrencyReward)
            .Add("recompleteSoftCurrencyReward", &CampaignLevelData::recompleteSoftCurrencyReward)
            .Add("unlockBlocks", &CampaignLevelData::unlockBlocks)
            .Add("unlockWheels", &CampaignLevelData::unlockWheels);
    }
};

}  // namespace Tavelic::Haulstead::GameBalance
