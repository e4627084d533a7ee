/*
 * Hides a hint panel at the first press and, separately, completes a tutorial step when the
 * watched cargo enters the unload zone. Neither path triggers the other: hiding the panel records
 * nothing, and a delivery does not hide it. Initialize supplies the cargo; until it finds one,
 * only the panel part works.
 */
#include "game/UI/Windows/Tutorial/FirstLevelDeliverCargoTutorialWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/input/Input.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/Constants.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

void FirstLevelDeliverCargoTutorialWindow::DescribeFields(
    engine::FieldTable<FirstLevelDeliverCargoTutorialWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_panel", &FirstLevelDeliverCargoTutorialWindow::_panel);
}

void FirstLevelDeliverCargoTutorialWindow::OnCreated() {
    WindowBase::OnCreated();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
}

void FirstLevelDeliverCargoTutorialWindow::Initialize(Core::Levels::LevelController* levelController) {
    if (!levelController || levelController->cargos().empty()) return;
    Core::Levels::Cargo* cargo = levelController->cargos().front().Get();
    // Passing the same cargo again keeps the present subscription, so repeated calls do not stack
    // handlers.
    if (!cargo || cargo == _cargo.Get()) return;
    // The token belongs to the previous cargo's event, so it has to be used there before the new
    // subscription overwrites it.
    if (Core::Levels::Cargo* previous = _cargo.Get()) previous->unloadZoneEnter().Unsubscribe(_cargoToken);
    _cargo = cargo;
    _cargoToken = cargo->unloadZoneEnter().Subscribe([this](Core::Levels::Cargo* c) { OnCargoUnloadZoneEnter(c); });
}

void FirstLevelDeliverCargoTutorialWindow::OnUpdate() {
    engine::SceneObject* panel = _panel.Get();
    // Once the panel is hidden, input is no longer polled.
    if (!panel || !panel->activeSelf()) return;
    if (engine::Input::GetMouseButtonDown(0) || engine::Input::anyKeyDown()) panel->SetActive(false);
}

void FirstLevelDeliverCargoTutorialWindow::OnDestroyed() {
    // The handler captures this window, so a cargo that outlives it must let go of the handler.
    if (Core::Levels::Cargo* cargo = _cargo.Get()) cargo->unloadZoneEnter().Unsubscribe(_cargoToken);
}

void FirstLevelDeliverCargoTutorialWindow::OnCargoUnloadZoneEnter(Core::Levels::Cargo*) {
    // Recorded in memory only; the next save (at the latest the scene
    // change) stores it.
    if (_gameDataStorage)
        _gameDataStorage->CompleteTutorialStep(std::string(Constants::TutorialSteps::FIRST_LEVEL_DELIVER_CARGO));
}

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
