#pragma once
// Layout groups place (and may size) the children of their rectangle.
// Children take part while their object is active and they do not ignore
// layout (LayoutElement); they are pinned to the parent's left and top
// edges by the group. Positions count from the group's top-left corner
// inside its padding; childAlignment places the children's block in any
// spare room. A group also tells its own parent, and a content size fitter
// on its object, how much room its children need (ILayoutElement).
//
// The arrangement is redone when the group's settings change, when
// children come, go, are (de)activated, reordered or resized, and when the
// group's own size changes (see UISystem). Nothing here divides by a count
// or a size that may be 0.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/UITypes.hpp"
#include "engine/ui/layout/LayoutElement.hpp"

namespace engine {

template <typename T>
class FieldTable;
class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    static void DescribeFields(FieldTable<LayoutGroup>& fields);
    ~LayoutGroup() override;

    RectOffset padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    RectTransform& rectTransform() const;
    /// The children that take part, in sibling order.
    std::vector<RectTransform*> rectChildren() const;

    /// Places the children along x, then along y (the UI system calls these).
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // What the children need, padding included.
    float minWidth() const override { return CalculateTotals(0).min; }
    float preferredWidth() const override { return CalculateTotals(0).preferred; }
    float flexibleWidth() const override { return CalculateTotals(0).flexible; }
    float minHeight() const override { return CalculateTotals(1).min; }
    float preferredHeight() const override { return CalculateTotals(1).preferred; }
    float flexibleHeight() const override { return CalculateTotals(1).flexible; }

    /// The children or the group's size differ from the last arrangement.
    bool ChildrenChangedSinceLayout() const;

protected:
    LayoutGroup() = default;

    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual Totals CalculateTotals(int axis) const = 0;

    /// Asks for a new arrangement.
    void SetDirty() const;
    /// Where the children's block starts on an axis (from the left or top
    /// edge) when it needs this much room without the padding.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Pins a child to the left (axis 0) or top (axis 1) edge at pos, with
    /// the given size, or keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    /// Records what was arranged (for ChildrenChangedSinceLayout).
    void RememberArrangement();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<std::pair<const void*, bool>> _arranged;
    Vector2 _arrangedSize{-1, -1};
};

/// Children in one row (horizontal) or column (vertical), spacing apart.
/// With childControlWidth/Height the group sets the children's sizes from
/// their minimum, preferred and flexible sizes; otherwise they keep theirs.
/// childForceExpand gives every child a flexible share of at least 1, so
/// spare room is spread over all of them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<HorizontalOrVerticalLayoutGroup>& fields);

    float spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value);
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value);
    bool childControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value);
    bool childControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value);

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    Totals CalcAlongAxis(int axis, bool isVertical) const;
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
    bool _childControlWidth = false;
    bool _childControlHeight = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override;

protected:
    Totals CalculateTotals(int axis) const override { return CalcAlongAxis(axis, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override;

protected:
    Totals CalculateTotals(int axis) const override { return CalcAlongAxis(axis, true); }
};

}  // namespace engine
