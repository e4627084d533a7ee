/*
 * Prepares the whole window at creation from the saved progress, with no Initialize call to
 * follow. OnCreated takes the completed count as the last level's number, decides once whether a
 * replay is possible, and connects the buttons. The replay handler uses those stored results, so
 * progress that changes while the window is open does not alter them.
 */
#include "game/UI/Windows/MoreLevels/MoreLevelsWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"

namespace Tavelic::Haulstead::UI::Windows::MoreLevels {

namespace {

// Continues behind the inserted text after each replacement, so the loop ends even if the value
// contains the placeholder. "Play {0}" with "7" becomes "Play 7"; a text without the placeholder
// comes back unchanged.
std::string ReplaceArgument(std::string text, const std::string& value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + value.size()))
        text.replace(at, PLACEHOLDER.size(), value);
    return text;
}

}  // namespace

void MoreLevelsWindow::DescribeFields(engine::FieldTable<MoreLevelsWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_selectLevelButton", &MoreLevelsWindow::_selectLevelButton)
        .Add("_playLastLevelButton", &MoreLevelsWindow::_playLastLevelButton)
        .Add("_closeButton", &MoreLevelsWindow::_closeButton)
        .Add("_playLastLevelButtonText", &MoreLevelsWindow::_playLastLevelButtonText);
}

void MoreLevelsWindow::OnCreated() {
    WindowBase::OnCreated();
    auto* localizationModule = GameContext::Get<Localization::ILocalizationModule>();
    auto* gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    auto* gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    // Levels count from 1, so the completed count doubles as the number of the last one: 5
    // completed means level 5. With a campaign of 20 levels, counts 1 to 20 allow the replay,
    // while 0 and 21 do not.
    _lastLevelNumber = gameDataStorage ? gameDataStorage->completedLevelsCount() : 0;
    // Only a campaign level can be replayed; with none completed (or a count
    // past a shortened campaign) the button is not offered.
    _canPlayLastLevel =
        gameBalanceProvider && _lastLevelNumber >= 1 && _lastLevelNumber <= gameBalanceProvider->campaignLevelsCount();
    if (engine::Text* text = _playLastLevelButtonText.Get()) {
        const std::string format = localizationModule ? localizationModule->GetLocale("more_levels_window_play_button")
                                                      : std::string("more_levels_window_play_button_key");
        text->SetText(ReplaceArgument(format, std::to_string(_lastLevelNumber)));
    }
    if (engine::Button* play = _playLastLevelButton.Get()) play->sceneObject().SetActive(_canPlayLastLevel);

    if (engine::Button* select = _selectLevelButton.Get())
        select->onClick().Subscribe([this] { OnSelectLevelButtonClicked(); });
    if (engine::Button* play = _playLastLevelButton.Get())
        play->onClick().Subscribe([this] { OnPlayLastLevelButtonClicked(); });
    if (engine::Button* close = _closeButton.Get()) close->onClick().Subscribe([this] { OnOkButtonClicked(); });
}

void MoreLevelsWindow::OnSelectLevelButtonClicked() {
    // Without a UI module the window stays open, since it could be neither closed nor replaced.
    if (!_uiModule) return;
    _uiModule->Close(this);
    _uiModule->Open<SelectLevel::SelectLevelWindow>(0);
}

void MoreLevelsWindow::OnPlayLastLevelButtonClicked() {
    // The handler is subscribed even when the button is hidden, so the flag is checked again here
    // to keep a number outside the campaign from being loaded.
    if (!_canPlayLastLevel) return;
    if (auto* gameController = GameContext::Get<GameController>()) gameController->LoadLevel(_lastLevelNumber, true);
}

void MoreLevelsWindow::OnOkButtonClicked() {
    if (_uiModule) _uiModule->Close(this);
}

}  // namespace Tavelic::Haulstead::UI::Windows::MoreLevels
