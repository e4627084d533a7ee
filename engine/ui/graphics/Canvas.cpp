/*
 * Keeps a canvas's place in the canvas hierarchy and fits a root canvas to the screen. Enabling
 * registers the canvas with the UI system before its rectangle is set, and disabling removes it.
 * Changes of sorting or parent are reported to the UI system, while a new scale factor or parent
 * runs UpdateRootRect again. Whether a canvas is a root is found by walking the parents on each
 * call, so no cached answer can go stale.
 */
#include "engine/ui/graphics/Canvas.hpp"

#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/ComponentLookup.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

void Canvas::DescribeFields(FieldTable<Canvas>& fields) {
    fields.Add("_renderMode", &Canvas::_renderMode)
        .Add("_sortingOrder", &Canvas::_sortingOrder)
        .Add("_overrideSorting", &Canvas::_overrideSorting)
        .Add("_scaleFactor", &Canvas::_scaleFactor)
        .Add("_referencePixelsPerUnit", &Canvas::_referencePixelsPerUnit);
}

Canvas::~Canvas() = default;

// Replaces a plain transform on demand, so a Transform reference taken earlier should not be
// relied on after the first call.
RectTransform& Canvas::rectTransform() const {
    if (auto* r = dynamic_cast<RectTransform*>(&transform())) return *r;
    return *sceneObject().ReplaceTransform<RectTransform>();
}

void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder) return;
    _sortingOrder = order;
    if (UISystem* ui = UISystem::instance()) ui->OnCanvasOrderChanged();
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == _overrideSorting) return;
    _overrideSorting = value;
    if (UISystem* ui = UISystem::instance()) ui->OnCanvasOrderChanged();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as !(factor > 0) so that NaN is caught along with zero and negatives. The factor is
    // a divisor in UpdateRootRect, so bad values become 1.
    if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0f;
    if (factor == _scaleFactor) return;
    _scaleFactor = factor;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so the canvas's own enabled state plays no part; disabled
    // canvases above are passed over.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = ui_detail::FirstComponent<Canvas>(t->sceneObject()); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Each enabled canvas found overwrites the last, so the topmost one remains, or this canvas
    // when there is none above.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = ui_detail::FirstComponent<Canvas>(t->sceneObject()); c && c->isActiveAndEnabled()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    if (UISystem* ui = UISystem::instance()) ui->UpdateCanvases();
}

namespace {
// The tolerance is relative to b but at least 0.001: near 960 it is 0.96, near 0 it is 0.001. It
// absorbs rounding in world positions and scales derived through parents, which would otherwise
// cause needless writes.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::fmax(1.0f, std::fabs(b)); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
}  // namespace

void Canvas::UpdateRootRect() {
    if (!isActiveAndEnabled() || sceneObject().isDestroyRequested() || !isRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    auto w = static_cast<float>(Application::screenWidth());
    auto h = static_cast<float>(Application::screenHeight());
    float s = _scaleFactor;

    Rect current = rt->RawRect();
    // A 1920x1080 screen at factor 2 gives a 960x540 rectangle centred at (960, 540) and drawn at
    // scale 2.
    Vector2 size{w / s, h / s};
    if (!(rt->anchorMin() == Vector2{}) || !(rt->anchorMax() == Vector2{})) rt->SetAnchors({}, {});
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    if (!(current.size() == size)) rt->SetSizeDelta(size);

    // World pose: centred on the screen, unrotated, scaled by the factor.
    Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
    if (!Near(rt->position(), centre)) rt->SetPosition(centre);
    if (!(rt->rotation() == Quaternion::identity())) rt->SetRotation(Quaternion::identity());
    Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    // Divides out the parent's scale so that the world scale comes to s: factor 2 under a parent
    // scaled by 4 needs a local scale of 0.5. A parent scale near zero is left out of the
    // division.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    Vector3 scale{div(s, ps.x), div(s, ps.y), 1.0f};
    if (!Near(rt->localScale(), scale)) rt->SetLocalScale(scale);
}

void Canvas::OnCreated() { (void)rectTransform(); }

void Canvas::OnEnabled() {
    UISystem::Ensure().AddCanvas(*this);
    UpdateRootRect();
}

void Canvas::OnDisabled() {
    if (UISystem* ui = UISystem::instance()) ui->RemoveCanvas(*this);
}

void Canvas::OnTransformParentChanged() {
    if (UISystem* ui = UISystem::instance()) ui->OnCanvasOrderChanged();
    UpdateRootRect();
}

}  // namespace engine
