/*
 * Settles a finished level against the stored progress, in an order that matters. Initialize looks
 * up the level's campaign record, compares its number with the completed count, pays and unlocks
 * accordingly, and only then records the completion and saves. OnCreated has to run first, because
 * it fetches the providers that Initialize works with. Each path through Initialize connects the
 * exit button, whose click loads the vehicle editor.
 */
#include "game/UI/Windows/LevelCompleted/LevelCompletedWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Windows::LevelCompleted {

namespace {
void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void LevelCompletedWindow::DescribeFields(engine::FieldTable<LevelCompletedWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_exitButton", &LevelCompletedWindow::_exitButton)
        .Add("_softCurrencyPanel", &LevelCompletedWindow::_softCurrencyPanel)
        .Add("_softCurrencyText", &LevelCompletedWindow::_softCurrencyText)
        .Add("_newBlocksUnlockedTitle", &LevelCompletedWindow::_newBlocksUnlockedTitle)
        .Add("_blockItemTemplate", &LevelCompletedWindow::_blockItemTemplate)
        .Add("_container", &LevelCompletedWindow::_container);
}

void LevelCompletedWindow::OnCreated() {
    WindowBase::OnCreated();
    _analyticsProvider = GameContext::Get<Analytics::IAnalyticsProvider>();
    _gameController = GameContext::Get<GameController>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
}

// A null controller does not use up the one run: _isInitialized stays false, so a later call with
// a controller still does the work.
void LevelCompletedWindow::Initialize(Core::Levels::LevelController* levelController) {
    // One completion per window: a repeated call must not pay again.
    if (_isInitialized || !levelController) {
        ConnectExitButton();
        return;
    }
    _isInitialized = true;
    const int n = levelController->levelNumber();

    // Sent before the record lookup, so a level outside the campaign is reported too.
    if (_analyticsProvider) _analyticsProvider->SendLevelComplete(n);

    const GameBalance::CampaignLevelData* level = nullptr;
    // Level numbers run from 1 to the campaign size inclusive: with 20 levels, 1 and 20 pass,
    // while 0 and 21 leave level null and take the error path.
    if (_gameBalanceProvider && n >= 1 && n <= _gameBalanceProvider->campaignLevelsCount())
        level = &_gameBalanceProvider->GetCampaignLevelData(n);
    if (!level || !_gameDataStorage) {
        engine::Log::Error("LevelCompletedWindow: level " + std::to_string(n) +
                           " has no campaign record; nothing is paid or recorded");
        SetActive(_softCurrencyPanel.Get(), false);
        SetActive(_newBlocksUnlockedTitle.Get(), false);
        ConnectExitButton();
        engine::Time::SetTimeScale(0.0f);
        return;
    }

    // Must be read before CompleteLevel updates the record. With 4 levels completed, level 5 is a
    // first completion (4 < 5) and earns softCurrencyReward; with 7 completed it is a repeat and
    // earns recompleteSoftCurrencyReward.
    const bool isFirstCompletion = _gameDataStorage->completedLevelsCount() < n;
    const int reward = isFirstCompletion ? level->softCurrencyReward : level->recompleteSoftCurrencyReward;
    if (reward < 1) {
        SetActive(_softCurrencyPanel.Get(), false);
    } else {
        _gameDataStorage->AddSoftCurrency(reward);
        SetActive(_softCurrencyPanel.Get(), true);
        if (engine::Text* text = _softCurrencyText.Get()) text->SetText(std::to_string(reward));
    }

    if (isFirstCompletion) {
        const BlockItem* source = _blockItemTemplate.Get();
        // Generic so that both loops share it; the argument's type picks the BlockItem::Initialize
        // overload. A missing template or failed clone costs only the icon, since the unlock is
        // stored before this is called.
        auto addItem = [&](auto type) {
            if (!source) return;
            BlockItem* item = engine::Instantiate(*source, _container.Get());
            if (!item) return;
            // The template waits inactive inside the window; its copies show.
            item->sceneObject().SetActive(true);
            item->Initialize(type);
        };
        for (Static::BlockType type : level->unlockBlocks) {
            _gameDataStorage->UnlockBlock(type);
            addItem(type);
        }
        for (Static::WheelType type : level->unlockWheels) {
            _gameDataStorage->UnlockWheel(type);
            addItem(type);
        }
    }
    SetActive(_newBlocksUnlockedTitle.Get(),
              isFirstCompletion && (!level->unlockBlocks.empty() || !level->unlockWheels.empty()));

    _gameDataStorage->CompleteLevel(n);
    // One save after the currency, the unlocks and the record, so it covers all three.
    _gameDataStorage->Save();
    ConnectExitButton();
    engine::Time::SetTimeScale(0.0f);
}

void LevelCompletedWindow::ConnectExitButton() {
    // A zero token means not connected yet. The check keeps repeated Initialize calls from
    // subscribing twice, which would load the editor twice on one click.
    if (_exitToken != 0) return;
    if (engine::Button* button = _exitButton.Get())
        _exitToken = button->onClick().Subscribe([this] { OnExitButtonClicked(); });
}

void LevelCompletedWindow::OnExitButtonClicked() {
    if (_gameController) _gameController->LoadVehicleEditor();
}

}  // namespace Tavelic::Haulstead::UI::Windows::LevelCompleted
