#pragma once
// A developer's panel for changing the player data by hand: add soft
// currency, unlock every part, move the campaign progress on or back to the
// start, jump to the editor and wipe the stored progress. The action buttons
// change memory only; the close button and the next scene change save.
//
// The level and editor windows carry a hidden cheats button. It shows, and
// opens this window, only when the player was started with --cheats
// (CheatsWindow::SetEnabled).

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::Cheats {

class CheatsWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<CheatsWindow>& fields);

    /// Whether the screens offer this window through their cheats buttons.
    /// Off unless the player turns it on (its --cheats option).
    static bool isEnabled() { return _isEnabled; }
    static void SetEnabled(bool value) { _isEnabled = value; }
    /// Shows the cheats button and connects it to open this window on stage 0
    /// while cheats are enabled; otherwise hides it and leaves it unconnected.
    static void SetUpCheatsButton(engine::Button* cheatsButton);

    engine::Button* closeButton() const { return _closeButton.Get(); }
    engine::Button* add100Button() const { return _add100Button.Get(); }
    engine::Button* add500Button() const { return _add500Button.Get(); }
    engine::Button* add1000Button() const { return _add1000Button.Get(); }
    engine::Button* addBlocksButton() const { return _addBlocksButton.Get(); }
    engine::Button* addWheelsButton() const { return _addWheelsButton.Get(); }
    engine::Button* completeLevelButton() const { return _completeLevelButton.Get(); }
    engine::Button* resetLevelButton() const { return _resetLevelButton.Get(); }
    engine::Button* loadEditorButton() const { return _loadEditorButton.Get(); }
    engine::Button* removeAllProgressButton() const { return _removeAllProgressButton.Get(); }
    engine::Text* currentLevelText() const { return _currentLevelText.Get(); }

protected:
    void OnStart() override;

private:
    void OnCloseButtonClicked();
    void OnAdd100ButtonClicked();
    void OnAdd500ButtonClicked();
    void OnAdd1000ButtonClicked();
    void OnAddBlocksButtonClicked();
    void OnAddWheelsButtonClicked();
    void OnCompleteLevelButtonClicked();
    void OnResetLevelButtonClicked();
    void OnLoadEditorButtonClicked();
    void OnRemoveAllProgressButtonClicked();
    void UpdateCurrentLevelText();

    static inline bool _isEnabled = false;

    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _add100Button;
    engine::Handle<engine::Button> _add500Button;
    engine::Handle<engine::Button> _add1000Button;
    engine::Handle<engine::Button> _addBlocksButton;
    engine::Handle<engine::Button> _addWheelsButton;
    engine::Handle<engine::Button> _completeLevelButton;
    engine::Handle<engine::Button> _resetLevelButton;
    engine::Handle<engine::Button> _loadEditorButton;
    engine::Handle<engine::Button> _removeAllProgressButton;
    engine::Handle<engine::Text> _currentLevelText;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Cheats
