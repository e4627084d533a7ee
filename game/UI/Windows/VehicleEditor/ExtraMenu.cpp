/*
 * Switches a small menu between an opened and a closed container and turns clicks on its rotate
 * and flip buttons into events. The menu holds no rotation or mirror state itself: whoever
 * subscribes to the events keeps it. Both click handlers that open or close set the containers and
 * _isOpened together, and OnUpdate reads that flag to decide whether a press outside the UI should
 * close the menu.
 */
#include "game/UI/Windows/VehicleEditor/ExtraMenu.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/EventSystem.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

void ExtraMenu::DescribeFields(engine::FieldTable<ExtraMenu>& fields) {
    fields.Add("_openButton", &ExtraMenu::_openButton)
        .Add("_closeButton", &ExtraMenu::_closeButton)
        .Add("_rotateButton", &ExtraMenu::_rotateButton)
        .Add("_flipButton", &ExtraMenu::_flipButton)
        .Add("_openedContainer", &ExtraMenu::_openedContainer)
        .Add("_closedContainer", &ExtraMenu::_closedContainer);
}

engine::Button* ExtraMenu::openButton() const { return _openButton.Get(); }
engine::Button* ExtraMenu::closeButton() const { return _closeButton.Get(); }
engine::Button* ExtraMenu::rotateButton() const { return _rotateButton.Get(); }
engine::Button* ExtraMenu::flipButton() const { return _flipButton.Get(); }

void ExtraMenu::OnCreated() {
    // The buttons are children of the menu: their handlers go with them.
    if (engine::Button* b = _openButton.Get()) b->onClick().Subscribe([this] { OnOpenButtonClicked(); });
    if (engine::Button* b = _closeButton.Get()) b->onClick().Subscribe([this] { OnCloseButtonClicked(); });
    if (engine::Button* b = _rotateButton.Get()) b->onClick().Subscribe([this] { OnRotateButtonClicked(); });
    if (engine::Button* b = _flipButton.Get()) b->onClick().Subscribe([this] { OnFlipButtonClicked(); });
    // Calls the handler directly because Close() does nothing while _isOpened is still false; this
    // puts both containers into the closed state however the template left them.
    OnCloseButtonClicked();
}

// Polled each update, but only a fresh press while the menu is open matters. With touches present,
// the test asks about pointer 0, otherwise about the default pointer. Without a current event
// system overUI stays false, so any press closes the menu.
void ExtraMenu::OnUpdate() {
    if (!_isOpened || !engine::Input::GetMouseButtonDown(0)) return;
    const engine::EventSystem* events = engine::EventSystem::current();
    bool overUI = false;
    if (engine::Input::touchCount() > 0)
        overUI = events && events->IsPointerOverUI(0);
    else
        overUI = events && events->IsPointerOverUI();
    if (!overUI) Close();
}

void ExtraMenu::OnOpenButtonClicked() {
    if (engine::SceneObject* o = _openedContainer.Get()) o->SetActive(true);
    if (engine::SceneObject* o = _closedContainer.Get()) o->SetActive(false);
    _isOpened = true;
}

void ExtraMenu::OnCloseButtonClicked() {
    if (engine::SceneObject* o = _openedContainer.Get()) o->SetActive(false);
    if (engine::SceneObject* o = _closedContainer.Get()) o->SetActive(true);
    _isOpened = false;
}

void ExtraMenu::Close() {
    if (_isOpened) OnCloseButtonClicked();
}

// Neither this nor the flip handler closes the menu, so several clicks in a row can follow one
// opening.
void ExtraMenu::OnRotateButtonClicked() { _rotated.Raise(); }
void ExtraMenu::OnFlipButtonClicked() { _flipped.Raise(); }

void ExtraMenu::SetRotationButtonEnabled(bool value) {
    if (engine::Button* b = _rotateButton.Get()) b->sceneObject().SetActive(value);
}

void ExtraMenu::SetFlipButtonEnabled(bool value) {
    if (engine::Button* b = _flipButton.Get()) b->sceneObject().SetActive(value);
}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
