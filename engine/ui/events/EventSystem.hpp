#pragma once
// Turns the frame's pointer input into UI events (EventData.hpp), once per
// frame at its start, right after input is polled.
//
// Pointers: the touches, each by finger id, while any touch is reported;
// otherwise the mouse (its primary button). Touch drives the mouse pointer
// too, so the mouse is not read while touches are down.
//
// Per pointer:
// - press: pointer-down to the element under it (the first one, or the
//   nearest ancestor, with a pointer-down handler; failing that the click
//   handler becomes the pressed element).
// - release: pointer-up to the pressed element, wherever the pointer is
//   then; a click when it is released over the element that heard the
//   press and no drag began; end-drag when a drag was running.
// - drag: once the pointer has moved past the drag threshold (in reference
//   pixels: the threshold times the hit canvas's scale factor) since the
//   press, begin-drag and then drag steps go to the drag handler found at
//   the press. A pressed element that is not the drag handler hears its
//   pointer-up then and loses the click.
// - enter and exit follow the element under the mouse once a real mouse
//   has been seen; for touches, from press to release.
// - the wheel goes to the scroll handler under the mouse.
// A pressed or dragged element that is deactivated or destroyed hears its
// pointer-up and end-drag at once (and no click); so does everything held
// when the window loses focus (input then reports the release; ReleaseAll
// does it directly).
//
// Hit testing: graphics with raycastTarget, on canvases from the topmost
// (highest sorting order, then last in the hierarchy) down, the last-drawn
// graphic of a canvas first; masks clip hits as they clip drawing, and a
// canvas group with blocksRaycasts off hides its graphics.

#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/events/EventData.hpp"

namespace engine {

class UISystem;
class SceneObject;

class EventSystem {
public:
    static constexpr int MOUSE_POINTER_ID = -1;
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    explicit EventSystem(UISystem& ui);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current runtime's event system (its UI system is installed on
    /// first use); nullptr without a runtime.
    static EventSystem* current();

    /// Whether the mouse pointer is over a UI element that takes hits.
    bool IsPointerOverUI() const;
    /// The same for the touch with this finger id; false when no such touch
    /// is reported this frame.
    bool IsPointerOverUI(int touchId) const;

    /// The topmost hit at a screen point (invalid when nothing is there).
    RaycastResult Raycast(Vector2 screenPosition) const;
    /// Every hit at a screen point, topmost first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;

    /// Movement (reference pixels) before a press becomes a drag.
    float pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels > 0 ? pixels : 0; }

    /// One frame of pointer input (the UI system calls it).
    void Process();
    /// Releases every pointer without clicks, as when the window loses focus.
    void ReleaseAll();
    /// The object is being deactivated or destroyed: pointers pressed or
    /// dragging on it are released now.
    void OnObjectDeactivating(SceneObject& object);

    /// The live data of a pointer, or nullptr (diagnostics and tests).
    const PointerEventData* pointerData(int pointerId) const;

private:
    struct PointerRecord {
        PointerEventData data;
        bool pressing = false;
        bool hadPress = false;
        bool hadDrag = false;
        float thresholdScale = 1.0f;
    };

    PointerRecord& GetOrCreate(int pointerId, Vector2 position);
    void Remove(int pointerId);
    void ProcessMouse();
    void ProcessPointer(PointerRecord& record, Vector2 position, bool pressed, bool released, bool cancelled,
                        bool touch);
    void Press(PointerRecord& record, SceneObject* target);
    void Drag(PointerRecord& record);
    void Release(PointerRecord& record, SceneObject* current, bool allowClick);
    /// Pointer-up and end-drag without a click, also to inactive objects.
    void ForceRelease(PointerRecord& record);
    void UpdateHover(PointerRecord& record, SceneObject* target);
    /// Presses whose element went away or was deactivated since last frame.
    void ValidatePresses();
    float ThresholdScaleOf(const RaycastResult& hit) const;

    UISystem& _ui;
    float _dragThreshold = DEFAULT_DRAG_THRESHOLD;
    std::vector<std::unique_ptr<PointerRecord>> _pointers;
};

}  // namespace engine
