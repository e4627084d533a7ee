/*
 * Turns the frame's mouse or touch input into calls on UI components. Process chooses touches or
 * the mouse, keeps one record per pointer and sends it through ProcessPointer, which hit-tests,
 * updates the hover and then runs Press, Drag or Release. Those climb from the hit object to the
 * nearest one that hears the event and call it through Execute. Handlers may destroy or deactivate
 * objects, so targets are kept in handles between calls, and ForceRelease ends a press that cannot
 * finish normally.
 */
#include "engine/ui/events/EventSystem.hpp"

#include <algorithm>
#include <functional>
#include <span>

#include "engine/core/Event.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Graphic.hpp"

namespace engine {

namespace {

SceneObject* ParentObject(const SceneObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->sceneObject() : nullptr;
}

/// Whether a component may hear events: created and enabled, and (unless
/// the release of something being deactivated is delivered) active.
bool Hears(const Component& c, bool requireActive) {
    if (!c.isCreated() || !c.isEnabledSelf()) return false;
    return !requireActive || c.isActiveAndEnabled();
}

template <typename H>
bool HasHandler(const SceneObject& o) {
    // An object waiting to be destroyed no longer takes events, so the search goes on to its
    // parent.
    if (!o.activeInHierarchy() || o.isDestroyRequested()) return false;
    for (const auto& c : o.components())
        if (dynamic_cast<H*>(c.get()) && Hears(*c, true)) return true;
    return false;
}

/// The first object at or above `from` with a component that hears H.
template <typename H>
SceneObject* GetEventHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = ParentObject(*o))
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

/// Calls every component of the target that hears H; a handler that throws
/// is logged and the others still run.
template <typename H, typename F>
bool Execute(SceneObject* target, const char* what, F&& call, bool requireActive = true) {
    if (!target) return false;
    if (requireActive && !target->activeInHierarchy()) return false;
    // Handlers are gathered before the first call, because one of them may add or remove
    // components and disturb the list being walked. Each is checked again just before its turn, so
    // one that an earlier handler destroyed or disabled is skipped.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !Hears(*c, requireActive)) continue;
        any = true;
        try {
            call(*dynamic_cast<H*>(c));
        } catch (...) {
            detail::LogHandlerException(what);
        }
    }
    return any;
}

// Returns the object that was found, or null when nothing from `from` upwards hears H. Press uses
// that null to fall back to a click handler.
template <typename H, typename F>
SceneObject* ExecuteHierarchy(SceneObject* from, const char* what, F&& call) {
    SceneObject* target = GetEventHandler<H>(from);
    if (target) Execute<H>(target, what, std::forward<F>(call));
    return target;
}

bool Gone(const Handle<SceneObject>& h) {
    SceneObject* o = h.Get();
    return !o || !o->activeInHierarchy() || o->isDestroyRequested();
}

// No runtime counts as quitting, so Process and OnObjectDeactivating send nothing then.
bool Quitting() {
    Runtime* r = Runtime::current();
    return !r || r->isQuitting();
}

}  // namespace

EventSystem::EventSystem(UISystem& ui) : _ui(ui) {}
EventSystem::~EventSystem() = default;

// Installs the UI system when the runtime has none. The check comes first because Ensure throws
// without a runtime.
EventSystem* EventSystem::current() {
    if (!Runtime::current()) return nullptr;
    return &UISystem::Ensure().eventSystem();
}

// ---------------------------------------------------------------- hit tests

namespace {
/// Visits hits from the top until visit returns false.
void ForEachHit(UISystem& ui, Vector2 p, const std::function<bool(const RaycastResult&)>& visit) {
    int depth = 0;
    ui.Raycast(p, [&](Graphic& g, Canvas& canvas) {
        RaycastResult r;
        r.object = &g.sceneObject();
        r.graphic = &g;
        r.canvas = &canvas;
        r.screenPosition = p;
        // The topmost hit gets 0 and the number grows downwards, so the third graphic from the top
        // gets 2.
        r.depth = depth++;
        return visit(r);
    });
}
}  // namespace

RaycastResult EventSystem::Raycast(Vector2 screenPosition) const {
    RaycastResult top;
    ForEachHit(_ui, screenPosition, [&](const RaycastResult& r) {
        top = r;
        // Stops at the first hit, which is the topmost. With no hit at all, `top` keeps its empty
        // object handle and isValid is false.
        return false;
    });
    return top;
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    ForEachHit(_ui, screenPosition, [&](const RaycastResult& r) {
        results.push_back(r);
        return true;
    });
}

bool EventSystem::IsPointerOverUI() const { return Raycast(Input::mousePosition().xy()).isValid(); }

// A finger id that is not among this frame's touches gives false.
bool EventSystem::IsPointerOverUI(int touchId) const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == touchId) return Raycast(t.position).isValid();
    return false;
}

// Makes the drag threshold follow the root canvas's scale: a threshold of 10 at scale factor 2
// asks for 20 screen pixels of movement. A press on no canvas, or a scale that is not positive,
// counts as 1.
float EventSystem::ThresholdScaleOf(const RaycastResult& hit) const {
    Canvas* c = hit.canvas.Get();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    float k = root ? root->scaleFactor() : 1.0f;
    return k > 0 ? k : 1.0f;
}

// ---------------------------------------------------------------- records

EventSystem::PointerRecord& EventSystem::GetOrCreate(int pointerId, Vector2 position) {
    for (auto& r : _pointers)
        if (r->data.pointerId == pointerId) return *r;
    // Starting at the present position makes the first delta zero instead of a jump from the
    // origin. The vector holds pointers, so a reference to a record stays valid when the vector
    // grows.
    auto r = std::make_unique<PointerRecord>();
    r->data.pointerId = pointerId;
    r->data.position = position;
    _pointers.push_back(std::move(r));
    return *_pointers.back();
}

void EventSystem::Remove(int pointerId) {
    std::erase_if(_pointers, [pointerId](const auto& r) { return r->data.pointerId == pointerId; });
}

// The result points into the record and ends with it; a touch's record is removed in the frame the
// touch ends.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    for (const auto& r : _pointers)
        if (r->data.pointerId == pointerId) return &r->data;
    return nullptr;
}

// ---------------------------------------------------------------- frame

void EventSystem::Process() {
    if (Quitting()) return;
    // Runs before the new input is applied, so a press whose target has gone since the last frame
    // is closed first.
    ValidatePresses();
    std::span<const Touch> touches = Input::touches();
    if (!touches.empty()) {
        // The primary touch also drives the mouse pointer: only touches count now.
        for (auto& r : _pointers)
            if (r->data.pointerId == MOUSE_POINTER_ID) {
                ForceRelease(*r);
                UpdateHover(*r, nullptr);
            }
        std::vector<int> finished;
        // Handlers run inside the loop, so it walks a copy rather than the input's own list.
        std::vector<Touch> copy(touches.begin(), touches.end());
        for (const Touch& t : copy) {
            bool pressed = t.phase == TouchPhase::Began;
            bool cancelled = t.phase == TouchPhase::Canceled;
            // A cancelled touch is released like an ended one, but the separate flag keeps it from
            // clicking.
            bool released = cancelled || t.phase == TouchPhase::Ended;
            ProcessPointer(GetOrCreate(t.fingerId, t.position), t.position, pressed, released, cancelled, true);
            if (released) finished.push_back(t.fingerId);
        }
        // Records of touches that ended, or that vanished without an end.
        for (const auto& r : _pointers) {
            int id = r->data.pointerId;
            if (id == MOUSE_POINTER_ID) continue;
            bool reported = std::any_of(copy.begin(), copy.end(), [id](const Touch& t) { return t.fingerId == id; });
            if (!reported) finished.push_back(id);
        }
        // Removal waits until the scan above is over, since Remove erases from the vector it
        // walks. A touch that ended normally is already released, so ForceRelease returns at once;
        // one that vanished gets its closing events here.
        for (int id : finished) {
            for (auto& r : _pointers)
                if (r->data.pointerId == id) {
                    ForceRelease(*r);
                    UpdateHover(*r, nullptr);
                }
            Remove(id);
        }
        return;
    }
    // With no touches reported, a touch record that is still here belongs to a finger that
    // vanished without an end. It is closed before the mouse takes over.
    std::vector<int> stale;
    for (auto& r : _pointers)
        if (r->data.pointerId != MOUSE_POINTER_ID) {
            ForceRelease(*r);
            UpdateHover(*r, nullptr);
            stale.push_back(r->data.pointerId);
        }
    for (int id : stale) Remove(id);
    ProcessMouse();
}

void EventSystem::ProcessMouse() {
    const InputState& in = Input::state();
    Vector2 position = in.mousePosition();
    PointerRecord& record = GetOrCreate(MOUSE_POINTER_ID, position);
    bool down = in.GetMouseButtonDown(0), held = in.GetMouseButton(0), up = in.GetMouseButtonUp(0);
    bool pressed = down && !record.pressing;
    // A button that is no longer held ends the press even when no up was seen, so the press cannot
    // stick. Down and up within one frame make both flags true, and ProcessPointer then runs Press
    // and Release in turn.
    bool released = (record.pressing || pressed) && (up || !held);
    ProcessPointer(record, position, pressed, released, false, false);

    Vector2 scroll = in.mouseScrollDelta();
    if (scroll.SqrMagnitude() > 0) {
        PointerEventData& d = record.data;
        d.scrollDelta = scroll;
        ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.object.Get(), "OnScroll",
                                         [&](IScrollHandler& h) { h.OnScroll(d); });
        // The record outlives the frame, so the wheel movement is cleared to keep later events
        // from reporting it again.
        d.scrollDelta = {};
    }
}

void EventSystem::ProcessPointer(PointerRecord& record, Vector2 position, bool pressed, bool released, bool cancelled,
                                 bool touch) {
    PointerEventData& d = record.data;
    RaycastResult hit = Raycast(position);
    d.delta = position - d.position;
    d.position = position;
    d.button = PointerButton::Left;
    d.pointerCurrentRaycast = hit;
    // Each step below reads the hit again from this handle, since the handlers of the step before
    // may have destroyed the object.
    Handle<SceneObject> current = hit.object;

    // A real mouse hovers; a touch (or a mouse driven only by touches)
    // enters at the press and leaves at the release.
    bool hovers = !touch && Input::mousePresent();
    if (hovers) UpdateHover(record, current.Get());
    if (pressed) {
        if (!hovers) UpdateHover(record, current.Get());
        d.pointerPressRaycast = hit;
        record.thresholdScale = ThresholdScaleOf(hit);
        Press(record, current.Get());
    }
    // Movement in the frame of the release starts no drag and sends no OnDrag.
    if (record.pressing && !released) Drag(record);
    if (released && record.pressing) Release(record, current.Get(), !cancelled);
    if (released && !hovers) UpdateHover(record, nullptr);
}

void EventSystem::Press(PointerRecord& record, SceneObject* target) {
    PointerEventData& d = record.data;
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    // Reset at each press, so an element that wants no threshold has to clear it in OnPointerDown
    // or OnInitializePotentialDrag, before Drag reads it.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.used = false;
    d.clickCount = 1;
    record.pressing = true;
    Handle<SceneObject> hit(target);

    SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(target, "OnPointerDown",
                                                               [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no OnPointerDown handler on the way up, the click handler becomes the press target, so
    // Release can match it and it also hears OnPointerUp.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit.Get());
    d.pointerPress = press;
    d.rawPointerPress = hit;
    // A handle to a destroyed object looks the same as one that was never set. The flag remembers
    // that there was a target to lose.
    record.hadPress = press != nullptr;

    // Searched separately from the press target, so the two may differ, as with a button inside a
    // scrolling parent.
    SceneObject* drag = GetEventHandler<IDragHandler>(hit.Get());
    d.pointerDrag = drag;
    record.hadDrag = drag != nullptr;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(PointerRecord& record) {
    PointerEventData& d = record.data;
    if (!d.pointerDrag) return;
    if (!d.dragging) {
        float threshold = _dragThreshold * record.thresholdScale;
        Vector2 moved = d.position - d.pressPosition;
        // Compares squares: with a threshold of 10 at scale 1, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and begins the drag.
        if (d.useDragThreshold && moved.SqrMagnitude() < threshold * threshold) return;
        // OnBeginDrag gets the whole movement since the press, and the OnDrag that follows in the
        // same frame gets only the frame's own. Two moves of 6 pixels against a threshold of 10
        // give 12, then 6.
        Vector2 frameDelta = d.delta;
        d.delta = moved;
        d.eligibleForClick = false;
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag.Get(), "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.delta = frameDelta;
        if (!record.pressing) return;  // released while it began
        // The pressed element is not the one being dragged: it lets go now.
        SceneObject* press = d.pointerPress.Get();
        if (press && press != d.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
            // Cleared together with the handle; otherwise ValidatePresses would take the emptied
            // handle for a lost target and end the drag.
            record.hadPress = false;
        }
    }
    // Tested again because the handlers above may have ended the drag or destroyed its target. A
    // pointer at rest sends no OnDrag.
    if (d.dragging && d.pointerDrag && d.IsPointerMoving())
        Execute<IDragHandler>(d.pointerDrag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerRecord& record, SceneObject* current, bool allowClick) {
    PointerEventData& d = record.data;
    // Copied first, since the handlers called below can change the record.
    Handle<SceneObject> press = d.pointerPress, drag = d.pointerDrag, under(current);
    bool wasDragging = d.dragging, eligible = d.eligibleForClick;
    record.pressing = false;  // a handler deactivating things must not release twice

    if (press) Execute<IPointerUpHandler>(press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click handler found from the object now under the pointer must be the very object that
    // took the press. Releasing over another child of the same button still clicks, as both climb
    // to it. A child that hears OnPointerDown but not clicks takes the press itself, so its parent
    // gets no click.
    if (allowClick && eligible && press && press.Get() == GetEventHandler<IPointerClickHandler>(under.Get()))
        Execute<IPointerClickHandler>(press.Get(), "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (drag && wasDragging)
        Execute<IEndDragHandler>(drag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });

    // Cleared only after the handlers have run, so they can still read the press target and the
    // drag state from the event data.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    record.hadPress = record.hadDrag = false;
}

// Sends OnPointerUp and, when a drag was running, OnEndDrag, but no click. The false given to
// Execute lets components on an object that is being deactivated hear these, so they can drop
// their pressed state. A nested call returns at the first line, as `pressing` is cleared before
// any handler runs.
void EventSystem::ForceRelease(PointerRecord& record) {
    if (!record.pressing) return;
    PointerEventData& d = record.data;
    Handle<SceneObject> press = d.pointerPress, drag = d.pointerDrag;
    bool wasDragging = d.dragging;
    record.pressing = false;
    d.eligibleForClick = false;
    if (press)
        Execute<IPointerUpHandler>(
            press.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); }, false);
    if (drag && wasDragging)
        Execute<IEndDragHandler>(
            drag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); }, false);
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    record.hadPress = record.hadDrag = false;
}

void EventSystem::UpdateHover(PointerRecord& record, SceneObject* target) {
    PointerEventData& d = record.data;
    // Nothing to do while the same object is hit and still heads the list. Once
    // OnObjectDeactivating has dropped an object, this test fails, so it is entered again if it
    // comes back under a resting pointer.
    if (target && target == d.pointerEnter.Get() && !d.hovered.empty() && d.hovered.front().Get() == target) return;
    if (!target && d.hovered.empty() && !d.pointerEnter) return;

    std::vector<Handle<SceneObject>> chain;
    // Holds the hit object and all its ancestors, handlers or not. Moving between two buttons of
    // one panel sends an exit to the first and an enter to the second; the panel is in both chains
    // and hears nothing.
    for (SceneObject* o = target; o; o = ParentObject(*o)) chain.emplace_back(o);
    auto contains = [](const std::vector<Handle<SceneObject>>& list, const Handle<SceneObject>& h) {
        return std::any_of(list.begin(), list.end(), [&](const Handle<SceneObject>& x) { return x == h; });
    };
    std::vector<Handle<SceneObject>> old = std::move(d.hovered);
    // The new state is stored before any handler runs, so the exit and enter handlers already see
    // the new target. Exits go out first.
    d.hovered = chain;
    d.pointerEnter = target;
    for (auto& h : old)
        if (h && !contains(chain, h))
            Execute<IPointerExitHandler>(h.Get(), "OnPointerExit", [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    for (auto& h : chain)
        if (h && !contains(old, h))
            Execute<IPointerEnterHandler>(h.Get(), "OnPointerEnter",
                                          [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
}

void EventSystem::ValidatePresses() {
    for (std::size_t i = 0; i < _pointers.size(); ++i) {
        PointerRecord& r = *_pointers[i];
        if (!r.pressing) continue;
        // Losing either target ends the whole press, for the other one too.
        if ((r.hadPress && Gone(r.data.pointerPress)) || (r.hadDrag && Gone(r.data.pointerDrag))) ForceRelease(r);
    }
}

// Brings each pointer to rest without a click. The records stay, so positions are kept.
void EventSystem::ReleaseAll() {
    for (std::size_t i = 0; i < _pointers.size(); ++i) {
        ForceRelease(*_pointers[i]);
        UpdateHover(*_pointers[i], nullptr);
    }
}

void EventSystem::OnObjectDeactivating(SceneObject& object) {
    if (Quitting()) return;
    Handle<SceneObject> h(&object);
    for (std::size_t i = 0; i < _pointers.size(); ++i) {
        PointerRecord& r = *_pointers[i];
        PointerEventData& d = r.data;
        // The closing events go out before the hover lists are trimmed.
        if (r.pressing && (d.pointerPress == h || d.pointerDrag == h)) ForceRelease(r);
        // Hover is dropped silently, with no OnPointerExit. Only this very object is taken out;
        // its ancestors stay in the list.
        std::erase_if(d.hovered, [&](const Handle<SceneObject>& x) { return x == h; });
        if (d.pointerEnter == h) d.pointerEnter = nullptr;
    }
}

}  // namespace engine
