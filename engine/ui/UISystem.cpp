/*
 * Lays out, hit-tests and draws the UI. Canvases, scalers and layout groups are kept as plain
 * pointers, so each has to be removed before it dies. BeginFrame brings the layout up to date and
 * then processes events; AfterLateUpdate does the layout again and keeps one RenderSystem overlay
 * per sorting order in use. Those overlays call back into DrawCanvases, which walks each canvas's
 * hierarchy for graphics, parents before children. Raycast walks the same hierarchy backwards, so
 * what is drawn last is hit first.
 */
#include "engine/ui/UISystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/Application.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/ComponentLookup.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/graphics/Mask.hpp"
#include "engine/ui/graphics/UIRenderer.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "engine/ui/layout/RectTransformUtility.hpp"

namespace engine {

UISystem::UISystem() : _events(std::make_unique<EventSystem>(*this)), _renderer(std::make_unique<UIRenderer>()) {
    _instance = this;
}

// The overlay callbacks and the release handler capture this, so they are taken out of a living
// RenderSystem first. _instance is cleared only if it still points here, since a system made later
// may have replaced it.
UISystem::~UISystem() {
    DetachRender();
    _renderer.reset();
    if (_instance == this) _instance = nullptr;
}

UISystem& UISystem::Ensure() {
    if (_instance) return *_instance;
    return Install(Runtime::Get());
}

// A runtime gets one UISystem: a second call returns the one already added.
UISystem& UISystem::Install(Runtime& runtime) {
    if (auto* s = runtime.GetSystem<UISystem>()) return *s;
    return *runtime.AddSystem(std::make_unique<UISystem>());
}

// ---------------------------------------------------------------- registration

namespace {
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <typename T>
void RemoveItem(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

void UISystem::AddCanvas(Canvas& canvas) {
    AddOnce(_canvases, &canvas);
    OnCanvasOrderChanged();
}

// Only marks the overlays; one whose order is no longer used goes at the next SyncOverlays. Until
// then its callback simply finds no canvas of that order.
void UISystem::RemoveCanvas(Canvas& canvas) {
    RemoveItem(_canvases, &canvas);
    _overlaysDirty = true;
}

void UISystem::OnCanvasOrderChanged() {
    _overlaysDirty = true;
    // Drawing may be asked for before the next frame (a screenshot taken
    // right after building a screen).
    if (_render && !*_renderGone) SyncOverlays();
}

void UISystem::AddScaler(CanvasScaler& scaler) { AddOnce(_scalers, &scaler); }
void UISystem::RemoveScaler(CanvasScaler& scaler) { RemoveItem(_scalers, &scaler); }
void UISystem::AddLayoutGroup(LayoutGroup& group) { AddOnce(_groups, &group); }
void UISystem::RemoveLayoutGroup(LayoutGroup& group) { RemoveItem(_groups, &group); }

// ---------------------------------------------------------------- layout

void UISystem::MarkLayoutDirty(RectTransform& rect) {
    // A rebuild moves and resizes rectangles itself. Marks made meanwhile are dropped, not put
    // off, or each rebuild could ask for another.
    if (_rebuilding) return;
    // Looks at the last entry only, a cheap catch for one rectangle marked many times in a row.
    // FlushLayout drops the other duplicates.
    if (!_dirtyLayouts.empty() && _dirtyLayouts.back().Get() == &rect) return;
    _dirtyLayouts.emplace_back(&rect);
}

namespace {

bool HasLayoutController(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c) continue;
        if (ui_detail::IsA<LayoutGroup>(*c) && c->isActiveAndEnabled()) return true;
        if (ui_detail::IsA<ContentSizeFitter>(*c) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Sizes first, from the leaves up (a fitter reads what its children need),
// then arrangements from the top down (a group sizes its children before
// they arrange theirs).
void FitSizes(RectTransform& rect) {
    // Walks a copy, so a change to the child list during the recursion does not break the loop.
    // Children come before the fitters of this object.
    for (Transform* c : std::vector<Transform*>(rect.children()))
        if (auto* r = dynamic_cast<RectTransform*>(c); r && r->sceneObject().activeInHierarchy()) FitSizes(*r);
    for (ContentSizeFitter* f : rect.sceneObject().GetComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) {
            // Width before height, so a height that depends on the width sees the new one.
            f->SetLayoutHorizontal();
            f->SetLayoutVertical();
        }
}

void Arrange(RectTransform& rect) {
    for (LayoutGroup* g : rect.sceneObject().GetComponents<LayoutGroup>())
        if (g->isActiveAndEnabled()) {
            g->SetLayoutHorizontal();
            g->SetLayoutVertical();
        }
    for (Transform* c : std::vector<Transform*>(rect.children()))
        if (auto* r = dynamic_cast<RectTransform*>(c); r && r->sceneObject().activeInHierarchy()) Arrange(*r);
}

}  // namespace

// Rebuilds from the topmost controller of each unbroken chain. If a text sits in a row group, in a
// list group, in a plain panel, marking the text climbs to the row and the list and stops at the
// panel, so the list is rebuilt.
void UISystem::FlushLayout() {
    if (_rebuilding || _dirtyLayouts.empty()) return;
    _rebuilding = true;
    std::vector<Handle<RectTransform>> dirty = std::move(_dirtyLayouts);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    _dirtyLayouts.clear();

    // The topmost rectangle whose layout depends on each dirty one.
    std::vector<RectTransform*> roots;
    std::unordered_set<RectTransform*> seen;
    for (auto& h : dirty) {
        RectTransform* r = h.Get();
        // Skips rectangles destroyed since they were marked, and repeated marks.
        if (!r || !seen.insert(r).second) continue;
        RectTransform* root = r;
        while (RectTransform* p = root->parentRect()) {
            if (!HasLayoutController(p->sceneObject())) break;
            root = p;
        }
        // Neither this rectangle nor its parent has an active controller, so there is nothing to
        // lay out.
        if (!HasLayoutController(root->sceneObject())) continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // Shallow roots first, so that an outer root is done before the roots inside it are looked at.
    std::sort(roots.begin(), roots.end(),
              [](const RectTransform* a, const RectTransform* b) { return Depth(*a) < Depth(*b); });
    std::vector<Handle<RectTransform>> done;
    for (RectTransform* root : roots) {
        // The walks from a root pass through plain rectangles as well, so a separate group further
        // down was already laid out with the outer root and is not done twice.
        bool covered = false;
        for (auto& d : done)
            if (d && root->IsChildOf(*d.Get())) covered = true;
        if (covered || !root->sceneObject().activeInHierarchy()) continue;
        Handle<RectTransform> h(root);
        FitSizes(*root);
        // Fitting may have destroyed the rectangle, hence the handle test.
        if (h) Arrange(*root);
        done.push_back(h);
    }
    _rebuilding = false;
}

// Lays out this rectangle and what lies below it at once. It does not climb to controlling
// parents, and marks already queued stay for the next FlushLayout.
void UISystem::RebuildLayout(RectTransform& rect) {
    if (_rebuilding) return;
    _rebuilding = true;
    Handle<RectTransform> h(&rect);
    FitSizes(rect);
    if (h) Arrange(rect);
    _rebuilding = false;
}

// Finds groups whose children changed without a mark, by asking each one. It has to come before
// FlushLayout for the change to count in the same pass.
void UISystem::CheckLayoutGroups() {
    for (LayoutGroup* g : std::vector<LayoutGroup*>(_groups))
        if (g->isActiveAndEnabled() && g->ChildrenChangedSinceLayout()) MarkLayoutDirty(g->rectTransform());
}

// The order matters: scalers, then root rectangles, then layout, so each step works from the
// current result of the one before. The lists are copied because these calls may register or
// remove components.
void UISystem::UpdateCanvases() {
    for (CanvasScaler* s : std::vector<CanvasScaler*>(_scalers)) s->Apply();
    for (Canvas* c : std::vector<Canvas*>(_canvases)) c->UpdateRootRect();
    CheckLayoutGroups();
    FlushLayout();
}

// ---------------------------------------------------------------- order

namespace {

// Sort key of a canvas: sorting order, then the scene's place among the loaded scenes, then path.
// The path stays empty unless the first two tie.
struct OrderKey {
    int sortingOrder;
    std::size_t scene;
    std::vector<int> path;
    Canvas* canvas;
};

// Sibling indices from the root down: the third child of the first root gives {0, 2}. Compared
// item by item, {0} comes before {0, 2} and that before {1}, which is hierarchy order with parents
// first.
std::vector<int> SiblingPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::vector<Canvas*> UISystem::SortedCanvases() const {
    std::vector<OrderKey> keys;
    Runtime* runtime = Runtime::current();
    std::vector<Scene*> scenes = runtime ? runtime->loadedScenes() : std::vector<Scene*>{};
    for (Canvas* c : _canvases) {
        if (!c->isActiveAndEnabled() || c->sceneObject().isDestroyRequested() || !c->drawsOnItsOwn()) continue;
        // A scene that is not in the list gets the list's size as index and so sorts after the
        // loaded ones. Without a runtime every canvas gets 0.
        std::size_t scene = static_cast<std::size_t>(
            std::find(scenes.begin(), scenes.end(), &c->sceneObject().scene()) - scenes.begin());
        keys.push_back({c->sortingOrder(), scene, {}, c});
    }
    // Hierarchy paths only break ties of order and scene (rare: most
    // canvases have an order of their own), so they are made only for those.
    auto byOrder = [](const OrderKey& a, const OrderKey& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.scene < b.scene;
    };
    std::sort(keys.begin(), keys.end(), byOrder);
    for (auto first = keys.begin(); first != keys.end();) {
        // Finds the end of the run of equal keys. With orders 0, 0, 5 in one scene, the first run
        // has two canvases and gets paths; the 5 stands alone and needs none.
        auto last = std::upper_bound(first, keys.end(), *first, byOrder);
        if (last - first > 1) {
            for (auto k = first; k != last; ++k) k->path = SiblingPath(k->canvas->transform());
            std::sort(first, last, [](const OrderKey& a, const OrderKey& b) { return a.path < b.path; });
        }
        first = last;
    }
    std::vector<Canvas*> out;
    out.reserve(keys.size());
    for (const OrderKey& k : keys) out.push_back(k.canvas);
    return out;
}

namespace {

// What a component is to the canvas walks. Found once per class (by exact
// type) instead of a dynamic_cast per component per walk.
enum Role : unsigned {
    // Bits, because one class can have several roles at once.
    ROLE_GRAPHIC = 1,
    ROLE_GROUP = 2,
    ROLE_MASK = 4,
    ROLE_RECT_MASK = 8,
    ROLE_CANVAS = 16,
};

unsigned RolesOf(Component& c) {
    struct Known {
        const std::type_info* type;
        unsigned roles;
    };
    static std::vector<Known> known;
    const std::type_info* type = &typeid(c);
    // Compares type_info addresses. Should a class have two of them, it only gets a second entry
    // with the same roles.
    for (const Known& k : known)
        if (k.type == type) return k.roles;
    unsigned roles = 0;
    if (dynamic_cast<Graphic*>(&c)) roles |= ROLE_GRAPHIC;
    if (dynamic_cast<CanvasGroup*>(&c)) roles |= ROLE_GROUP;
    if (dynamic_cast<Mask*>(&c)) roles |= ROLE_MASK;
    if (dynamic_cast<RectMask2D*>(&c)) roles |= ROLE_RECT_MASK;
    if (dynamic_cast<Canvas*>(&c)) roles |= ROLE_CANVAS;
    known.push_back({type, roles});
    return roles;
}

// What an object inherits from those above it, passed by value so that siblings do not affect each
// other. clip is in screen coordinates and counts only when hasClip is set.
struct Walk {
    float alpha = 1.0f;
    bool blocks = true;
    bool hasClip = false;
    Rect clip;
};

/// One object's part in a walk: its graphics (at most a few), whether it
/// clips what lies below, and the state its graphics and children see.
struct Node {
    // Not initialized; only the first graphicCount entries may be read.
    Graphic* graphics[4];
    int graphicCount = 0;
    const Mask* mask = nullptr;
    bool clips = false;
};

/// False when the object does not take part (inactive, being destroyed, or
/// a canvas that draws on its own below the walked one).
bool Enter(Transform& t, bool isRoot, Walk& w, Node& node) {
    // Changes w in place, so a group acts on the graphics of its own object as well as on the
    // children.
    SceneObject& o = t.sceneObject();
    if (!o.activeInHierarchy() || o.isDestroyRequested()) return false;
    for (const auto& comp : o.components()) {
        Component* c = comp.get();
        unsigned roles = RolesOf(*c);
        // A disabled component has no part in the walk: a disabled group does not fade, and a
        // disabled nested canvas does not end the branch.
        if (!roles || !c->isEnabledSelf()) continue;
        if ((roles & ROLE_CANVAS) && !isRoot && static_cast<Canvas*>(c)->overrideSorting()) return false;
        if (roles & ROLE_GROUP) {
            auto* g = static_cast<CanvasGroup*>(c);
            // Under a parent alpha of 0.5, a group with 0.8 gives 0.4, or 0.8 when it ignores its
            // parents.
            if (g->ignoreParentGroups()) {
                w.alpha = g->alpha();
                w.blocks = g->blocksRaycasts();
            } else {
                w.alpha *= g->alpha();
                w.blocks = w.blocks && g->blocksRaycasts();
            }
        }
        if (roles & ROLE_MASK) {
            node.mask = static_cast<Mask*>(c);
            node.clips = true;
        }
        if (roles & ROLE_RECT_MASK) node.clips = true;
        if ((roles & ROLE_GRAPHIC) && node.graphicCount < 4)
            node.graphics[node.graphicCount++] = static_cast<Graphic*>(c);
    }
    return true;
}

/// The state below a node: its mask clips its children, not itself.
Walk Below(Transform& t, const Walk& w, const Node& node) {
    Walk inner = w;
    if (node.clips)
        if (auto* r = dynamic_cast<RectTransform*>(&t)) {
            Rect bounds = RectTransformUtility::ScreenBounds(*r);
            // Nested clips only shrink: x from 0 to 100 around x from 50 to 200 leaves 50 to 100.
            inner.clip = inner.hasClip ? Rect::Intersect(inner.clip, bounds) : bounds;
            inner.hasClip = true;
        }
    return inner;
}

GraphicEntry EntryFor(Graphic* g, const Walk& w, const Node& node) {
    GraphicEntry e;
    e.graphic = g;
    e.alpha = w.alpha;
    e.hasClip = w.hasClip;
    e.clip = w.clip;
    // A mask that hides its graphic hides every graphic of its object, but raycastable is not
    // affected.
    e.visible = !(node.mask && !node.mask->showMaskGraphic());
    e.raycastable = w.blocks;
    return e;
}

void Visit(Transform& t, Walk w, bool isRoot, std::vector<GraphicEntry>& out) {
    Node node;
    if (!Enter(t, isRoot, w, node)) return;
    for (int i = 0; i < node.graphicCount; ++i) out.push_back(EntryFor(node.graphics[i], w, node));
    Walk inner = Below(t, w, node);
    for (Transform* child : t.children()) Visit(*child, inner, false, out);
}

/// Last drawn first; stops when visit returns false. Branches clipped away
/// from the point are skipped whole.
bool VisitHits(Transform& t, Walk w, bool isRoot, Vector2 p, const std::function<bool(Graphic&)>& visit) {
    // Clips only shrink on the way down, so nothing in this branch can be hit. True means the
    // search goes on elsewhere.
    if (w.hasClip && !w.clip.Contains(p)) return true;
    Node node;
    if (!Enter(t, isRoot, w, node)) return true;
    Walk inner = Below(t, w, node);
    const auto& children = t.children();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (i >= t.children().size()) continue;  // a visitor changed the hierarchy
        if (!VisitHits(*children[i], inner, false, p, visit)) return false;
    }
    // Checked after the children, because a group below may ignore its parents and block raycasts
    // again.
    if (!w.blocks) return true;
    for (int i = node.graphicCount; i-- > 0;) {
        Graphic* g = node.graphics[i];
        // The flags are checked again here, since a visitor called for a child may have changed
        // them.
        if (!g->raycastTarget() || !g->isActiveAndEnabled() || !g->Raycast(p)) continue;
        if (!visit(*g)) return false;
    }
    return true;
}

}  // namespace

// Starts from a fresh state, so groups and masks above a nested canvas that is walked on its own
// do not reach it. Entries are appended; the caller clears out.
void UISystem::CollectGraphics(Canvas& canvas, std::vector<GraphicEntry>& out) const {
    Visit(canvas.transform(), Walk{}, true, out);
}

// Flushes the layout first, so hits are tested against current rectangles. When visit returns
// false the whole search ends, not just that canvas.
void UISystem::Raycast(Vector2 screenPosition, const std::function<bool(Graphic&, Canvas&)>& visit) {
    FlushLayout();
    std::vector<Canvas*> canvases = SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Handle<Canvas> canvas(*it);
        if (!canvas) continue;
        bool more = VisitHits(canvas->transform(), Walk{}, true, screenPosition,
                              [&](Graphic& g) { return visit(g, *canvas.Get()); });
        if (!more) return;
    }
}

// ---------------------------------------------------------------- drawing

void UISystem::DetachRender() {
    // A RenderSystem that is gone must not be called; then only the state kept here is dropped.
    if (_render && _renderGone && !*_renderGone) {
        for (auto& [order, id] : _overlays) _render->RemoveOverlay(id);
        _render->rendererReleased.Unsubscribe(_releasedToken);
    }
    _overlays.clear();
    _render = nullptr;
    _renderGone.reset();
    _releasedToken = 0;
}

void UISystem::SyncOverlays() {
    if (_render && *_renderGone) {
        _render = nullptr;
        _overlays.clear();
    }
    Runtime* runtime = Runtime::current();
    RenderSystem* render = runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
    if (render != _render) {
        DetachRender();
        if (!render) return;
        _render = render;
        // Shared with the deleter below, so the flag can still be written after this system has
        // let go of it.
        _renderGone = std::make_shared<bool>(false);
        // Dies with the render system's event: then the system is gone.
        std::shared_ptr<void> sentinel(nullptr, [gone = _renderGone](void*) { *gone = true; });
        // Once this block ends, the handler holds the last copy of sentinel. A shared_ptr to null
        // still runs its deleter, so destroying the handler sets the flag.
        _releasedToken = render->rendererReleased.Subscribe([this, sentinel](SDL_Renderer* r) {
            if (_renderer) _renderer->Release(r);
        });
        // A new RenderSystem has none of our overlays yet, so they are all added again.
        _overlaysDirty = true;
    }
    if (!_render || !_overlaysDirty) return;
    _overlaysDirty = false;

    // The sorting orders in use: those of SortedCanvases, without sorting
    // the canvases themselves (this runs every frame).
    std::vector<int> orders;
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled() && !c->sceneObject().isDestroyRequested() && c->drawsOnItsOwn())
            orders.push_back(c->sortingOrder());
    std::sort(orders.begin(), orders.end());
    // unique removes only neighbouring repeats, hence the sort: 5, 0, 5 becomes 0, 5 and needs two
    // overlays.
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (auto it = _overlays.begin(); it != _overlays.end();) {
        if (std::find(orders.begin(), orders.end(), it->first) == orders.end()) {
            _render->RemoveOverlay(it->second);
            it = _overlays.erase(it);
        } else {
            ++it;
        }
    }
    // The callback captures the order, not the canvases, so canvases can join or leave an order
    // without touching its overlay.
    for (int order : orders)
        if (!_overlays.count(order))
            _overlays[order] = _render->AddOverlay(order, [this, order](SDL_Renderer* r) { DrawCanvases(r, order); });
}

void UISystem::DrawCanvases(SDL_Renderer* renderer, int sortingOrder) {
    // Picks up changes made since the last update, as when drawing is asked for between frames.
    UpdateCanvases();
    std::vector<Canvas*> list;
    for (Canvas* c : SortedCanvases())
        if (c->sortingOrder() == sortingOrder) list.push_back(c);
    DrawCanvasList(renderer, list);
}

void UISystem::DrawAll(SDL_Renderer* renderer) {
    UpdateCanvases();
    _graphicsDrawn = 0;
    DrawCanvasList(renderer, SortedCanvases());
}

void UISystem::DrawCanvasList(SDL_Renderer* renderer, const std::vector<Canvas*>& canvases) {
    if (!renderer) return;
    UIDrawContext ctx;
    ctx.renderer = renderer;
    ctx.render = _render && _renderGone && !*_renderGone ? _render : nullptr;
    ctx.cache = _renderer.get();
    ctx.screenHeight = static_cast<float>(Application::screenHeight());
    ctx.outputScale = ctx.render ? ctx.render->outputScale() : 1.0f;
    // Written this way round, the test also catches NaN.
    if (!(ctx.outputScale > 0)) ctx.outputScale = 1.0f;
    // The first overlay of a drawing starts the count.
    if (!canvases.empty() && (_overlays.empty() || canvases.front()->sortingOrder() == _overlays.begin()->first))
        _graphicsDrawn = 0;

    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<GraphicEntry> entries;
    for (Canvas* canvas : canvases) {
        entries.clear();
        CollectGraphics(*canvas, entries);
        // Whether this canvas has left a clip set on the renderer.
        bool clipped = false;
        for (const GraphicEntry& e : entries) {
            if (!e.visible || !(e.alpha > 0)) continue;
            if (e.hasClip) {
                // UI y grows upwards and SDL's downwards, so top and bottom swap. Edges are
                // rounded outwards to keep partly covered pixels: on a 600 high screen, y from 100
                // to 200.5 becomes 399 to 500, a height of 101.
                int x0 = static_cast<int>(std::floor(e.clip.xMin()));
                int x1 = static_cast<int>(std::ceil(e.clip.xMax()));
                int y0 = static_cast<int>(std::floor(ctx.screenHeight - e.clip.yMax()));
                int y1 = static_cast<int>(std::ceil(ctx.screenHeight - e.clip.yMin()));
                if (x1 <= x0 || y1 <= y0 || e.clip.isEmpty()) continue;
                SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
                SDL_RenderSetClipRect(renderer, &r);
                clipped = true;
            } else if (clipped) {
                SDL_RenderSetClipRect(renderer, nullptr);
                clipped = false;
            }
            if (_renderer->Draw(e, ctx)) ++_graphicsDrawn;
        }
        // The clip is renderer state and would otherwise cut off the next canvas or overlay.
        if (clipped) SDL_RenderSetClipRect(renderer, nullptr);
    }
}

// ---------------------------------------------------------------- frame

void UISystem::BeginFrame() {
    // Layout comes first, so events are matched against where things are now.
    UpdateCanvases();
    _events->Process();
}

void UISystem::AfterLateUpdate() {
    UpdateCanvases();
    // Forces a fresh look at the orders each frame, so a canvas that changed without calling
    // OnCanvasOrderChanged is still noticed.
    _overlaysDirty = true;
    SyncOverlays();
    _renderer->Evict(Time::frameCount());
}

}  // namespace engine
