/*
 * Builds the level buttons from a prototype in OnStart and turns a click on one into a class-level
 * event, after which the window closes. OnCreated fetches the balance and the saved data that
 * OnStart reads, so it has to run first. The locks are worked out once, from the completed count
 * at that moment.
 */
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Windows::SelectLevel {

void SelectLevelWindow::DescribeFields(engine::FieldTable<SelectLevelWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_closeButton", &SelectLevelWindow::_closeButton)
        .Add("_container", &SelectLevelWindow::_container)
        .Add("_levelButton", &SelectLevelWindow::_levelButton);
}

void SelectLevelWindow::OnCreated() {
    WindowBase::OnCreated();
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
}

void SelectLevelWindow::OnStart() {
    if (engine::Button* close = _closeButton.Get()) close->onClick().Subscribe([this] { OnCloseButtonClicked(); });

    LevelButton* prototype = _levelButton.Get();
    engine::RectTransform* container = _container.Get();
    // Without the balance provider there is no level count and no button is built; without saved
    // data the count falls back to 0 and only level 1 is open.
    if (!prototype || !container || !_gameBalanceProvider) return;
    const int completed = _gameDataStorage ? _gameDataStorage->completedLevelsCount() : 0;
    for (int i = 0; i < _gameBalanceProvider->campaignLevelsCount(); ++i) {
        LevelButton* button = engine::Instantiate(*prototype, container);
        if (!button) continue;
        button->sceneObject().SetActive(true);
        button->Initialize(i + 1);
        button->clicked().Subscribe([this](int levelNumber) { OnLevelButtonClicked(levelNumber); });
        // The index starts at 0: with 2 levels completed, indices 0 to 2 (levels 1 to 3) stay open
        // and index 3 (level 4) is the first locked one.
        button->SetLocked(i >= completed + 1);
        _levelButtons.emplace_back(button);
    }
}

void SelectLevelWindow::OnLevelButtonClicked(int levelNumber) {
    levelSelected.Raise(levelNumber);
    if (_uiModule) _uiModule->Close(this);
}

void SelectLevelWindow::OnCloseButtonClicked() {
    if (_uiModule) _uiModule->Close(this);
}

}  // namespace Tavelic::Haulstead::UI::Windows::SelectLevel
