/*
 * Keeps a rectangle's anchored position and its transform's local position in step, and carries
 * geometry changes to child rectangles and the layout system. The two directions share _anchored
 * and _lastLocal: ApplyLocal computes the local position from _anchored, while EnsureSynced
 * derives _anchored again when the local position no longer matches _lastLocal. Changes of
 * anchors, pivot and size run through ChangeGeometry, which syncs first, changes, then reapplies.
 * The property getters go through Observe, so a read may run pending layout work; RawSize and
 * RawRect don't.
 */
#include "engine/ui/layout/RectTransform.hpp"

#include <cmath>
#include <limits>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/events/EventSystem.hpp"

namespace engine {

template <>
struct FieldCodec<detail::AnchoredPositionField> {
    // Only parks the value: turning it into a local position needs the anchors and the parent, so
    // that is left to EnsureSynced.
    static void Read(detail::AnchoredPositionField& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        Vector2 v;
        FieldCodec<Vector2>::Read(v, in, ctx, at);
        out.pending = v;
    }
    // With an owner this reads through anchoredPosition(), which flushes layouts and takes in
    // direct moves. Without one it writes the parked value, or zero if there is none.
    static void Write(const detail::AnchoredPositionField& value, JSON& out, WriteContext& ctx) {
        Vector2 v = value.owner ? value.owner->anchoredPosition() : value.pending.value_or(Vector2{});
        FieldCodec<Vector2>::Write(v, out, ctx);
    }
};

void RectTransform::DescribeFields(FieldTable<RectTransform>& fields) {
    fields.Add("_anchorMin", &RectTransform::_anchorMin)
        .Add("_anchorMax", &RectTransform::_anchorMax)
        .Add("_pivot", &RectTransform::_pivot)
        .Add("_anchoredPosition", &RectTransform::_authored)
        .Add("_sizeDelta", &RectTransform::_sizeDelta);
}

RectTransform::RectTransform() {
    _authored.owner = this;
    // NaN equals nothing, so the comparison in EnsureSynced fails for any starting position. A
    // zero here would match an object at its parent's origin and leave its anchored position
    // underived.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    _lastLocal = {NaN, NaN};  // nothing in step yet: the first read derives from the pose
}

RectTransform::~RectTransform() = default;

// ---------------------------------------------------------------- internals

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->RawSize() : Vector2{};
}

// Recurses upwards through ParentSize. With a parent 200 wide, anchors at 0.25 and 0.75 and a
// sizeDelta of 10, the width is 200 * 0.5 + 10 = 110.
Vector2 RectTransform::RawSize() const {
    Vector2 ps = ParentSize();
    return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::RawRect() const {
    Vector2 s = RawSize();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// For a parent 200 wide with pivot 0.5, pr.x is -100, so anchors at 0.25 and 0.75 lie at -50 and
// 50; a pivot of 0 here gives -50, a pivot of 1 gives 50. Without a rect parent the reference is
// zero and the anchored position equals the local one.
Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->RawRect();
    Vector2 lo{pr.x + _anchorMin.x * pr.width, pr.y + _anchorMin.y * pr.height};
    Vector2 hi{pr.x + _anchorMax.x * pr.width, pr.y + _anchorMax.y * pr.height};
    return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

void RectTransform::ApplyLocal() const {
    Vector2 want = AnchorReference() + _anchored;
    Vector3 lp = localPosition();
    if (lp.x != want.x || lp.y != want.y) const_cast<RectTransform*>(this)->SetLocalPosition({want.x, want.y, lp.z});
    // Recording the written place keeps the next EnsureSynced from taking this write for a move
    // made from outside.
    _lastLocal = want;
}

void RectTransform::EnsureSynced() const {
    // A parked authored value wins over the current local position, and is applied once.
    if (_authored.pending) {
        _anchored = *_authored.pending;
        _authored.pending.reset();
        ApplyLocal();
        return;
    }
    Vector2 local = localPosition().xy();
    if (!(local == _lastLocal)) {
        // With the reference at -50, a transform moved directly to x = 20 gets an anchored x of
        // 70.
        _anchored = local - AnchorReference();
        _lastLocal = local;
    }
}

void RectTransform::Observe() const {
    if (UISystem* ui = UISystem::instance()) ui->FlushLayout();
    EnsureSynced();
}

// Must run before this rectangle's size or pivot changes, because a child's direct move has to be
// measured against the old reference point. It descends only below stretched children: one with
// both anchors at a point keeps its size, so the references of its own children stay put.
void RectTransform::SyncChildren(const RectTransform& t) {
    for (Transform* c : t.children())
        if (auto* r = dynamic_cast<RectTransform*>(c)) {
            r->EnsureSynced();
            if (r->_anchorMin.x != r->_anchorMax.x || r->_anchorMin.y != r->_anchorMax.y) SyncChildren(*r);
        }
}

void RectTransform::ReapplyChildren(const RectTransform& t) {
    for (Transform* c : t.children())
        if (auto* r = dynamic_cast<RectTransform*>(c)) {
            r->ApplyLocal();
            if (r->_anchorMin.x != r->_anchorMax.x || r->_anchorMin.y != r->_anchorMax.y) ReapplyChildren(*r);
        }
}

// Both syncs come before the change; afterwards a direct move would be measured against the new
// geometry and come out wrong.
template <typename F>
void RectTransform::ChangeGeometry(F&& change) {
    EnsureSynced();
    SyncChildren(*this);
    Vector2 oldSize = RawSize();
    Vector2 oldPivot = _pivot;
    change();
    ApplyLocal();
    Vector2 newSize = RawSize();
    // Child references depend on this rectangle's size and pivot alone. Moving the pivot from 0 to
    // 0.5 at width 200 shifts its left edge from 0 to -100, so the children must follow even
    // though the size is the same.
    if (!(newSize == oldSize) || !(oldPivot == _pivot)) ReapplyChildren(*this);
    if (!(newSize == oldSize)) MarkLayoutOfSelfAndParent();
}

// Marks this rectangle, whose children may need arranging in the new size, and the parent, which
// may place this one by its size.
void RectTransform::MarkLayoutOfSelfAndParent() const {
    UISystem* ui = UISystem::instance();
    if (!ui) return;
    ui->MarkLayoutDirty(*const_cast<RectTransform*>(this));
    if (RectTransform* p = parentRect()) ui->MarkLayoutDirty(*p);
}

// ---------------------------------------------------------------- hooks

void RectTransform::OnCreated() {
    EnsureSynced();
    _lastParent = parent();
    if (UISystem* ui = UISystem::instance())
        if (RectTransform* p = parentRect()) ui->MarkLayoutDirty(*p);
}

void RectTransform::OnEnabled() {
    if (UISystem* ui = UISystem::instance())
        if (RectTransform* p = parentRect()) ui->MarkLayoutDirty(*p);
}

void RectTransform::OnDisabled() {
    UISystem* ui = UISystem::instance();
    if (!ui) return;
    if (RectTransform* p = parentRect()) ui->MarkLayoutDirty(*p);
    // First component of its object: pressed handlers on it hear their
    // release before any of them is disabled.
    ui->eventSystem().OnObjectDeactivating(sceneObject());
}

void RectTransform::OnTransformParentChanged() {
    if (_authored.pending) {
        EnsureSynced();
    } else {
        // A local position that changed along with the parent, as when the world place is kept, is
        // taken as a direct move: the anchored position is derived from it against the new parent.
        Vector2 local = localPosition().xy();
        if (local == _lastLocal)
            ApplyLocal();  // the local pose was kept: keep the anchored position too
        else
            EnsureSynced();
    }
    Transform* now = parent();
    if (now != _lastParent.Get()) {
        if (UISystem* ui = UISystem::instance()) {
            // The cast gives null for a missing or plain parent, so only rect parents are marked,
            // the old for losing a child and the new for gaining one.
            if (auto* old = dynamic_cast<RectTransform*>(_lastParent.Get())) ui->MarkLayoutDirty(*old);
            if (auto* p = dynamic_cast<RectTransform*>(now)) ui->MarkLayoutDirty(*p);
        }
        _lastParent = now;
    }
}

// ---------------------------------------------------------------- properties

Vector2 RectTransform::anchorMin() const {
    Observe();
    return _anchorMin;
}
Vector2 RectTransform::anchorMax() const {
    Observe();
    return _anchorMax;
}
Vector2 RectTransform::pivot() const {
    Observe();
    return _pivot;
}
Vector2 RectTransform::anchoredPosition() const {
    Observe();
    return _anchored;
}
Vector2 RectTransform::sizeDelta() const {
    Observe();
    return _sizeDelta;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeGeometry([&] { _anchorMin = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeGeometry([&] { _anchorMax = value; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeGeometry([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 value) {
    ChangeGeometry([&] { _pivot = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeGeometry([&] { _sizeDelta = value; });
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // Uses up a parked authored value first; left pending, it would overwrite the new position at
    // the next sync.
    EnsureSynced();
    _anchored = value;
    ApplyLocal();
}

Vector2 RectTransform::offsetMin() const {
    Observe();
    return {_anchored.x - _sizeDelta.x * _pivot.x, _anchored.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    Observe();
    return {_anchored.x + _sizeDelta.x * (1 - _pivot.x), _anchored.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one. With anchored 10, size 100 and pivot
// 0.5 the offsets are -40 and 60; setting the minimum to -20 gives size 80 and anchored 20, so the
// maximum stays 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    ChangeGeometry([&] {
        _sizeDelta -= offset;
        _anchored += Vector2{offset.x * (1 - _pivot.x), offset.y * (1 - _pivot.y)};
    });
}

// The mirror case: from the same start, setting the maximum to 80 gives size 120 and anchored 20,
// and the minimum stays at -40.
void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    ChangeGeometry([&] {
        _sizeDelta += offset;
        _anchored += Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
    });
}

Rect RectTransform::rect() const {
    Observe();
    return RawRect();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // The corners come before the matrix because rect() may run layouts that move this transform.
    std::array<Vector3, 4> c = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& p : c) p = m.MultiplyPoint(p);
    return c;
}

// Solves RawSize for sizeDelta: for a width of 150 in a parent 200 wide with anchors at 0.25 and
// 0.75, sizeDelta.x becomes 150 - 100 = 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    ChangeGeometry([&] {
        Vector2 ps = ParentSize();
        if (axis == Axis::Horizontal)
            _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
        else
            _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    ChangeGeometry([&] {
        float& aMin = vertical ? _anchorMin.y : _anchorMin.x;
        float& aMax = vertical ? _anchorMax.y : _anchorMax.x;
        float& sd = vertical ? _sizeDelta.y : _sizeDelta.x;
        float& pos = vertical ? _anchored.y : _anchored.x;
        float pv = vertical ? _pivot.y : _pivot.x;
        aMin = anchor;
        aMax = anchor;
        sd = size;
        // With inset 10, size 40 and pivot 0.5, the left edge gives 10 + 20 = 30 and the top edge
        // gives -10 - 20 = -30, since insets from the top or right run in the negative direction.
        pos = end ? -inset - size * (1 - pv) : inset + size * pv;
    });
}

}  // namespace engine
