/*
 * Moves a content rectangle within a view through drag handlers, wheel input, a per-frame Step and
 * normalized positions set by code. UpdateBounds caches the view and content boxes in the view's
 * local space, and CalculateOffset reads them to tell how far a move would leave a gap at an edge.
 * Drags, wheel and Step write through SetContentAnchoredPosition, which measures again after a
 * move, because the cached boxes hold only for the position they were taken at. Step also turns
 * drag movement into the velocity that carries the content on afterwards.
 */
#include "engine/ui/events/ScrollRect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "engine/ui/layout/RectTransformUtility.hpp"

namespace engine {

// Lists settings only; velocity, drag state and the measured boxes are run-time state and stay
// out.
void ScrollRect::DescribeFields(FieldTable<ScrollRect>& fields) {
    fields.Add("_content", &ScrollRect::_content)
        .Add("_viewport", &ScrollRect::_viewport)
        .Add("_horizontal", &ScrollRect::_horizontal)
        .Add("_vertical", &ScrollRect::_vertical)
        .Add("_movementType", &ScrollRect::_movementType)
        .Add("_elasticity", &ScrollRect::_elasticity)
        .Add("_inertia", &ScrollRect::_inertia)
        .Add("_decelerationRate", &ScrollRect::_decelerationRate)
        .Add("_scrollSensitivity", &ScrollRect::_scrollSensitivity);
}

ScrollRect::~ScrollRect() = default;

namespace {

void FlushLayout() {
    if (UISystem* ui = UISystem::instance()) ui->FlushLayout();
}

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

/// A critically damped spring toward target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step would pass the target: it lands exactly there instead, and the velocity
    // comes out as zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

}  // namespace

// Falls back from the viewport to this object's own rectangle, and replaces the object's transform
// if it isn't a RectTransform, so despite being const it can alter the object.
RectTransform& ScrollRect::viewRect() const {
    if (RectTransform* v = _viewport.Get()) return *v;
    if (auto* r = dynamic_cast<RectTransform*>(&transform())) return *r;
    return *sceneObject().ReplaceTransform<RectTransform>();
}

// Called for its side effect: without a viewport, the object gets its RectTransform here rather
// than in the middle of a measurement.
void ScrollRect::OnCreated() { (void)viewRect(); }

// Clearing the drag flag means OnDrag ignores further steps after re-enabling until a new begin
// arrives.
void ScrollRect::OnDisabled() {
    _dragging = false;
    _scrolling = false;
    _velocity = {};
}

// Transforms all four corners and takes their extremes, so rotated or scaled content still yields
// an upright box in view space. Without content the box is zero-sized at the origin.
ScrollRect::Box ScrollRect::ContentBoundsInView() const {
    RectTransform* content = _content.Get();
    if (!content) return {};
    RectTransform& view = viewRect();
    Rect r = content->RawRect();
    const Matrix4x4 toView = view.worldToLocalMatrix() * content->localToWorldMatrix();
    Vector3 corners[4] = {
        {r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    constexpr float INF = std::numeric_limits<float>::infinity();
    Box b{{INF, INF}, {-INF, -INF}};
    for (const Vector3& c : corners) {
        Vector3 p = toView.MultiplyPoint(c);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

void ScrollRect::UpdateBounds() const {
    Rect v = viewRect().RawRect();
    _viewBounds = {v.min(), v.max()};
    _contentBounds = ContentBoundsInView();
    if (!_content) return;
    // Content smaller than the view counts as the view's size, grown about
    // the content's pivot.
    Vector2 size = _contentBounds.size();
    Vector2 centre = _contentBounds.center();
    Vector2 pivot = _content->pivot();
    Vector2 excess = _viewBounds.size() - size;
    // With pivot.x 0 the left edge stays put: content 0..40 in a view 0..100 has excess 60, its
    // centre moves from 20 to 50, and the box becomes 0..100.
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.size().y;
    }
    _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.min, max = _contentBounds.max;
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = _viewBounds.max.x - max.x;
        float minOffset = _viewBounds.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = _viewBounds.max.y - max.y;
        float minOffset = _viewBounds.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Maps an overshoot to a smaller one of the same sign that nears viewSize but doesn't reach it: 20
// in a view of 100 gives about 9.9, and 100 gives about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0)) return 0;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    // A switched-off axis keeps its present coordinate, whatever the caller worked out for it.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    // One NaN or infinity stored here would spoil every later position, so the whole move is
    // dropped.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// Pressing on coasting content stops it, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !_content) return;
    FlushLayout();
    UpdateBounds();
    // Preset because the result of the conversion below is not checked.
    _pointerStartLocalCursor = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, _pointerStartLocalCursor);
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    // Only a drag whose begin this scroll rect heard moves it.
    if (!_dragging || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !_content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local)) return;
    UpdateBounds();
    // Measured from the drag's start rather than the last step, so rounding and edge resistance
    // don't build up over the drag.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // The boxes describe the current position, so the wanted one is passed as a difference from
    // it.
    Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    // The offset has already put the content back at the edge; this lets part of the overshoot
    // return. A wanted x of 70 with offset -20 becomes 50, then about 59.9 in a view 100 wide.
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

// Leaves the velocity alone, since Step coasts on it once the flag is down.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !_content) return;
    FlushLayout();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up (away from the user) shows what lies above: the content moves down.
    delta.y *= -1;
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list: a delta of (3, -1) becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Makes the next Step spring back more gently; that Step clears the flag again.
    if (eventData.IsScrolling()) _scrolling = true;
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    // Only Clamped is trimmed here. Elastic content may pass the edge and is pulled back by Step.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnLateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
    RectTransform* content = _content.Get();
    if (!content) return;
    FlushLayout();
    UpdateBounds();
    Vector2 offset = CalculateOffset({});
    if (dt > 0) {
        // During a drag the pointer alone places the content; otherwise there is work only if an
        // edge gap or some speed is left.
        if (!_dragging && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
            Vector2 position = content->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                    float speed = Axis(_velocity, axis);
                    // Wheel input triples the settling time, from 0.1 to 0.3 seconds with the
                    // default elasticity.
                    float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                    float now = Axis(position, axis);
                    SetAxis(position, axis, SmoothDamp(now, now + Axis(offset, axis), speed, smoothTime, dt));
                    if (std::fabs(speed) < 1) speed = 0;
                    SetAxis(_velocity, axis, speed);
                } else if (_inertia) {
                    // Raising the rate to the power dt makes the slowdown independent of frame
                    // rate: at 0.135, a speed of 1000 falls to about 367 after half a second, in
                    // one step or many.
                    float speed = Axis(_velocity, axis) * std::pow(Clamp01(_decelerationRate), dt);
                    // The decay never reaches zero by itself, so speeds below one unit per second
                    // are cut to end the motion.
                    if (std::fabs(speed) < 1) speed = 0;
                    SetAxis(_velocity, axis, speed);
                    SetAxis(position, axis, Axis(position, axis) + speed * dt);
                } else {
                    SetAxis(_velocity, axis, 0);
                }
            }
            if (_movementType == MovementType::Clamped)
                position += CalculateOffset(position - content->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia && _hasPrev) {
            Vector2 newVelocity = (content->anchoredPosition() - _prevPosition) / dt;
            // Blends towards the latest drag speed to smooth out jitter: a 0.02 second frame takes
            // 20 percent of the new value, and frames of 0.1 seconds or more take it whole.
            _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
        }
    }
    Vector2 position = content->anchoredPosition();
    // The first Step only records a baseline and raises nothing. This check also runs when dt is
    // zero, so moves made by code are still reported.
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !(position == _prevPosition)) {
        if (_hasPrev) _onValueChanged.Raise(normalizedPosition());
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = position;
        _hasPrev = true;
    }
    _scrolling = false;
}

// Gives the hidden part left of the view as a share of all that is hidden: view 0..100 and content
// -50..150 give 50 / 100 = 0.5. Content that fits has nothing to divide by and gives 0 or 1.
// Overstretched content can give values outside that range.
float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float content = _contentBounds.size().x, view = _viewBounds.size().x;
    if (content <= view || Approximately(content, view)) return _viewBounds.min.x > _contentBounds.min.x ? 1.0f : 0.0f;
    return (_viewBounds.min.x - _contentBounds.min.x) / (content - view);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float content = _contentBounds.size().y, view = _viewBounds.size().y;
    if (content <= view || Approximately(content, view)) return _viewBounds.min.y > _contentBounds.min.y ? 1.0f : 0.0f;
    return (_viewBounds.min.y - _contentBounds.min.y) / (content - view);
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Inverts the getters by shifting the local position. It heeds neither the axis switches nor the
// movement type, and doesn't clamp value.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content || !std::isfinite(value)) return;
    FlushLayout();
    UpdateBounds();
    float hidden = Axis(_contentBounds.size(), axis) - Axis(_viewBounds.size(), axis);
    // With view 0..100, content -50..150 and value 0.25, hidden is 100 and the content's left edge
    // belongs at -25, a shift of +25.
    float contentMin = Axis(_viewBounds.min, axis) - value * hidden;
    Vector3 local = content->localPosition();
    float now = axis == 0 ? local.x : local.y;
    float wanted = now - Axis(_contentBounds.min, axis) + contentMin;
    // Differences this small count as already there, and leave the velocity running.
    if (std::fabs(now - wanted) > 0.01f) {
        (axis == 0 ? local.x : local.y) = wanted;
        content->SetLocalPosition(local);
        SetAxis(_velocity, axis, 0);
        UpdateBounds();
    }
}

}  // namespace engine
