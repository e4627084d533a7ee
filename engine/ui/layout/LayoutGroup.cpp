/*
 * Gives layout groups their shared base and implements rows and columns on top of it. Totals are
 * collected from the children that take part; then the horizontal and vertical passes position
 * those children inside the padding. The vertical pass comes last and ends by recording the
 * children and the group's size, which ChildrenChangedSinceLayout later compares with the current
 * state. Setters only mark the rectangle dirty through the UISystem.
 */
#include "engine/ui/layout/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

// ---------------------------------------------------------------- base

void LayoutGroup::DescribeFields(FieldTable<LayoutGroup>& fields) {
    fields.Add("_padding", &LayoutGroup::_padding).Add("_childAlignment", &LayoutGroup::_childAlignment);
}

LayoutGroup::~LayoutGroup() = default;

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding == _padding) return;
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == _childAlignment) return;
    _childAlignment = alignment;
    SetDirty();
}

// Despite being const, this can replace the object's transform when it is not a RectTransform, so
// callers always get a valid reference.
RectTransform& LayoutGroup::rectTransform() const {
    if (auto* r = dynamic_cast<RectTransform*>(&transform())) return *r;
    return *sceneObject().ReplaceTransform<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform().children())
        if (auto* r = dynamic_cast<RectTransform*>(c); r && LayoutUtility::TakesPartInLayout(*r)) out.push_back(r);
    return out;
}

void LayoutGroup::SetDirty() const {
    if (UISystem* ui = UISystem::instance())
        if (auto* r = dynamic_cast<RectTransform*>(&transform())) ui->MarkLayoutDirty(*r);
}

// Compares children by position, so a reorder counts as a change just like an added child or one
// that starts or stops taking part. Remembered pointers are compared but not followed.
bool LayoutGroup::ChildrenChangedSinceLayout() const {
    const auto& children = transform().children();
    if (children.size() != _arranged.size()) return true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto* r = dynamic_cast<const RectTransform*>(children[i]);
        bool takesPart = r && LayoutUtility::TakesPartInLayout(*r);
        if (_arranged[i].first != children[i] || _arranged[i].second != takesPart) return true;
    }
    auto* self = dynamic_cast<const RectTransform*>(&transform());
    return self && !(self->RawSize() == _arrangedSize);
}

// Records every child, including those left out of the layout, because the comparison walks the
// full child list index by index.
void LayoutGroup::RememberArrangement() {
    _arranged.clear();
    for (Transform* c : transform().children()) {
        auto* r = dynamic_cast<RectTransform*>(c);
        _arranged.emplace_back(c, r && LayoutUtility::TakesPartInLayout(*r));
    }
    _arrangedSize = rectTransform().RawSize();
}

// Splits the room left after content and padding according to the alignment. In a width of 300
// with padding 10 left and 20 right, content of 200 leaves 70; an alignment fraction of 0.5 starts
// it at 10 + 35 = 45. Content that is too large makes the surplus negative, which moves the start
// back instead.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float available = axis == 0 ? rectTransform().RawSize().x : rectTransform().RawSize().y;
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) +
           surplus * AlignmentOnAxis(_childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child without resizing it, by passing its current size back in.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vector2 size = child.RawSize();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

void LayoutGroup::OnCreated() { (void)rectTransform(); }

void LayoutGroup::OnEnabled() {
    UISystem::Ensure().AddLayoutGroup(*this);
    _arranged.clear();
    // An empty list alone would match a group without children, so the size is also set to a value
    // that an ordinary rectangle does not have. The next comparison then reports a change.
    _arrangedSize = {-1, -1};
    SetDirty();
}

// Marks the parent rather than the group itself: this group stops arranging its children, but a
// group above may have used the sizes it offered.
void LayoutGroup::OnDisabled() {
    UISystem* ui = UISystem::instance();
    if (!ui) return;
    ui->RemoveLayoutGroup(*this);
    if (auto* r = dynamic_cast<RectTransform*>(&transform()))
        if (RectTransform* p = r->parentRect()) ui->MarkLayoutDirty(*p);
}

// ---------------------------------------------------------------- row / column

void HorizontalOrVerticalLayoutGroup::DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& fields) {
    LayoutGroup::DescribeFields(fields.Base<LayoutGroup>());
    fields.Add("_spacing", &HorizontalOrVerticalLayoutGroup::_spacing)
        .Add("_childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::_childForceExpandWidth)
        .Add("_childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::_childForceExpandHeight)
        .Add("_childControlWidth", &HorizontalOrVerticalLayoutGroup::_childControlWidth)
        .Add("_childControlHeight", &HorizontalOrVerticalLayoutGroup::_childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    _spacing = spacing;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool value) {
    _childForceExpandWidth = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool value) {
    _childForceExpandHeight = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool value) {
    _childControlWidth = value;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool value) {
    _childControlHeight = value;
    SetDirty();
}

// A child whose size is not controlled counts with its current size as both minimum and preferred,
// and its own flexible value is ignored. Force expand still raises flexible to at least 1, so such
// a child can get a larger slot without being resized.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        Vector2 s = child.RawSize();
        min = axis == 0 ? s.x : s.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Along the stacking direction sizes add up; across it the largest child decides. With combined
// padding 20, spacing 5 and minimums 50 and 30, a row needs 20 + 55 + 35 - 5 = 105 in width.
LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) const {
    RectOffset pad = padding();
    float combinedPadding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
    bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    Totals t{combinedPadding, combinedPadding, 0};
    // True for the width of a column and the height of a row, the axis on which children do not
    // follow one another.
    bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            t.min = std::max(min + combinedPadding, t.min);
            t.preferred = std::max(preferred + combinedPadding, t.preferred);
            t.flexible = std::max(flexible, t.flexible);
        } else {
            t.min += min + _spacing;
            t.preferred += preferred + _spacing;
            t.flexible += flexible;
        }
    }
    // The loop added a spacing after each child, so the last one is taken back. An empty group
    // added none and keeps its bare padding.
    if (!alongOtherAxis && !children.empty()) {
        t.min -= _spacing;
        t.preferred -= _spacing;
    }
    t.min = std::max(0.0f, t.min);
    // Negative spacing can push the sums below zero or out of order; after this, 0 <= min <=
    // preferred holds for ordinary numbers.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Vector2 rs = rectTransform().RawSize();
    float size = axis == 0 ? rs.x : rs.y;
    bool control = axis == 0 ? _childControlWidth : _childControlHeight;
    bool expand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    float alignment = AlignmentOnAxis(childAlignment(), axis);
    RectOffset pad = padding();
    bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = rectChildren();

    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A flexible child may fill the inner space, any other stops at its preferred size.
            // With 200 inside, minimum 50 and preferred 120, the child gets 120, or 200 if
            // flexible. The minimum holds even when it exceeds the inner space.
            float required = Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                Vector2 cs = child->RawSize();
                // The child keeps its size and is aligned inside the slot computed for it.
                float offsetInCell = (required - (axis == 0 ? cs.x : cs.y)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    Totals totals = CalcAlongAxis(axis, isVertical);
    float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
    float itemFlexibleMultiplier = 0;
    // Spare room goes to one of two uses. If no child is flexible, the whole block is shifted by
    // the alignment; otherwise the children share it by weight. A surplus of 200 with weights 1
    // and 3 gives a multiplier of 50, so they grow by 50 and 150.
    float surplus = size - totals.preferred;
    if (surplus > 0) {
        if (totals.flexible == 0)
            pos = GetStartOffset(axis,
                                 totals.preferred - static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical()));
        else if (totals.flexible > 0)
            itemFlexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0;
    // Below the preferred total, all children shrink by the same fraction of their range. Size 150
    // between totals 100 and 300 gives 0.25, so a child with minimum 40 and preferred 120 gets 60.
    // The check avoids dividing by zero when the totals are equal.
    if (totals.min != totals.preferred) minMaxLerp = Clamp01((size - totals.min) / (totals.preferred - totals.min));

    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            Vector2 cs = child->RawSize();
            float offsetInCell = (childSize - (axis == 0 ? cs.x : cs.y)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay in
        // evenly computed slots.
        pos += childSize + _spacing;
    }
}

void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
    // Recorded after the last placement, so the stored size and child list describe the finished
    // layout.
    RememberArrangement();
}

void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
    RememberArrangement();
}

}  // namespace engine
