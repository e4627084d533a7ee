/*
 * Applies an on/off audio choice in two independent steps: the module's volume goes to 1 or 0,
 * then the storage records the flag and saves it. Either pointer may be null, which skips its
 * step.
 */
#include "game/UI/Components/AudioSwitches.hpp"

#include "framework/Audio/IAudioModule.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Components {

void SwitchSounds(Audio::IAudioModule* audioModule, GameData::GameDataStorage* gameDataStorage, bool isEnabled) {
    if (audioModule) audioModule->SetSoundsVolume(isEnabled ? 1.0f : 0.0f);
    if (!gameDataStorage) return;
    gameDataStorage->SetSoundsEnabled(isEnabled);
    // Must follow the setter, or the save would miss the new flag.
    gameDataStorage->Save();
}

void SwitchMusic(Audio::IAudioModule* audioModule, GameData::GameDataStorage* gameDataStorage, bool isEnabled) {
    if (audioModule) audioModule->SetMusicVolume(isEnabled ? 1.0f : 0.0f);
    if (!gameDataStorage) return;
    gameDataStorage->SetMusicEnabled(isEnabled);
    gameDataStorage->Save();
}

}  // namespace Tavelic::Haulstead::UI::Components
