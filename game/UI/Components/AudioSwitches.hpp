#pragma once
// The music and sounds switches of the pause and settings windows: the
// volume follows at once and the choice is saved at once.

namespace Tavelic::Audio {
class IAudioModule;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Components {

void SwitchSounds(Audio::IAudioModule* audioModule, GameData::GameDataStorage* gameDataStorage, bool isEnabled);
void SwitchMusic(Audio::IAudioModule* audioModule, GameData::GameDataStorage* gameDataStorage, bool isEnabled);

}  // namespace Tavelic::Haulstead::UI::Components
