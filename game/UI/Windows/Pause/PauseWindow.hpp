#pragma once
// The pause screen over a running level: stops game time when it is
// created, and offers restart, exit to the editor, resume and the sound and
// music switches.

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/UI/Components/Toggle.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead {
class GameController;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Analytics {
class IAnalyticsProvider;
}
namespace Tavelic::Haulstead::Core::Levels {
class LevelController;
}

namespace Tavelic::Haulstead::UI::Windows::Pause {

class PauseWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<PauseWindow>& fields);

    /// Keeps the controller; the exit button shows only once a level has
    /// been completed.
    void Initialize(Core::Levels::LevelController* levelController);

    engine::Button* restartButton() const { return _restartButton.Get(); }
    engine::Button* exitButton() const { return _exitButton.Get(); }
    engine::Button* closeButton() const { return _closeButton.Get(); }
    ::Tavelic::UI::Components::Toggle* soundsToggle() const { return _soundsToggle.Get(); }
    ::Tavelic::UI::Components::Toggle* musicToggle() const { return _musicToggle.Get(); }

protected:
    void OnCreated() override;

private:
    void OnRestartButtonClicked();
    void OnExitButtonClicked();
    void OnCloseButtonClicked();
    void OnSoundsToggleChanged(bool isEnabled);
    void OnMusicToggleChanged(bool isEnabled);

    engine::Handle<engine::Button> _restartButton;
    engine::Handle<engine::Button> _exitButton;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<::Tavelic::UI::Components::Toggle> _soundsToggle;
    engine::Handle<::Tavelic::UI::Components::Toggle> _musicToggle;
    GameController* _gameController = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    Analytics::IAnalyticsProvider* _analyticsProvider = nullptr;
    Core::Levels::LevelController* _levelController = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Pause
