#pragma once
// The UI toolkit's part of the frame loop, one per runtime. It is
// installed by the first canvas (or EventSystem::current()), or by hand.
// Its declared order (SystemOrder::UI) puts its frame start after the
// input's, so it sees the frame's input however the two were installed.
//
// Frame start (BeginFrame): canvas scalers and root canvas rectangles
// follow the screen, pending layouts are rebuilt, then pointer events are
// delivered (EventSystem). After the late updates: the same refresh again,
// and the canvases are handed to the RenderSystem as overlays, one per
// sorting order in use, so they draw after the world's sprites.
//
// Layout groups and content size fitters rebuild when marked dirty (their
// settings, a child added, removed, activated or resized) and when their
// children's order or activity differs from their last rebuild. Pending
// work runs before anyone reads a rect transform's geometry, at the frame's
// start, before drawing, and on ForceRebuildLayoutImmediate.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/UITypes.hpp"
#include "engine/ui/events/EventSystem.hpp"

struct SDL_Renderer;

namespace engine {

class Canvas;
class CanvasScaler;
class Graphic;
class LayoutGroup;
class RectTransform;
class RenderSystem;
class UIRenderer;

/// A graphic as its canvas draws it.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    /// Product of the enclosing canvas groups' alpha.
    float alpha = 1.0f;
    bool hasClip = false;
    /// Screen pixels, origin at the bottom left.
    Rect clip;
    bool visible = true;
    bool raycastable = true;
};

class UISystem : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::UI; }
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The current runtime's UI system, or nullptr.
    static UISystem* instance() { return _instance; }
    /// The current runtime's UI system, installed when missing (throws
    /// std::logic_error without a runtime).
    static UISystem& Ensure();
    static UISystem& Install(Runtime& runtime);

    EventSystem& eventSystem() { return *_events; }
    const EventSystem& eventSystem() const { return *_events; }

    // Registration, by the components.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// A canvas's sorting order or place in the hierarchy changed.
    void OnCanvasOrderChanged();
    void AddScaler(CanvasScaler& scaler);
    void RemoveScaler(CanvasScaler& scaler);
    void AddLayoutGroup(LayoutGroup& group);
    void RemoveLayoutGroup(LayoutGroup& group);

    // Layout.
    /// The layout of this rectangle (its group, fitter, and what depends on
    /// its size) needs rebuilding. Ignored while a rebuild runs.
    void MarkLayoutDirty(RectTransform& rect);
    /// Rebuilds what is pending; cheap when nothing is.
    void FlushLayout();
    /// Rebuilds the layout at and below this rectangle now.
    void RebuildLayout(RectTransform& rect);
    bool isRebuildingLayout() const { return _rebuilding; }

    /// Scalers, root canvas rectangles, then layouts.
    void UpdateCanvases();

    /// Canvases that draw on their own, in drawing order (bottom first).
    std::vector<Canvas*> SortedCanvases() const;
    /// The graphics a canvas draws, in drawing order.
    void CollectGraphics(Canvas& canvas, std::vector<GraphicEntry>& out) const;
    /// The graphics that take a hit at a screen point, topmost first, until
    /// visit returns false.
    void Raycast(Vector2 screenPosition, const std::function<bool(Graphic&, Canvas&)>& visit);

    /// Draws the canvases of one sorting order (the overlays call it).
    void DrawCanvases(SDL_Renderer* renderer, int sortingOrder);
    /// Draws every canvas (for renderers outside the render system).
    void DrawAll(SDL_Renderer* renderer);
    /// Hands the canvases to the render system as overlays (done every
    /// frame; call it after adding a render system to draw at once).
    void SyncOverlays();
    /// Graphics drawn by the last drawing.
    int graphicsDrawn() const { return _graphicsDrawn; }

    void BeginFrame() override;
    void AfterLateUpdate() override;

private:
    void DrawCanvasList(SDL_Renderer* renderer, const std::vector<Canvas*>& canvases);
    void DetachRender();
    void CheckLayoutGroups();

    static inline UISystem* _instance = nullptr;

    std::unique_ptr<EventSystem> _events;
    std::unique_ptr<UIRenderer> _renderer;
    std::vector<Canvas*> _canvases;
    std::vector<CanvasScaler*> _scalers;
    std::vector<LayoutGroup*> _groups;
    std::vector<Handle<RectTransform>> _dirtyLayouts;
    bool _rebuilding = false;

    RenderSystem* _render = nullptr;
    std::shared_ptr<bool> _renderGone;
    std::uint64_t _releasedToken = 0;
    std::map<int, std::uint64_t> _overlays;  // sorting order -> overlay id
    bool _overlaysDirty = true;
    int _graphicsDrawn = 0;
};

}  // namespace engine
