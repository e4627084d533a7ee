/*
 * Turns pointer events and interactability into a tint on a target graphic. The pointer handlers
 * and setters store a flag or field and call Refresh, which works out the state afresh and passes
 * it to DoStateTransition when it differs from the one last shown. Setters that change how a state
 * looks clear _hasShown first, so that the same state is applied again.
 */
#include "engine/ui/events/Selectable.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Graphic.hpp"

namespace engine {

void ColorBlock::DescribeFields(FieldTable<ColorBlock>& fields) {
    fields.Add("normalColor", &ColorBlock::normalColor)
        .Add("highlightedColor", &ColorBlock::highlightedColor)
        .Add("pressedColor", &ColorBlock::pressedColor)
        .Add("disabledColor", &ColorBlock::disabledColor)
        .Add("colorMultiplier", &ColorBlock::colorMultiplier)
        .Add("fadeDuration", &ColorBlock::fadeDuration);
}

void Selectable::DescribeFields(FieldTable<Selectable>& fields) {
    fields.Add("_interactable", &Selectable::_interactable)
        .Add("_transition", &Selectable::_transition)
        .Add("_colors", &Selectable::_colors)
        .Add("_targetGraphic", &Selectable::_targetGraphic);
}

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    Refresh();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(sceneObject()); }

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    _hasShown = false;
    Refresh();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    _hasShown = false;
    Refresh();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    _hasShown = false;
    Refresh();
}

// The order of the tests ranks the states: Disabled beats Pressed, which beats Highlighted. A
// press dragged off the control shows Normal, and Pressed again when the pointer comes back,
// because _pointerDown stays set until the left button is released or the control is disabled.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown && _pointerInside) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Refresh() {
    if (!isActiveAndEnabled()) return;
    SelectionState state = currentSelectionState();
    // _shown starts as Normal, so without _hasShown a first Normal state would count as already
    // shown and its colour would not be applied.
    if (_hasShown && state == _shown) return;
    _shown = state;
    _hasShown = true;
    DoStateTransition(state);
}

void Selectable::DoStateTransition(SelectionState state) {
    if (_transition != Transition::ColorTint) return;
    Graphic* g = _targetGraphic.Get();
    if (!g) return;
    Color c = _colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted:
            c = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = _colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = _colors.disabledColor;
            break;
        case SelectionState::Normal:
        default:
            break;
    }
    float k = _colors.colorMultiplier;
    // The multiplier scales alpha too: at 0.5 the default disabledColor gives about 0.392 per
    // channel and alpha 0.251.
    g->CrossFadeColor({c.r * k, c.g * k, c.b * k, c.a * k}, _colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _pointerDown = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _pointerDown = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    _pointerInside = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    _pointerInside = false;
    Refresh();
}

void Selectable::OnCreated() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnabled() {
    // Refresh does nothing while disabled, so the state is applied anew here to catch up with
    // changes made meanwhile.
    _hasShown = false;
    Refresh();
}

void Selectable::OnDisabled() {
    // Clearing both flags keeps a press or hover from before the disabling from showing when the
    // control is enabled again.
    _pointerDown = false;
    _pointerInside = false;
    _hasShown = false;
    if (_transition == Transition::ColorTint)
        if (Graphic* g = _targetGraphic.Get()) g->SetTintColor(Color::white());
}

// Polled because CanvasGroup's setters only store their value and notify nobody; Refresh returns
// early when the state is unchanged.
void Selectable::OnLateUpdate() { Refresh(); }

}  // namespace engine
