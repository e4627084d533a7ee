#pragma once
// Base of UI controls that react to the pointer: an interactable switch
// (together with the canvas groups above) and a colour tint on a target
// graphic for each state: normal, highlighted (the pointer is over it),
// pressed (pressed and over it) and disabled (not interactable). The tint
// is the state's colour times colorMultiplier, set on the graphic's
// tintColor, so it multiplies the graphic's own colour instead of
// replacing it. A selectable whose target is not set takes the graphic on
// its own object.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/events/EventData.hpp"
#include "engine/ui/graphics/Graphic.hpp"

namespace engine {

template <typename T>
class FieldTable;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    /// Seconds; kept for authored data, the tint changes at once.
    float fadeDuration = 0.1f;

    static void DescribeFields(FieldTable<ColorBlock>& fields);
    bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    static void DescribeFields(FieldTable<Selectable>& fields);

    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Interactable, and allowed by every canvas group above.
    bool IsInteractable() const;
    Transition transition() const { return _transition; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    /// Follows changes of interactability from canvas groups.
    void OnLateUpdate() override;
    /// Shows a state (the default tints the target graphic).
    virtual void DoStateTransition(SelectionState state);

private:
    void Refresh();

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Handle<Graphic> _targetGraphic;

    bool _pointerInside = false;
    bool _pointerDown = false;
    SelectionState _shown = SelectionState::Normal;
    bool _hasShown = false;
};

}  // namespace engine
