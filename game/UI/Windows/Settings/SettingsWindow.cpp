/*
 * Copies the saved sound and music flags into two toggles, then hands each later change to the
 * shared switch helpers along with the audio module and the game data. All the wiring happens in
 * OnStart, which looks up the game data first because the toggles are filled from it. The close
 * button only asks the UI module to close the window.
 */
#include "game/UI/Windows/Settings/SettingsWindow.hpp"

#include "engine/assets/FieldTable.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Components/AudioSwitches.hpp"

namespace Tavelic::Haulstead::UI::Windows::Settings {

void SettingsWindow::DescribeFields(engine::FieldTable<SettingsWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_closeButton", &SettingsWindow::_closeButton)
        .Add("_soundsToggle", &SettingsWindow::_soundsToggle)
        .Add("_musicToggle", &SettingsWindow::_musicToggle);
}

void SettingsWindow::OnStart() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    if (engine::Button* b = _closeButton.Get()) b->onClick().Subscribe([this] { OnCloseButtonClicked(); });

    ::Tavelic::UI::Components::Toggle* sounds = _soundsToggle.Get();
    ::Tavelic::UI::Components::Toggle* music = _musicToggle.Get();
    // The saved state goes in before the subscriptions below, so setting it cannot reach the
    // handlers and pass for a change by the player. Without saved data the toggles keep the state
    // they came with.
    if (_gameDataStorage) {
        if (sounds) sounds->SetEnabled(_gameDataStorage->isSoundsEnabled());
        if (music) music->SetEnabled(_gameDataStorage->isMusicEnabled());
    }
    if (sounds) sounds->changed().Subscribe([this](bool on) { OnSoundsToggleChanged(on); });
    if (music) music->changed().Subscribe([this](bool on) { OnMusicToggleChanged(on); });
}

void SettingsWindow::OnCloseButtonClicked() {
    if (_uiModule) _uiModule->Close(this);
}

void SettingsWindow::OnSoundsToggleChanged(bool isEnabled) {
    Components::SwitchSounds(_audioModule, _gameDataStorage, isEnabled);
}

void SettingsWindow::OnMusicToggleChanged(bool isEnabled) {
    Components::SwitchMusic(_audioModule, _gameDataStorage, isEnabled);
}

}  // namespace Tavelic::Haulstead::UI::Windows::Settings
