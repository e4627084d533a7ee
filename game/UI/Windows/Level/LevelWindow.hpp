/*
 * Reduces four hold buttons to two signed directions: accelerate and decelerate share moveChanged,
 * and the two apply buttons share applyChanged. A press raises +1 or -1 and a release raises 0, so
 * a listener has to keep the last value it received until the next event. DescribeFields exposes
 * the handles by name, and Initialize connects the buttons behind them to the private handlers.
 * Until that call, pressing a button raises none of these events.
 */
#pragma once
// The screen over a running level: the level label, the drive and actuator
// hold buttons, the pause button and an off-screen indicator per cargo and
// for the unload zone. It does not act on the vehicle: it raises events that
// the level controller forwards.

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "game/Core/Levels/OffscreenIndicators/OffscreenIndicator.hpp"
#include "game/UI/Windows/Level/ActionButton.hpp"

namespace Tavelic::Localization {
class ILocalizationModule;
}

namespace Tavelic::Haulstead::Core::Levels {
class LevelController;
}

namespace Tavelic::Haulstead::UI::Windows::Level {

class LevelWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<LevelWindow>& fields);

    // The controller is kept as a plain pointer and not owned, so it has to outlive its use by
    // this window and by a pause window opened from here.
    void Initialize(Core::Levels::LevelController* levelController);

    // Raised by a click on the next-block button. It carries no block, since the window keeps no
    // selection of its own.
    engine::Event<>& selectDynamicBlock() { return _selectDynamicBlock; }
    /// Drive direction: +1, -1 or 0.
    engine::Event<float>& moveChanged() { return _moveChanged; }
    /// Actuator direction: +1, -1 or 0.
    engine::Event<float>& applyChanged() { return _applyChanged; }

    Core::Levels::LevelController* levelController() const { return _levelController; }
    // These getters resolve their handle on each call and can return null, so callers need to
    // check the result, as Initialize does.
    engine::Text* levelNumberText() const { return _levelNumberText.Get(); }
    engine::Button* pauseButton() const { return _pauseButton.Get(); }
    engine::Button* nextDynamicBlockButton() const { return _nextDynamicBlockButton.Get(); }
    engine::Button* cheatsButton() const { return _cheatsButton.Get(); }
    ActionButton* accelerateButton() const { return _accelerateButton.Get(); }
    ActionButton* decelerateButton() const { return _decelerateButton.Get(); }
    ActionButton* applyForwardButton() const { return _applyForwardButton.Get(); }
    ActionButton* applyBackwardButton() const { return _applyBackwardButton.Get(); }
    engine::Transform* offscreenIndicatorsContainer() const { return _offscreenIndicatorsContainer.Get(); }

private:
    void OnPauseButtonClicked();
    void OnNextDynamicBlockButtonClicked();
    void ConnectHoldButton(ActionButton* button, void (LevelWindow::*onPressed)(), void (LevelWindow::*onReleased)());
    // The handlers send one value per press and one per release, with nothing in between: holding
    // accelerate gives 1 once, then 0 when it ends.
    void OnAccelerateButtonPressed() { _moveChanged.Raise(1.0f); }
    void OnAccelerateButtonReleased() { _moveChanged.Raise(0.0f); }
    void OnDecelerateButtonPressed() { _moveChanged.Raise(-1.0f); }
    void OnDecelerateButtonReleased() { _moveChanged.Raise(0.0f); }
    void OnApplyForwardButtonPressed() { _applyChanged.Raise(1.0f); }
    void OnApplyForwardButtonReleased() { _applyChanged.Raise(0.0f); }
    void OnApplyBackwardButtonPressed() { _applyChanged.Raise(-1.0f); }
    void OnApplyBackwardButtonReleased() { _applyChanged.Raise(0.0f); }

    engine::Event<> _selectDynamicBlock;
    engine::Event<float> _moveChanged;
    engine::Event<float> _applyChanged;

    engine::Handle<engine::Button> _pauseButton;
    engine::Handle<engine::Button> _nextDynamicBlockButton;
    engine::Handle<ActionButton> _accelerateButton;
    engine::Handle<ActionButton> _decelerateButton;
    engine::Handle<ActionButton> _applyForwardButton;
    engine::Handle<ActionButton> _applyBackwardButton;
    engine::Handle<engine::Text> _levelNumberText;
    // Both templates serve only as sources for cloning: Initialize puts the copies under the
    // container and activates those, not the templates.
    engine::Handle<Core::Levels::OffscreenIndicators::OffscreenIndicator> _cargoOffscreenIndicatorTemplate;
    engine::Handle<Core::Levels::OffscreenIndicators::OffscreenIndicator> _unloadZoneOffscreenIndicatorTemplate;
    engine::Handle<engine::Transform> _offscreenIndicatorsContainer;
    engine::Handle<engine::Button> _cheatsButton;

    // Both pointers are null until Initialize and are not owned; levelController() also returns
    // null after an Initialize call with null.
    Core::Levels::LevelController* _levelController = nullptr;
    Localization::ILocalizationModule* _localizationModule = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Level
