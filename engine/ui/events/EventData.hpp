#pragma once
// What the event system tells UI elements: the pointer's data and the
// handler interfaces a component implements to hear pointer events.
//
// A component hears an event when it implements the event's interface and
// is enabled on an active object. The event goes to the first object under
// the pointer, or the nearest of its ancestors, that has such a component,
// and to every such component on that object; it goes no further up.

#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class Graphic;
class Canvas;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

/// One hit of a pointer ray: the graphic, its object and its canvas.
struct RaycastResult {
    Handle<SceneObject> object;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    Vector2 screenPosition;
    /// 0 for the topmost hit, counting down through what lies below.
    int depth = 0;

    bool isValid() const { return static_cast<bool>(object); }
};

/// One pointer (the mouse, or one touch) as the handlers see it. Positions
/// are screen pixels, origin at the bottom left.
struct PointerEventData {
    /// -1 for the mouse; a touch's finger id otherwise.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    /// Movement since the previous event of this pointer. In OnBeginDrag it
    /// is the whole movement since the press, so the drag's first direction
    /// is known however slowly the pointer crossed the threshold.
    Vector2 delta;
    /// Where the press happened.
    Vector2 pressPosition;
    /// Wheel notches of this frame (y positive away from the user).
    Vector2 scrollDelta;
    bool dragging = false;
    /// A press on this element may still end in a click (no drag began).
    bool eligibleForClick = false;
    /// False: a drag begins on the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object under the pointer (the raycast hit), when it is hovering.
    Handle<SceneObject> pointerEnter;
    /// The object that heard the press (or the click handler under it).
    Handle<SceneObject> pointerPress;
    /// The object the press landed on, handler or not.
    Handle<SceneObject> rawPointerPress;
    /// The object that hears the drag.
    Handle<SceneObject> pointerDrag;
    /// The objects under the pointer that heard its entry, innermost first.
    std::vector<Handle<SceneObject>> hovered;

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
/// Goes to the object that heard the press, wherever the pointer is by then.
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// Press and release on the same element, with no drag between.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// At the press, on the object that would hear a drag (before any begins).
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
