/*
 * Ties a click sound to a button for the lifetime of the component: creation subscribes,
 * destruction unsubscribes with the token kept in between. Without a button or an audio module it
 * stays silent.
 */
#include "game/UI/Components/ButtonSound.hpp"

#include <string>

#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/Constants.hpp"

namespace Tavelic::Haulstead::UI::Components {

void ButtonSound::OnCreated() {
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.Get()) _clickToken = button->onClick().Subscribe([this] { OnClicked(); });
    _audioModule = GameContext::Get<Audio::IAudioModule>();
}

void ButtonSound::OnDestroyed() {
    // The handler captures this, so it must not outlive the component.
    if (engine::Button* button = _button.Get()) button->onClick().Unsubscribe(_clickToken);
}

void ButtonSound::OnClicked() {
    if (_audioModule) _audioModule->PlaySound(std::string(Constants::Sounds::CLICK));
}

}  // namespace Tavelic::Haulstead::UI::Components
