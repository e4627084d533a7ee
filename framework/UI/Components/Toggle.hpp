#pragma once
// An on/off switch: a knob at one of two positions over a background of one
// of two colours, flipped by a button. It starts off and shows so from its
// creation on.
//
// SetEnabled and isEnabled are the switch's state; the component's own
// enabled flag is Behaviour::SetEnabled and enabled().

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {

class Toggle : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<Toggle>& fields);

    /// The new state after each change.
    engine::Event<bool>& changed() { return _changed; }
    bool isEnabled() const { return _isEnabled; }
    bool isInteractable() const { return _isInteractable; }

    /// A different value switches, raises changed and redraws; the same
    /// value does nothing. Works whether or not the switch is interactable.
    void SetEnabled(bool value);
    /// Also sets the button's interactable switch: clicks then do nothing.
    void SetInteractable(bool value);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnButtonClicked();
    void UpdateView();

    engine::Event<bool> _changed;
    bool _isEnabled = false;
    bool _isInteractable = true;
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::RectTransform> _knob;
    engine::Vector2 _enabledKnobPosition;
    engine::Vector2 _disabledKnobPosition;
    engine::Handle<engine::Image> _background;
    engine::Color _enabledBackgroundColor = engine::Color::white();
    engine::Color _disabledBackgroundColor = engine::Color::white();
    engine::EventToken _clickToken = 0;
};

}  // namespace Tavelic::UI::Components
