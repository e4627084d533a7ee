#include "game/GameData/GameDataStorage.hpp"

#include "engine/core/Log.hpp"

namespace Tavelic::Haulstead::GameData {

void GameDataStorage::CompleteLevel(int levelNumber) {
    if (levelNumber <= _completedLevelsCount) return;
    _completedLevelsCount = levelNumber;
    _isCampaignChanged = true;
}

void GameDataStorage::ResetLevel() {
    _completedLevelsCount = 0;
    _isCampaignChanged = true;
}

std::vector<GameDataStorage::Value> GameDataStorage::GetCampaignData() const {
    return {std::to_string(_completedLevelsCount)};
}

void GameDataStorage::ParseCampaignData(std::span<const Value> values) {
    int count = _completedLevelsCount;
    if (!TryToParseInt(count, values[0])) return;

    // A count outside the campaign would start the game past its last level
    // or before its first; the repaired count is written back by the next save.
    int clamped = count < 0 ? 0 : count;
    if (_settings.campaignLevelsCount && clamped > *_settings.campaignLevelsCount)
        clamped = *_settings.campaignLevelsCount < 0 ? 0 : *_settings.campaignLevelsCount;
    if (clamped != count) {
        engine::Log::Warning("GameDataStorage: the stored completed-level count " + std::to_string(count) +
                             " is outside the campaign; " + std::to_string(clamped) + " is used");
        _isCampaignChanged = true;
    }
    _completedLevelsCount = clamped;
}

void GameDataStorage::ResetCampaign() { _completedLevelsCount = 0; }

}  // namespace Tavelic::Haulstead::GameData
