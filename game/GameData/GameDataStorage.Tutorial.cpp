/*
 * Records completed tutorial step ids in completion order, each once, and stores them as one
 * joined text.
 */
#include "game/GameData/GameDataStorage.hpp"

#include <algorithm>

namespace Tavelic::Haulstead::GameData {

bool GameDataStorage::IsTutorialStepCompleted(std::string_view id) const {
    return std::find(_completedTutorialSteps.begin(), _completedTutorialSteps.end(), id) !=
           _completedTutorialSteps.end();
}

void GameDataStorage::CompleteTutorialStep(const std::string& id) {
    if (IsTutorialStepCompleted(id)) return;
    _completedTutorialSteps.push_back(id);
    _isTutorialChanged = true;
}

// The mark makes the next Save overwrite the stored list with an empty text; ResetTutorial needs
// none because DeleteAll removes the key.
void GameDataStorage::ResetTutorialSteps() {
    _completedTutorialSteps.clear();
    _isTutorialChanged = true;
}

std::vector<GameDataStorage::Value> GameDataStorage::GetTutorialData() const {
    return {JoinList(_completedTutorialSteps)};
}

// A missing value keeps the list in memory, while a stored empty text replaces it with an empty
// one.
void GameDataStorage::ParseTutorialData(std::span<const Value> values) {
    if (!values[0]) return;
    _completedTutorialSteps = SplitList(values[0]);
}

void GameDataStorage::ResetTutorial() { _completedTutorialSteps.clear(); }

}  // namespace Tavelic::Haulstead::GameData
