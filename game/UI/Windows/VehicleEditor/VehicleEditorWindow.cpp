/*
 * Connects the editor screen's buttons, part strip and scroll view to the rest of the game.
 * OnCreated fetches services, Initialize takes the controller, builds the strip and preselects a
 * level, and OnStart hooks up the buttons and the class-level events. Sideways drags on part items
 * are passed on to the scroll view, because the items receive the pointer events themselves.
 * _selectedLevel links the level choice to the play button: it sets the button's text and decides
 * what a click opens.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"

#include <algorithm>
#include <string>

#include "engine/assets/FieldTable.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"
#include "game/UI/Windows/MoreLevels/MoreLevelsWindow.hpp"
#include "game/UI/Windows/SelectLevel/SelectLevelWindow.hpp"
#include "game/UI/Windows/Settings/SettingsWindow.hpp"
#include "game/UI/Windows/Shop/ShopWindow.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

namespace {

// Replaces each "{0}" in a by-value copy of the text: "Level {0}" with "7" becomes "Level 7". The
// search resumes behind the inserted value, so a value that itself contains "{0}" is not expanded
// again and the loop ends.
std::string ReplaceArgument(std::string text, const std::string& value) {
    constexpr std::string_view PLACEHOLDER = "{0}";
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + value.size()))
        text.replace(at, PLACEHOLDER.size(), value);
    return text;
}

// The drag events carry base pointers for all kinds of item, so the kind is found at run time; a
// null item yields false.
bool IsRemover(VehicleEditorUIItemBase* item) { return dynamic_cast<VehicleEditorUIRemover*>(item) != nullptr; }

}  // namespace

void VehicleEditorWindow::DescribeFields(engine::FieldTable<VehicleEditorWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_shopButton", &VehicleEditorWindow::_shopButton)
        .Add("_settingsButton", &VehicleEditorWindow::_settingsButton)
        .Add("_selectLevelButton", &VehicleEditorWindow::_selectLevelButton)
        .Add("_playButton", &VehicleEditorWindow::_playButton)
        .Add("_playButtonText", &VehicleEditorWindow::_playButtonText)
        .Add("_scrollView", &VehicleEditorWindow::_scrollView)
        .Add("_blocksPanel", &VehicleEditorWindow::_blocksPanel)
        .Add("_cheatsButton", &VehicleEditorWindow::_cheatsButton);
}

// Covers destruction without a preceding OnDestroyed. After one, _subscribed is false and this
// call does nothing.
VehicleEditorWindow::~VehicleEditorWindow() { Unsubscribe(); }

Core::VehicleEditor::VehicleEditorController* VehicleEditorWindow::controller() const { return _controller.Get(); }
BlocksPanel* VehicleEditorWindow::blocksPanel() const { return _blocksPanel.Get(); }

void VehicleEditorWindow::OnCreated() {
    WindowBase::OnCreated();
    _gameController = GameContext::Get<GameController>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    _localizationModule = GameContext::Get<Localization::ILocalizationModule>();
}

// Relies on the services from OnCreated: without the storage the completed count is taken as 0 and
// level 1 is selected.
void VehicleEditorWindow::Initialize(Core::VehicleEditor::VehicleEditorController* editorController) {
    _controller = editorController;
    if (BlocksPanel* panel = _blocksPanel.Get()) panel->Initialize();
    // At least level 1, whatever the stored count says.
    const int completed = _gameDataStorage ? _gameDataStorage->completedLevelsCount() : 0;
    // Picks the level after the last completed one: 4 completed selects 5, and a stored -3 would
    // give -2, raised to 1. There is no upper limit here; the play click deals with a number past
    // the campaign.
    _selectedLevel = std::max(1, completed + 1);
    UpdatePlayButton();
}

void VehicleEditorWindow::OnStart() {
    // The inner lambda copies the member pointer, so it remains valid after connect has returned.
    // Buttons that are not set are skipped.
    auto connect = [this](const engine::Handle<engine::Button>& button, void (VehicleEditorWindow::*handler)()) {
        if (engine::Button* b = button.Get()) b->onClick().Subscribe([this, handler] { (this->*handler)(); });
    };
    connect(_shopButton, &VehicleEditorWindow::OnShopButtonClicked);
    connect(_settingsButton, &VehicleEditorWindow::OnSettingsButtonClicked);
    connect(_selectLevelButton, &VehicleEditorWindow::OnSelectLevelButtonClicked);
    connect(_playButton, &VehicleEditorWindow::OnPlayButtonClicked);

    // The flag prevents a second round of subscriptions, which would run every handler twice and
    // overwrite the tokens needed to cancel the first round.
    if (!_subscribed) {
        _horizontalDragStartedToken = VehicleEditorUIItemBase::horizontalDragStarted.Subscribe(
            [this](VehicleEditorUIItemBase* item, engine::PointerEventData& e) {
                OnVehicleEditorUIItemBaseHorizontalDragStarted(item, e);
            });
        _draggingToken = VehicleEditorUIItemBase::dragging.Subscribe(
            [this](VehicleEditorUIItemBase* item, engine::PointerEventData& e) {
                OnVehicleEditorUIItemBaseDragging(item, e);
            });
        _dragEndedToken = VehicleEditorUIItemBase::dragEnded.Subscribe(
            [this](VehicleEditorUIItemBase* item, engine::PointerEventData& e) {
                OnVehicleEditorUIItemBaseDragEnded(item, e);
            });
        _levelSelectedToken =
            SelectLevel::SelectLevelWindow::levelSelected.Subscribe([this](int level) { OnLevelSelected(level); });
        _subscribed = true;
    }

    // Hidden and unconnected unless the player was started with cheats on.
    Cheats::CheatsWindow::SetUpCheatsButton(_cheatsButton.Get());
}

void VehicleEditorWindow::OnDestroyed() { Unsubscribe(); }

void VehicleEditorWindow::Unsubscribe() {
    // These events are static and can outlast the window, while their handlers capture this, so
    // they must be cancelled before it goes. The flag lets both OnDestroyed and the destructor
    // call in, and makes the call harmless if OnStart never ran.
    if (!_subscribed) return;
    VehicleEditorUIItemBase::horizontalDragStarted.Unsubscribe(_horizontalDragStartedToken);
    VehicleEditorUIItemBase::dragging.Unsubscribe(_draggingToken);
    VehicleEditorUIItemBase::dragEnded.Unsubscribe(_dragEndedToken);
    SelectLevel::SelectLevelWindow::levelSelected.Unsubscribe(_levelSelectedToken);
    _subscribed = false;
}

void VehicleEditorWindow::UpdatePlayButton() {
    engine::Text* text = _playButtonText.Get();
    if (!text) return;
    // Without a localization module the key text itself is shown; it contains no placeholder, so
    // the level number does not appear.
    const std::string format = _localizationModule ? _localizationModule->GetLocale("common_play_level_button")
                                                   : std::string("common_play_level_button_key");
    text->SetText(ReplaceArgument(format, std::to_string(_selectedLevel)));
}

// Choosing a level only changes the selection and the button text; loading waits for the play
// click. Numbers below 1 are raised to 1.
void VehicleEditorWindow::OnLevelSelected(int level) {
    _selectedLevel = std::max(1, level);
    UpdatePlayButton();
}

void VehicleEditorWindow::OnPlayButtonClicked() {
    // With 20 campaign levels, 20 loads, while 21, the selection after completing all of them,
    // opens the more-levels window. A missing balance provider makes the count 0, so no level is
    // in range and that window opens instead.
    const int campaignLevelsCount = _gameBalanceProvider ? _gameBalanceProvider->campaignLevelsCount() : 0;
    if (_selectedLevel >= 1 && _selectedLevel <= campaignLevelsCount) {
        if (_gameController) _gameController->LoadLevel(_selectedLevel, true);
    } else if (_uiModule) {
        _uiModule->Open<MoreLevels::MoreLevelsWindow>(0);
    }
}

void VehicleEditorWindow::OnShopButtonClicked() {
    if (_uiModule) _uiModule->Open<Shop::ShopWindow>(0);
}

void VehicleEditorWindow::OnSettingsButtonClicked() {
    if (_uiModule) _uiModule->Open<Settings::SettingsWindow>(0);
}

void VehicleEditorWindow::OnSelectLevelButtonClicked() {
    if (_uiModule) _uiModule->Open<SelectLevel::SelectLevelWindow>(0);
}

void VehicleEditorWindow::OnVehicleEditorUIItemBaseHorizontalDragStarted(VehicleEditorUIItemBase* item,
                                                                         engine::PointerEventData& eventData) {
    // The remover raises the same base events but must not move the strip. All three drag handlers
    // apply this test, so the scroll view sees a remover drag neither begin, move nor end.
    if (IsRemover(item)) return;
    // The item's event data is passed on unchanged, so the scroll view works from the same pointer
    // movement. This happens for unaffordable items too, since sideways drags skip the price test.
    if (engine::ScrollView* scrollView = _scrollView.Get()) scrollView->OnBeginDrag(eventData);
}

void VehicleEditorWindow::OnVehicleEditorUIItemBaseDragging(VehicleEditorUIItemBase* item,
                                                            engine::PointerEventData& eventData) {
    if (IsRemover(item)) return;
    // The scroll view ignores steps of a drag whose begin it was not given.
    if (engine::ScrollView* scrollView = _scrollView.Get()) scrollView->OnDrag(eventData);
}

void VehicleEditorWindow::OnVehicleEditorUIItemBaseDragEnded(VehicleEditorUIItemBase* item,
                                                             engine::PointerEventData& eventData) {
    // Reached after vertical drags as well, because items report every drag end whichever way the
    // drag began.
    if (IsRemover(item)) return;
    if (engine::ScrollView* scrollView = _scrollView.Get()) scrollView->OnEndDrag(eventData);
}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
