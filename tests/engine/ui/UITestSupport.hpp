#pragma once
// Shared pieces of the UI tests: a runtime with scripted input (events
// queued here apply at the start of the next frame, as a device's would),
// the UI system (which runs after the input), an 800 x 600 screen, and
// builders for canvases, rectangles and images. EventLog records the
// pointer events an element hears.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/events/EventData.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine::testing {

/// Input events queued by a test, applied at the next frame's start.
class QueuedInput : public InputSource {
public:
    void Poll(std::uint64_t /*frame*/, InputState& state) override {
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& f : pending) f(state);
    }
    void Add(std::function<void(InputState&)> event) { _pending.push_back(std::move(event)); }

private:
    std::vector<std::function<void(InputState&)>> _pending;
};

/// Records every pointer event it hears as "name:Event".
class EventLog : public Behaviour,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    PointerEventData lastBeginDrag;
    PointerEventData lastUp;

    void OnPointerEnter(PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(PointerEventData&) override { Add("Exit"); }
    void OnPointerDown(PointerEventData&) override { Add("Down"); }
    void OnPointerUp(PointerEventData& e) override {
        lastUp = e;
        Add("Up");
    }
    void OnPointerClick(PointerEventData&) override { Add("Click"); }
    void OnBeginDrag(PointerEventData& e) override {
        lastBeginDrag = e;
        Add("BeginDrag");
    }
    void OnDrag(PointerEventData&) override { Add("Drag"); }
    void OnEndDrag(PointerEventData&) override { Add("EndDrag"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(label + ":" + what);
    }
};

/// Hears only presses and releases (no drags, no clicks).
class PressOnly : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnPointerDown(PointerEventData&) override {
        if (log) log->push_back(label + ":Down");
    }
    void OnPointerUp(PointerEventData&) override {
        if (log) log->push_back(label + ":Up");
    }
};

/// Hears presses, releases and clicks (no drags).
class TapLog : public PressOnly, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        if (log) log->push_back(label + ":Click");
    }
};

class UITest : public ::testing::Test {
protected:
    static constexpr int SCREEN_W = 800;
    static constexpr int SCREEN_H = 600;

    UITest() {
        Input::Reset();
        Application::SetScreenSize(SCREEN_W, SCREEN_H);
        auto source = std::make_unique<QueuedInput>();
        input = source.get();
        runtime.AddSystem(std::make_unique<InputSystem>(std::move(source)));
        ui = &UISystem::Install(runtime);
    }
    ~UITest() override {
        Input::Reset();
        Application::Reset();
    }

    void Frame(float dt = 1.0f / 60.0f) { runtime.Frame(dt); }

    // Input for the next frame.
    void MouseMove(float x, float y) {
        input->Add([=](InputState& s) {
            s.SetMousePresent(true);
            s.MouseMove({x, y});
        });
    }
    void MouseDown() {
        input->Add([](InputState& s) { s.MouseButtonDown(0); });
    }
    void MouseUp() {
        input->Add([](InputState& s) { s.MouseButtonUp(0); });
    }
    void TouchBegin(int id, float x, float y) {
        input->Add([=](InputState& s) { s.TouchBegin(id, {x, y}); });
    }
    void TouchMove(int id, float x, float y) {
        input->Add([=](InputState& s) { s.TouchMove(id, {x, y}); });
    }
    void TouchEnd(int id) {
        input->Add([=](InputState& s) { s.TouchEnd(id); });
    }
    /// Press at a point, release there (two frames).
    void ClickAt(float x, float y) {
        MouseMove(x, y);
        MouseDown();
        Frame();
        MouseUp();
        Frame();
    }

    /// A root canvas object (scale 1: canvas units are pixels).
    Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        SceneObject& o = runtime.CreateObject(name);
        o.ReplaceTransform<RectTransform>();
        auto* c = o.AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return *c;
    }
    /// A rectangle under parent, anchored at one point (or stretched when
    /// the anchors differ).
    RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                            Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                            Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = runtime.CreateObject(name, &parent);
        auto* r = o.ReplaceTransform<RectTransform>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(anchoredPosition);
        return *r;
    }
    /// A plain coloured image (takes pointer hits) at a point of its parent.
    Image& MakeImage(const std::string& name, Transform& parent, Vector2 anchoredPosition, Vector2 size,
                     Color color = Color::white()) {
        RectTransform& r = MakeRect(name, parent, anchoredPosition, size);
        auto* image = r.sceneObject().AddComponent<Image>();
        image->SetColor(color);
        return *image;
    }
    template <typename T = EventLog>
    T& Log(Component& on, const std::string& label) {
        auto* l = on.sceneObject().AddComponent<T>();
        l->log = &events;
        l->label = label;
        return *l;
    }

    Runtime runtime;
    QueuedInput* input = nullptr;
    UISystem* ui = nullptr;
    std::vector<std::string> events;
};

}  // namespace engine::testing
