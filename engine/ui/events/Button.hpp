#pragma once
// A clickable control: onClick is raised for a click (press and release on
// the button, no drag between) while the button is interactable and
// active. Every subscriber hears it, in subscription order.

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/ui/events/Selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& onClick() { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;
    /// Raises onClick as a click would (when active and interactable).
    void Press();

private:
    Event<> _onClick;
};

}  // namespace engine
