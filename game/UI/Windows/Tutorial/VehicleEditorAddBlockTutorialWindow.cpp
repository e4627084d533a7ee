/*
 * Waits START_DELAY, finds the editor window, and either shows the hand at once or subscribes to
 * two events that try again later. Show raises the overlay, starts the hand and listens for a
 * drag; that drag completes the step, saves and closes the window. Three tokens record what is
 * subscribed, with 0 meaning not subscribed, and Unsubscribe releases whatever is left. OnCreated
 * has to run before the routine, which reads the storage it fetched.
 */
#include "game/UI/Windows/Tutorial/VehicleEditorAddBlockTutorialWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

using VehicleEditor::VehicleEditorUIBlockItem;
using VehicleEditor::VehicleEditorUIItemBase;
using VehicleEditor::VehicleEditorWindow;

namespace {

// Walks the items in panel order and returns the first that can be bought, passing over handles
// that no longer resolve. Null stands for no editor window, no panel or nothing affordable;
// callers treat these alike.
VehicleEditorUIItemBase* FirstAffordableItem(VehicleEditorWindow* editorWindow) {
    if (!editorWindow) return nullptr;
    VehicleEditor::BlocksPanel* panel = editorWindow->blocksPanel();
    if (!panel) return nullptr;
    for (const auto& handle : panel->items())
        if (VehicleEditorUIItemBase* item = handle.Get(); item && item->canBuy()) return item;
    return nullptr;
}

}  // namespace

void VehicleEditorAddBlockTutorialWindow::DescribeFields(
    engine::FieldTable<VehicleEditorAddBlockTutorialWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_overlay", &VehicleEditorAddBlockTutorialWindow::_overlay)
        .Add("_hand", &VehicleEditorAddBlockTutorialWindow::_hand);
}

// OnDestroyed may already have done this; the tokens are then 0 and nothing is left to release.
VehicleEditorAddBlockTutorialWindow::~VehicleEditorAddBlockTutorialWindow() { Unsubscribe(); }

VehicleEditorWindow* VehicleEditorAddBlockTutorialWindow::editorWindow() const { return _editorWindow.Get(); }

void VehicleEditorAddBlockTutorialWindow::OnCreated() {
    WindowBase::OnCreated();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(false);
}

void VehicleEditorAddBlockTutorialWindow::OnStart() { StartRoutine(StartInternal()); }

engine::Routine VehicleEditorAddBlockTutorialWindow::StartInternal() {
    co_await engine::WaitForSeconds(START_DELAY);
    if (!_uiModule) co_return;
    std::vector<VehicleEditorWindow*> editorWindows = _uiModule->Get<VehicleEditorWindow>(0);
    // The search is made once: with no editor window after the delay, the routine ends and the
    // hint stays hidden.
    if (editorWindows.empty()) co_return;
    _editorWindow = editorWindows.front();

    if (VehicleEditorUIItemBase* item = FirstAffordableItem(_editorWindow.Get())) {
        Show(item);
        co_return;
    }
    // Nothing affordable yet: an unlock or a change of the vehicle (a refund)
    // may change that.
    if (_gameDataStorage) _blocksChangedToken = _gameDataStorage->blocksChanged().Subscribe([this] { TryToShow(); });
    if (auto* controller = _editorWindow->controller()) {
        // Kept as a handle beside its token, so that Unsubscribe can tell whether the controller
        // still exists.
        _watchedController = controller;
        _vehicleChangedToken = controller->vehicleChanged().Subscribe([this] { TryToShow(); });
    }
}

// Runs at every watched event. The subscriptions stay in place after Show, so a later change can
// restart the hand at whichever item is then the first affordable one. If none is, a hand already
// shown is left alone.
void VehicleEditorAddBlockTutorialWindow::TryToShow() {
    if (VehicleEditorUIItemBase* item = FirstAffordableItem(_editorWindow.Get())) Show(item);
}

void VehicleEditorAddBlockTutorialWindow::Show(VehicleEditorUIItemBase* item) {
    if (!item) return;
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(true);

    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    const float scale = transform().localScale().x;
    const engine::Vector3 p = item->transform().position();
    // Dividing by the window's x scale turns the item's position into unscaled window units. With
    // scale 2, an item at (400, 100) and a height of 1080, the hand goes from (200, 50) to (200,
    // 540): straight up or down to half the height. A scale of 0 cannot be divided by, so the hand
    // is skipped, while the overlay and the drag subscription still work.
    if (TutorialHand* hand = _hand.Get(); hand && scale != 0) {
        const float height = rect ? rect->sizeDelta().y : 0;
        hand->Show({p.x / scale, p.y / scale}, {p.x / scale, height * 0.5f});
    }
    // Show may run many times, but one subscription is enough. The event belongs to the class, so
    // a drag of any block item ends the hint, not only of the one pointed at.
    if (_dragStartedToken == 0)
        _dragStartedToken = VehicleEditorUIBlockItem::dragStarted.Subscribe(
            [this](VehicleEditorUIBlockItem* blockItem) { OnVehicleEditorUIBlockItemDragStarted(blockItem); });
}

void VehicleEditorAddBlockTutorialWindow::OnVehicleEditorUIBlockItemDragStarted(VehicleEditorUIBlockItem*) {
    // The drag may end the hint only once, however often the hand was shown.
    VehicleEditorUIBlockItem::dragStarted.Unsubscribe(_dragStartedToken);
    _dragStartedToken = 0;
    if (_gameDataStorage) {
        _gameDataStorage->CompleteTutorialStep(std::string(Constants::TutorialSteps::VEHICLE_EDITOR_ADD_BLOCK));
        _gameDataStorage->Save();
    }
    if (TutorialHand* hand = _hand.Get()) hand->Hide();
    if (_uiModule) _uiModule->Close(this);
}

void VehicleEditorAddBlockTutorialWindow::OnDestroyed() { Unsubscribe(); }

void VehicleEditorAddBlockTutorialWindow::Unsubscribe() {
    // The event is class-level and outlives this window; a handler left on it would call into a
    // destroyed object.
    if (_dragStartedToken != 0) VehicleEditorUIBlockItem::dragStarted.Unsubscribe(_dragStartedToken);
    _dragStartedToken = 0;
    // The storage is a plain pointer, so it is used only while GameContext still returns the same
    // object.
    if (_blocksChangedToken != 0 && _gameDataStorage &&
        GameContext::Get<GameData::GameDataStorage>() == _gameDataStorage)
        _gameDataStorage->blocksChanged().Unsubscribe(_blocksChangedToken);
    _blocksChangedToken = 0;
    // No such lookup is needed for the controller, because its handle is checked for null instead.
    if (auto* controller = _watchedController.Get(); controller && _vehicleChangedToken != 0)
        controller->vehicleChanged().Unsubscribe(_vehicleChangedToken);
    _vehicleChangedToken = 0;
}

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
