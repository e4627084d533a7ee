/*
 * Runs a panel of buttons that act on the player data storage, on the game controller or on the
 * window itself. The start handler fetches the storage and connects each button to its own method;
 * those that move the level progress then refresh the level label. A static flag decides whether
 * other screens get a working button that opens the panel. The storage may be missing, in which
 * case the data buttons do nothing.
 */
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Helpers/EnumHelper.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::UI::Windows::Cheats {

using Static::BlockType;
using Static::WheelType;

void CheatsWindow::DescribeFields(engine::FieldTable<CheatsWindow>& fields) {
    // The base window's own fields are registered through the same table, so they stay loadable
    // for this type too.
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_closeButton", &CheatsWindow::_closeButton)
        .Add("_add100Button", &CheatsWindow::_add100Button)
        .Add("_add500Button", &CheatsWindow::_add500Button)
        .Add("_add1000Button", &CheatsWindow::_add1000Button)
        .Add("_addBlocksButton", &CheatsWindow::_addBlocksButton)
        .Add("_addWheelsButton", &CheatsWindow::_addWheelsButton)
        .Add("_completeLevelButton", &CheatsWindow::_completeLevelButton)
        .Add("_resetLevelButton", &CheatsWindow::_resetLevelButton)
        .Add("_loadEditorButton", &CheatsWindow::_loadEditorButton)
        .Add("_removeAllProgressButton", &CheatsWindow::_removeAllProgressButton)
        .Add("_currentLevelText", &CheatsWindow::_currentLevelText);
}

// Reads the flag at the time of the call: a later SetEnabled does not alter a button already set
// up. Call it once per button, as each call while enabled adds another subscription.
void CheatsWindow::SetUpCheatsButton(engine::Button* cheatsButton) {
    if (!cheatsButton) return;
    cheatsButton->sceneObject().SetActive(_isEnabled);
    if (!_isEnabled) return;
    // Captures nothing and looks the UI module up at each click, so the handler does not depend on
    // the screen that owns the button.
    cheatsButton->onClick().Subscribe([] {
        if (auto* uiModule = GameContext::Get<::Tavelic::UI::IUIModule>()) uiModule->Open<CheatsWindow>(0);
    });
}

void CheatsWindow::OnStart() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    // Pairs a button with a member function of this window; a button left unassigned in the fields
    // is skipped, and the others still work.
    auto connect = [this](const engine::Handle<engine::Button>& button, void (CheatsWindow::*handler)()) {
        if (engine::Button* b = button.Get()) b->onClick().Subscribe([this, handler] { (this->*handler)(); });
    };
    connect(_closeButton, &CheatsWindow::OnCloseButtonClicked);
    connect(_add100Button, &CheatsWindow::OnAdd100ButtonClicked);
    connect(_add500Button, &CheatsWindow::OnAdd500ButtonClicked);
    connect(_add1000Button, &CheatsWindow::OnAdd1000ButtonClicked);
    connect(_addBlocksButton, &CheatsWindow::OnAddBlocksButtonClicked);
    connect(_addWheelsButton, &CheatsWindow::OnAddWheelsButtonClicked);
    connect(_completeLevelButton, &CheatsWindow::OnCompleteLevelButtonClicked);
    connect(_resetLevelButton, &CheatsWindow::OnResetLevelButtonClicked);
    connect(_loadEditorButton, &CheatsWindow::OnLoadEditorButtonClicked);
    connect(_removeAllProgressButton, &CheatsWindow::OnRemoveAllProgressButtonClicked);
    UpdateCurrentLevelText();
}

// Shows the level to play next, not the number completed: 0 completed levels show "1". With the
// whole campaign done the label reads one past the last level.
void CheatsWindow::UpdateCurrentLevelText() {
    if (engine::Text* text = _currentLevelText.Get(); text && _gameDataStorage)
        text->SetText(std::to_string(_gameDataStorage->completedLevelsCount() + 1));
}

void CheatsWindow::OnCloseButtonClicked() {
    // Saving goes first, so no member of this window is touched once Close has been called.
    if (_gameDataStorage) _gameDataStorage->Save();
    if (_uiModule) _uiModule->Close(this);
}

void CheatsWindow::OnAdd100ButtonClicked() {
    // No label refresh is needed, as the label depends on the completed levels alone.
    if (_gameDataStorage) _gameDataStorage->AddSoftCurrency(100);
}

void CheatsWindow::OnAdd500ButtonClicked() {
    if (_gameDataStorage) _gameDataStorage->AddSoftCurrency(500);
}

void CheatsWindow::OnAdd1000ButtonClicked() {
    if (_gameDataStorage) _gameDataStorage->AddSoftCurrency(1000);
}

void CheatsWindow::OnAddBlocksButtonClicked() {
    if (!_gameDataStorage) return;
    // Walks the values that EnumHelper gives, so a new block type listed there is unlocked without
    // an edit here. Base is the one type passed over.
    for (BlockType blockType : Helpers::EnumHelper::GetValues<BlockType>())
        if (blockType != BlockType::Base) _gameDataStorage->UnlockBlock(blockType);
}

void CheatsWindow::OnAddWheelsButtonClicked() {
    if (!_gameDataStorage) return;
    for (WheelType wheelType : Helpers::EnumHelper::GetValues<WheelType>()) _gameDataStorage->UnlockWheel(wheelType);
}

void CheatsWindow::OnCompleteLevelButtonClicked() {
    if (!_gameDataStorage) return;
    // Past the campaign there is no level to have completed.
    auto* gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    // With a campaign of 20 levels, 19 completed give 20, which is still accepted; 20 completed
    // give 21, and nothing is completed. Without a balance provider the limit is unknown, so the
    // progress stays put.
    const int next = _gameDataStorage->completedLevelsCount() + 1;
    if (gameBalanceProvider && next <= gameBalanceProvider->campaignLevelsCount())
        _gameDataStorage->CompleteLevel(next);
    UpdateCurrentLevelText();
}

void CheatsWindow::OnResetLevelButtonClicked() {
    if (!_gameDataStorage) return;
    _gameDataStorage->ResetLevel();
    // The label does not follow the storage by itself, so each handler that moves the progress has
    // to refresh it.
    UpdateCurrentLevelText();
}

void CheatsWindow::OnLoadEditorButtonClicked() {
    // Works without the storage, since it needs the controller alone.
    if (auto* gameController = GameContext::Get<GameController>()) gameController->LoadVehicleEditor();
}

void CheatsWindow::OnRemoveAllProgressButtonClicked() {
    if (!_gameDataStorage) return;
    _gameDataStorage->DeleteAll();
    // Read again after the wipe, so the label shows what the storage now reports.
    UpdateCurrentLevelText();
}

}  // namespace Tavelic::Haulstead::UI::Windows::Cheats
