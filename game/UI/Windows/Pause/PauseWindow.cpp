/*
 * Stops game time at creation and routes the buttons to the game controller and the switches to
 * the shared audio helpers. OnCreated fetches the services, connects the controls and sets the
 * time scale to 0; Initialize then supplies the level controller, which restart needs for its
 * level number. Among the handlers here, closing alone sets the scale back to 1; restart and exit
 * hand over to the game controller.
 */
#include "game/UI/Windows/Pause/PauseWindow.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Time.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Components/AudioSwitches.hpp"

namespace Tavelic::Haulstead::UI::Windows::Pause {

void PauseWindow::DescribeFields(engine::FieldTable<PauseWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_restartButton", &PauseWindow::_restartButton)
        .Add("_exitButton", &PauseWindow::_exitButton)
        .Add("_closeButton", &PauseWindow::_closeButton)
        .Add("_soundsToggle", &PauseWindow::_soundsToggle)
        .Add("_musicToggle", &PauseWindow::_musicToggle);
}

void PauseWindow::OnCreated() {
    WindowBase::OnCreated();
    _gameController = GameContext::Get<GameController>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _analyticsProvider = GameContext::Get<Analytics::IAnalyticsProvider>();

    if (engine::Button* b = _restartButton.Get()) b->onClick().Subscribe([this] { OnRestartButtonClicked(); });
    if (engine::Button* b = _exitButton.Get()) b->onClick().Subscribe([this] { OnExitButtonClicked(); });
    if (engine::Button* b = _closeButton.Get()) b->onClick().Subscribe([this] { OnCloseButtonClicked(); });

    // The switches show the stored flags before anyone listens, so opening
    // the window writes nothing.
    ::Tavelic::UI::Components::Toggle* sounds = _soundsToggle.Get();
    ::Tavelic::UI::Components::Toggle* music = _musicToggle.Get();
    // Without storage the switches keep the state they already have, and their handlers are still
    // connected.
    if (_gameDataStorage) {
        if (sounds) sounds->SetEnabled(_gameDataStorage->isSoundsEnabled());
        if (music) music->SetEnabled(_gameDataStorage->isMusicEnabled());
    }
    if (sounds) sounds->changed().Subscribe([this](bool on) { OnSoundsToggleChanged(on); });
    if (music) music->changed().Subscribe([this](bool on) { OnMusicToggleChanged(on); });

    // Done at creation, so time stops without waiting for Initialize.
    engine::Time::SetTimeScale(0.0f);
}

// Reads the storage that OnCreated fetched, so it has to come after creation. Missing storage
// counts as no completed level and hides the exit button.
void PauseWindow::Initialize(Core::Levels::LevelController* levelController) {
    _levelController = levelController;
    if (engine::Button* exit = _exitButton.Get())
        exit->sceneObject().SetActive(_gameDataStorage && _gameDataStorage->completedLevelsCount() > 0);
}

// Does nothing without a level controller, because the level number comes from it. The analytics
// event is sent before the load is requested.
void PauseWindow::OnRestartButtonClicked() {
    if (!_levelController) return;
    const int levelNumber = _levelController->levelNumber();
    if (_analyticsProvider) _analyticsProvider->SendLevelRestart(levelNumber);
    if (_gameController) _gameController->LoadLevel(levelNumber, true);
}

// Unlike restart, leaving works without a level controller: only the analytics event is skipped.
void PauseWindow::OnExitButtonClicked() {
    if (_analyticsProvider && _levelController) _analyticsProvider->SendLevelExit(_levelController->levelNumber());
    if (_gameController) _gameController->LoadVehicleEditor();
}

// Time runs again even when there is no UI module to close the window.
void PauseWindow::OnCloseButtonClicked() {
    engine::Time::SetTimeScale(1.0f);
    if (_uiModule) _uiModule->Close(this);
}

void PauseWindow::OnSoundsToggleChanged(bool isEnabled) {
    Components::SwitchSounds(_audioModule, _gameDataStorage, isEnabled);
}

void PauseWindow::OnMusicToggleChanged(bool isEnabled) {
    Components::SwitchMusic(_audioModule, _gameDataStorage, isEnabled);
}

}  // namespace Tavelic::Haulstead::UI::Windows::Pause
