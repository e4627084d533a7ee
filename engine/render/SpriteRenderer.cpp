/*
 * Places a sprite's quad in the world and ranks renderers for drawing. The sprite is resolved from
 * the authored reference on demand, so visibility, bounds and corners all follow a changed
 * reference. World bounds are built from the same corners, while enabling and disabling maintain
 * one shared list of renderers.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>
#include <utility>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/EnabledList.hpp"

namespace engine {

namespace {
detail::EnabledList<SpriteRenderer>& EnabledRenderers() {
    static detail::EnabledList<SpriteRenderer> list;
    return list;
}
}  // namespace

void SpriteRenderer::DescribeFields(FieldTable<SpriteRenderer>& fields) {
    // Only the reference is described, not the binding: sprite() notices a changed path on its
    // next call.
    fields.Add("_sprite", &SpriteRenderer::_spriteRef)
        .Add("_color", &SpriteRenderer::_color)
        .Add("_sortingOrder", &SpriteRenderer::_sortingOrder)
        .Add("_flipX", &SpriteRenderer::_flipX)
        .Add("_flipY", &SpriteRenderer::_flipY);
}

// The list holds raw pointers, so a renderer must leave it before its memory goes.
SpriteRenderer::~SpriteRenderer() { EnabledRenderers().Remove(_enabledSlot); }
void SpriteRenderer::OnEnabled() { EnabledRenderers().Add(this, _enabledSlot); }
void SpriteRenderer::OnDisabled() { EnabledRenderers().Remove(_enabledSlot); }

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() { return EnabledRenderers().items(); }

const std::shared_ptr<Sprite>& SpriteRenderer::sprite() const { return _spriteBinding.Resolve(_spriteRef); }

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) { _spriteBinding.Bind(_spriteRef, std::move(sprite)); }

bool SpriteRenderer::isVisible() const {
    // The sprite is asked for last because that may load its file.
    return isActiveAndEnabled() && !sceneObject().isDestroyRequested() && sprite() != nullptr;
}

Bounds SpriteRenderer::localBounds() const {
    const std::shared_ptr<Sprite>& s = sprite();
    if (!s) return Bounds{};
    // A sprite 4 units wide with pivot x 0.25 spans -1 to 3; flipped in x it spans -3 to 1.
    Vector2 lo = s->localMin(), hi = s->localMax();
    // Mirroring about the pivot turns [lo, hi] into [-hi, -lo].
    if (_flipX) lo.x = -std::exchange(hi.x, -lo.x);
    if (_flipY) lo.y = -std::exchange(hi.y, -lo.y);
    Bounds b;
    b.SetMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0});
    return b;
}

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    const std::shared_ptr<Sprite>& s = sprite();
    // Drawn where an interpolating body shows it between physics steps.
    const Matrix4x4 m = transform().renderMatrix();
    if (!s) {
        Vector3 p = m.MultiplyPoint({});
        return {p, p, p, p};
    }
    Vector2 lo = s->localMin(), hi = s->localMax();
    // Negating coordinates keeps the corner order tied to the picture, so a flipped bottom-left
    // corner lands on the right.
    float fx = _flipX ? -1.0f : 1.0f, fy = _flipY ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return m.MultiplyPoint({x * fx, y * fy, 0}); };
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Bounds SpriteRenderer::bounds() const {
    std::array<Vector3, 4> c = WorldCorners();
    // Grows from a zero-size box at the first corner; without a sprite all four coincide and it
    // stays empty.
    Bounds b(c[0], {});
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
    return b;
}

bool SpriteRenderer::DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b) {
    if (a._sortingOrder != b._sortingOrder) return a._sortingOrder < b._sortingOrder;
    float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za > zb;
    // The id settles ties, since the enabled list has no dependable order.
    return a.instanceId() < b.instanceId();
}

}  // namespace engine
