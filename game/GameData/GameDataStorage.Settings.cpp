/*
 * Holds the music and sound switches and the selected language. The setters mark the group only
 * when a value differs. Keys and values are built by two methods under the same language
 * condition, which keeps them equal in length and order for Save.
 */
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::GameData {

void GameDataStorage::SetMusicEnabled(bool value) {
    if (value == _isMusicEnabled) return;
    _isMusicEnabled = value;
    _isSettingsChanged = true;
}

void GameDataStorage::SetSoundsEnabled(bool value) {
    if (value == _isSoundsEnabled) return;
    _isSoundsEnabled = value;
    _isSettingsChanged = true;
}

void GameDataStorage::SelectLanguage(std::optional<std::string> value) {
    if (value == _selectedLanguage) return;
    _selectedLanguage = std::move(value);
    _isSettingsChanged = true;
}

// Gives two keys without a language and three with one. DeleteAll relies on the language coming
// right after the two switches.
std::vector<std::string> GameDataStorage::GetSettingsKeys() const {
    std::vector<std::string> keys{std::string(MUSIC_KEY), std::string(SOUNDS_KEY)};
    if (_selectedLanguage && !_selectedLanguage->empty()) keys.emplace_back(LANGUAGE_KEY);
    return keys;
}

std::vector<GameDataStorage::Value> GameDataStorage::GetSettingsData() const {
    std::vector<Value> values{FlagToText(_isMusicEnabled), FlagToText(_isSoundsEnabled)};
    if (_selectedLanguage && !_selectedLanguage->empty()) values.emplace_back(_selectedLanguage);
    return values;
}

// A missing or unreadable flag keeps its current value.
void GameDataStorage::ParseSettingsData(std::span<const Value> values) {
    // The selected language is stored but never read back.
    TryToParseBool(_isMusicEnabled, values[0]);
    TryToParseBool(_isSoundsEnabled, values[1]);
}

// Sets no mark, since DeleteAll removes the stored keys as well.
void GameDataStorage::ResetSettings() {
    _isMusicEnabled = true;
    _isSoundsEnabled = true;
    _selectedLanguage.reset();
}

}  // namespace Tavelic::Haulstead::GameData
