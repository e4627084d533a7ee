/*
 * Fills the level screen once a controller is given, and turns its buttons into events or windows.
 * Initialize does the set-up in one pass: it writes the label, decides whether the dynamic block
 * controls show, clones an indicator for each live cargo and for the unload zone, then connects
 * the remaining buttons. After that the window only reacts: hold buttons reach the private
 * handlers through ConnectHoldButton, and the pause button opens the pause window with the same
 * controller.
 */
#include "game/UI/Windows/Level/LevelWindow.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"
#include "game/UI/Windows/Pause/PauseWindow.hpp"

namespace Tavelic::Haulstead::UI::Windows::Level {

namespace {

using Core::Levels::OffscreenIndicators::OffscreenIndicator;

/// The text with every "{0}" replaced by the value.
std::string FormatFirstArgument(std::string text, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself held "{0}" would not be
    // expanded again. For "Level {0}" and "12", the match at 6 gives "Level 12" and the next
    // search starts at 8, the end of the text.
    static constexpr std::string_view PLACEHOLDER = "{0}";
    for (std::size_t at = text.find(PLACEHOLDER); at != std::string::npos;
         at = text.find(PLACEHOLDER, at + value.size()))
        text.replace(at, PLACEHOLDER.size(), value);
    return text;
}

void SetActive(const engine::Component* component, bool active) {
    if (component) component->sceneObject().SetActive(active);
}

}  // namespace

void LevelWindow::DescribeFields(engine::FieldTable<LevelWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_pauseButton", &LevelWindow::_pauseButton)
        .Add("_nextDynamicBlockButton", &LevelWindow::_nextDynamicBlockButton)
        .Add("_accelerateButton", &LevelWindow::_accelerateButton)
        .Add("_decelerateButton", &LevelWindow::_decelerateButton)
        .Add("_applyForwardButton", &LevelWindow::_applyForwardButton)
        .Add("_applyBackwardButton", &LevelWindow::_applyBackwardButton)
        .Add("_levelNumberText", &LevelWindow::_levelNumberText)
        .Add("_cargoOffscreenIndicatorTemplate", &LevelWindow::_cargoOffscreenIndicatorTemplate)
        .Add("_unloadZoneOffscreenIndicatorTemplate", &LevelWindow::_unloadZoneOffscreenIndicatorTemplate)
        .Add("_offscreenIndicatorsContainer", &LevelWindow::_offscreenIndicatorsContainer)
        .Add("_cheatsButton", &LevelWindow::_cheatsButton);
}

// Expects one call per window, since subscriptions and indicator copies add up with each call. A
// null controller is stored and the rest is skipped, which leaves the buttons unconnected.
void LevelWindow::Initialize(Core::Levels::LevelController* levelController) {
    _levelController = levelController;
    _localizationModule = GameContext::Get<Localization::ILocalizationModule>();
    if (!levelController) return;

    if (engine::Text* label = _levelNumberText.Get()) {
        // Without a localization module the label shows the key with "_key" appended; that text
        // has no placeholder, so the level number does not appear.
        const std::string format = _localizationModule ? _localizationModule->GetLocale("level_window_level_label")
                                                       : std::string("level_window_level_label_key");
        label->SetText(FormatFirstArgument(format, std::to_string(levelController->levelNumber())));
    }

    const Core::Vehicles::VehicleController* vehicle = levelController->currentVehicle();
    // A missing vehicle counts as having no dynamic blocks. The three controls are then hidden and
    // also left without handlers, so they raise neither selectDynamicBlock nor applyChanged.
    const bool hasDynamicBlocks = vehicle && vehicle->HasDynamicBlocks();
    SetActive(_nextDynamicBlockButton.Get(), hasDynamicBlocks);
    SetActive(_applyForwardButton.Get(), hasDynamicBlocks);
    SetActive(_applyBackwardButton.Get(), hasDynamicBlocks);
    if (hasDynamicBlocks) {
        if (engine::Button* button = _nextDynamicBlockButton.Get())
            button->onClick().Subscribe([this] { OnNextDynamicBlockButtonClicked(); });
        ConnectHoldButton(_applyForwardButton.Get(), &LevelWindow::OnApplyForwardButtonPressed,
                          &LevelWindow::OnApplyForwardButtonReleased);
        ConnectHoldButton(_applyBackwardButton.Get(), &LevelWindow::OnApplyBackwardButtonPressed,
                          &LevelWindow::OnApplyBackwardButtonReleased);
    }

    // Clones the template under the container and gives the copy the address of its target. A
    // missing template or a failed clone skips just that one indicator and the set-up goes on.
    auto addIndicator = [this](const OffscreenIndicator* source, engine::Transform& target) {
        if (!source) return;
        OffscreenIndicator* copy = engine::Instantiate(*source, _offscreenIndicatorsContainer.Get());
        if (!copy) return;
        // The templates wait inactive inside the window; their copies run.
        copy->sceneObject().SetActive(true);
        copy->Initialize(this, &target);
    };
    for (const engine::Handle<Core::Levels::Cargo>& cargo : levelController->cargos())
        if (Core::Levels::Cargo* c = cargo.Get()) addIndicator(_cargoOffscreenIndicatorTemplate.Get(), c->transform());
    if (Core::Levels::UnloadZone* zone = levelController->unloadZone())
        addIndicator(_unloadZoneOffscreenIndicatorTemplate.Get(), zone->transform());

    if (engine::Button* button = _pauseButton.Get()) button->onClick().Subscribe([this] { OnPauseButtonClicked(); });
    ConnectHoldButton(_accelerateButton.Get(), &LevelWindow::OnAccelerateButtonPressed,
                      &LevelWindow::OnAccelerateButtonReleased);
    ConnectHoldButton(_decelerateButton.Get(), &LevelWindow::OnDecelerateButtonPressed,
                      &LevelWindow::OnDecelerateButtonReleased);

    // Hidden and unconnected unless the player was started with cheats on.
    Cheats::CheatsWindow::SetUpCheatsButton(_cheatsButton.Get());
}

// Member pointers let one routine serve the drive and the actuator pairs. Both lambdas keep a bare
// this, so the button must not raise its events after the window is destroyed.
void LevelWindow::ConnectHoldButton(ActionButton* button, void (LevelWindow::*onPressed)(),
                                    void (LevelWindow::*onReleased)()) {
    if (!button) return;
    button->pressed().Subscribe([this, onPressed] { (this->*onPressed)(); });
    button->released().Subscribe([this, onReleased] { (this->*onReleased)(); });
}

void LevelWindow::OnPauseButtonClicked() {
    if (!_uiModule) return;
    Core::Levels::LevelController* controller = _levelController;
    // The callback captures a copy of the controller pointer rather than this, so it does not
    // depend on the level window still existing when it runs.
    _uiModule->Open<Pause::PauseWindow>(0, [controller](Pause::PauseWindow* window) {
        if (window) window->Initialize(controller);
    });
}

void LevelWindow::OnNextDynamicBlockButtonClicked() { _selectDynamicBlock.Raise(); }

}  // namespace Tavelic::Haulstead::UI::Windows::Level
