/*
 * Turns left-button clicks and direct Press calls into onClick, behind one check of activity and
 * interactability.
 */
#include "engine/ui/events/Button.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Raise();
}

}  // namespace engine
