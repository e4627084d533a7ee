#pragma once
// A scroll view: a content rectangle moved about inside a viewport
// rectangle (the scroll rect's own when none is set) by dragging, the
// mouse wheel or code. Units are the content's anchored-position units.
//
// Dragging: OnBeginDrag, OnDrag and OnEndDrag may come from the event
// system or be passed on by hand from another element's handlers (a list
// item that lets sideways drags scroll its list). The content follows the
// pointer from where it was at the begin; a drag step or end without a
// begin before it is ignored.
//
// Movement type: Unrestricted lets the content go anywhere; Clamped keeps
// it covering the viewport; Elastic lets it go past the edges with growing
// resistance and springs it back (elasticity: seconds to settle). With
// inertia the content coasts after a drag, slowing by decelerationRate
// (the share of speed left after a second). Motion runs on real time, so
// scroll views work while the game is paused.
//
// Normalized positions run from 0 (left or bottom edge of the content at
// the viewport's edge) to 1 (right or top edge).

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/events/EventData.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

template <typename T>
class FieldTable;
class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    static void DescribeFields(FieldTable<ScrollRect>& fields);
    ~ScrollRect() override;

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    /// The viewport, or the scroll rect's own rectangle.
    RectTransform& viewRect() const;
    RectTransform* viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    /// Content units per wheel notch.
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    /// Between a begin-drag and its end.
    bool isDragging() const { return _dragging; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    /// The normalized position, when it changes (checked after the late update).
    Event<Vector2>& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    /// Spring-back, coasting and change notices for a frame of dt real
    /// seconds (the late update runs it with the frame's unscaled delta).
    void Step(float dt);

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Box&) const = default;
    };
    void UpdateBounds() const;
    Box ContentBoundsInView() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 30.0f;

    Event<Vector2> _onValueChanged;
    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    mutable Box _viewBounds;
    mutable Box _contentBounds;
    Box _prevViewBounds;
    Box _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

/// The name the game's own code uses for a scroll rect.
using ScrollView = ScrollRect;

}  // namespace engine
