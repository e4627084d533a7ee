/*
 * Turns pointer presses into pressed and released events, with a click sound and an optional
 * vertical squash. A count of held pointers links the handlers: each press adds one, and each
 * release or a disable takes it back, so every counted press gets its released event.
 */
#include "game/UI/Windows/Level/ActionButton.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/UITweens.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/Constants.hpp"

namespace Tavelic::Haulstead::UI::Windows::Level {

namespace {
constexpr float SQUASH_DURATION = 0.1f;
}

void ActionButton::DescribeFields(engine::FieldTable<ActionButton>& fields) {
    fields.Add("_uiRect", &ActionButton::_uiRect)
        .Add("_animate", &ActionButton::_animate)
        .Add("_pressedYScale", &ActionButton::_pressedYScale);
}

void ActionButton::OnCreated() { _audioModule = GameContext::Get<Audio::IAudioModule>(); }

void ActionButton::OnPointerDown(engine::PointerEventData&) {
    if (_audioModule) _audioModule->PlaySound(std::string(Constants::Sounds::CLICK));
    if (_animate)
        if (engine::RectTransform* rect = _uiRect.Get()) {
            // Ends a tween still running from the last release, which would otherwise pull the
            // scale the other way.
            engine::Tweens::Kill(*rect);
            engine::UITweens::ScaleYTo(*rect, _pressedYScale, SQUASH_DURATION);
        }
    // Counted before the event is raised, so a listener that disables this button finds the press
    // and releases it. Two fingers raise pressed twice and need two releases.
    ++_heldPointers;
    _pressed.Raise();
}

void ActionButton::OnPointerUp(engine::PointerEventData&) {
    // Only a pointer that pressed this button releases it.
    if (_heldPointers == 0) return;
    --_heldPointers;
    Release();
}

void ActionButton::OnDisabled() {
    // The event system releases pointers of a deactivated or destroyed object
    // itself; a disabled component no longer hears them, so release here.
    while (_heldPointers > 0) {
        // Lowered before Release, so a listener that re-enters here cannot release the same press
        // twice.
        --_heldPointers;
        Release();
    }
}

void ActionButton::OnDestroyed() {
    // Stops a squash in progress from running on after the button is gone.
    if (engine::RectTransform* rect = _uiRect.Get()) engine::Tweens::Kill(*rect);
}

void ActionButton::Release() {
    if (_animate)
        if (engine::RectTransform* rect = _uiRect.Get()) {
            engine::Tweens::Kill(*rect);
            engine::UITweens::ScaleYTo(*rect, 1.0f, SQUASH_DURATION);
        }
    _released.Raise();
}

}  // namespace Tavelic::Haulstead::UI::Windows::Level
