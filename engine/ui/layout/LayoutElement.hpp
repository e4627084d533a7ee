#pragma once
// Sizes that layout groups and content size fitters read from a child:
// minimum, preferred and flexible (a share of spare room), per axis.
//
// Several components of one object may offer sizes (an image its natural
// size, a text its extent, a layout group what its children need, a
// LayoutElement what its author set). Per value, the component with the
// highest priority that sets it (a value of 0 or more) wins; among equals
// the largest. The preferred size is never below the minimum. An object
// whose LayoutElement has ignoreLayout is left out of its parent's group.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

template <typename T>
class FieldTable;
class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Negative: not set by this element.
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

/// Sizes set by hand; overrides what other components of the object offer.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    static void DescribeFields(FieldTable<LayoutElement>& fields);

    bool ignoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return _minWidth; }
    void SetMinWidth(float value);
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value);
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value);
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float value);
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value);
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value);
    int layoutPriority() const override { return _layoutPriority; }

protected:
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }

private:
    void SetDirty() const;

    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

/// Reading the combined sizes of an object (axis 0: width, 1: height).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    /// True when the object takes part in its parent's layout group.
    static bool TakesPartInLayout(const RectTransform& rect);
};

}  // namespace engine
