/*
 * Keeps an on/off state in step with a knob and a background. Button clicks and SetEnabled both
 * store the state, raise the change event and then redraw through UpdateView. The button
 * subscription lasts from OnCreated to OnDestroyed.
 */
#include "framework/UI/Components/Toggle.hpp"

#include "engine/assets/FieldTable.hpp"

namespace Tavelic::UI::Components {

void Toggle::DescribeFields(engine::FieldTable<Toggle>& fields) {
    fields.Add("_button", &Toggle::_button)
        .Add("_knob", &Toggle::_knob)
        .Add("_enabledKnobPosition", &Toggle::_enabledKnobPosition)
        .Add("_disabledKnobPosition", &Toggle::_disabledKnobPosition)
        .Add("_background", &Toggle::_background)
        .Add("_enabledBackgroundColor", &Toggle::_enabledBackgroundColor)
        .Add("_disabledBackgroundColor", &Toggle::_disabledBackgroundColor);
}

void Toggle::OnCreated() {
    if (engine::Button* button = _button.Get())
        _clickToken = button->onClick().Subscribe([this] { OnButtonClicked(); });
    UpdateView();
}

void Toggle::OnDestroyed() {
    // The click handler captures this, so it must not stay subscribed after the switch is gone.
    if (engine::Button* button = _button.Get()) button->onClick().Unsubscribe(_clickToken);
}

void Toggle::SetEnabled(bool value) {
    if (value == _isEnabled) return;
    // Stored before the event, so listeners that read isEnabled see the new value. If one switches
    // it back, the redraw below still shows the final state.
    _isEnabled = value;
    _changed.Raise(value);
    UpdateView();
}

void Toggle::SetInteractable(bool value) {
    _isInteractable = value;
    if (engine::Button* button = _button.Get()) button->SetInteractable(value);
}

void Toggle::OnButtonClicked() {
    // Does not look at _isInteractable; blocking clicks is left to the button.
    _isEnabled = !_isEnabled;
    _changed.Raise(_isEnabled);
    UpdateView();
}

void Toggle::UpdateView() {
    if (engine::RectTransform* knob = _knob.Get())
        knob->SetAnchoredPosition(_isEnabled ? _enabledKnobPosition : _disabledKnobPosition);
    if (engine::Image* background = _background.Get())
        background->SetColor(_isEnabled ? _enabledBackgroundColor : _disabledBackgroundColor);
}

}  // namespace Tavelic::UI::Components
