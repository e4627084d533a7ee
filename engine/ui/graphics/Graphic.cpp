/*
 * Supplies what a canvas draws and hit-tests: a rectangle, a tint and a lazily built mesh. Setters
 * only mark things dirty; mesh() does the rebuilding when it is next asked, first through
 * OnPopulateMesh and then through the modifiers on the object. Layout changes go to the UI system
 * instead. Mesh effects join in by marking their graphic dirty whenever they are switched on,
 * switched off or destroyed.
 */
#include "engine/ui/graphics/Graphic.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "engine/ui/layout/RectTransformUtility.hpp"

namespace engine {

void Graphic::DescribeFields(FieldTable<Graphic>& fields) {
    fields.Add("_color", &Graphic::_color).Add("_raycastTarget", &Graphic::_raycastTarget);
}

Graphic::~Graphic() = default;

void Graphic::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    SetVerticesDirty();
}

void Graphic::CrossFadeColor(Color target, float /*duration*/, bool /*ignoreTimeScale*/, bool useAlpha) {
    // The tint is kept apart from the vertex colours, so changing it needs no mesh rebuild.
    if (!useAlpha) target.a = _tint.a;
    _tint = target;
}

RectTransform& Graphic::rectTransform() const {
    if (auto* r = dynamic_cast<RectTransform*>(&transform())) return *r;
    return *sceneObject().ReplaceTransform<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Graphic::SetLayoutDirty() const {
    UISystem* ui = UISystem::instance();
    if (!ui) return;
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) return;
    ui->MarkLayoutDirty(*r);
    // The parent is marked too, since a layout there may place this graphic by the size it asks
    // for.
    if (RectTransform* p = r->parentRect()) ui->MarkLayoutDirty(*p);
}

const VertexHelper& Graphic::mesh() const {
    Rect r = rectTransform().rect();
    // Comparing rectangles catches a resize or pivot change that nobody reported through
    // SetVerticesDirty.
    if (_meshDirty || !(r == _meshRect)) {
        // Cleared before building, so that a SetVerticesDirty call made while the mesh is being
        // filled or modified survives and causes another rebuild.
        _meshDirty = false;
        _meshRect = r;
        _mesh.Clear();
        OnPopulateMesh(_mesh);
        // Modifiers in component order; each decides for itself whether it is active.
        for (const auto& c : sceneObject().components()) {
            if (auto* m = dynamic_cast<IMeshModifier*>(c.get())) {
                try {
                    m->ModifyMesh(_mesh);
                } catch (...) {
                    // An exception is logged and the remaining modifiers still run, on whatever
                    // the failed one left in the mesh.
                    detail::LogHandlerException("ModifyMesh");
                }
            }
        }
    }
    return _mesh;
}

bool Graphic::Raycast(Vector2 screenPosition) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPosition);
}

// Corners run from (xMin, yMin) up, across and back down, each paired with the matching corner of
// the texture range; AddUIVertexQuad gets them in this order around the edge.
void Graphic::AddQuad(VertexHelper& vertices, const Rect& r, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    vertices.AddUIVertexQuad({UIVertex{{r.xMin(), r.yMin(), 0}, color, {uvMin.x, uvMin.y}},
                              UIVertex{{r.xMin(), r.yMax(), 0}, color, {uvMin.x, uvMax.y}},
                              UIVertex{{r.xMax(), r.yMax(), 0}, color, {uvMax.x, uvMax.y}},
                              UIVertex{{r.xMax(), r.yMin(), 0}, color, {uvMax.x, uvMin.y}}});
}

void Graphic::OnPopulateMesh(VertexHelper& vertices) const {
    AddQuad(vertices, rectTransform().RawRect(), Color32::From(_color));
}

SDL_Texture* Graphic::MainTexture(UIDrawContext& /*context*/) const { return nullptr; }

void Graphic::OnCreated() { (void)rectTransform(); }

void Graphic::OnEnabled() { SetAllDirty(); }

// The vertices need no marking here, because OnEnabled marks everything dirty before the graphic
// is shown again.
void Graphic::OnDisabled() { SetLayoutDirty(); }

// ---------------------------------------------------------------- effects

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

// Modifiers decide for themselves whether they are active, so the cached mesh must be rebuilt each
// time that changes, or the effect would linger or fail to appear.
void BaseMeshEffect::OnEnabled() { SetGraphicDirty(); }
void BaseMeshEffect::OnDisabled() { SetGraphicDirty(); }
void BaseMeshEffect::OnDestroyed() { SetGraphicDirty(); }

}  // namespace engine
