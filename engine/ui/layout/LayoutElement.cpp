/*
 * Combines the sizes offered by an object's components into one minimum, preferred or flexible
 * value per axis, and decides whether the object joins its parent's layout. The LayoutElement
 * setters store values as given, negative ones included, and mark the layout dirty; the
 * LayoutUtility queries read the components afresh on each call, so there is no cached result to
 * refresh.
 */
#include "engine/ui/layout/LayoutElement.hpp"

#include <algorithm>
#include <climits>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

// ---------------------------------------------------------------- LayoutElement

void LayoutElement::DescribeFields(FieldTable<LayoutElement>& fields) {
    fields.Add("_ignoreLayout", &LayoutElement::_ignoreLayout)
        .Add("_minWidth", &LayoutElement::_minWidth)
        .Add("_minHeight", &LayoutElement::_minHeight)
        .Add("_preferredWidth", &LayoutElement::_preferredWidth)
        .Add("_preferredHeight", &LayoutElement::_preferredHeight)
        .Add("_flexibleWidth", &LayoutElement::_flexibleWidth)
        .Add("_flexibleHeight", &LayoutElement::_flexibleHeight)
        .Add("_layoutPriority", &LayoutElement::_layoutPriority);
}

// Marks the parent as well as the object itself, because a group on the parent reads these sizes
// to place this child. Without a UISystem or a RectTransform there is nothing to mark.
void LayoutElement::SetDirty() const {
    UISystem* ui = UISystem::instance();
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!ui || !r) return;
    ui->MarkLayoutDirty(*r);
    if (RectTransform* p = r->parentRect()) ui->MarkLayoutDirty(*p);
}

void LayoutElement::SetIgnoreLayout(bool value) {
    _ignoreLayout = value;
    SetDirty();
}
void LayoutElement::SetMinWidth(float value) {
    _minWidth = value;
    SetDirty();
}
void LayoutElement::SetPreferredWidth(float value) {
    _preferredWidth = value;
    SetDirty();
}
void LayoutElement::SetFlexibleWidth(float value) {
    _flexibleWidth = value;
    SetDirty();
}
void LayoutElement::SetMinHeight(float value) {
    _minHeight = value;
    SetDirty();
}
void LayoutElement::SetPreferredHeight(float value) {
    _preferredHeight = value;
    SetDirty();
}
void LayoutElement::SetFlexibleHeight(float value) {
    _flexibleHeight = value;
    SetDirty();
}

// ---------------------------------------------------------------- LayoutUtility

namespace {

enum class Kind { Min, Preferred, Flexible };

// Scans the components once, keeping the best priority seen so far. If an image offers 64 at
// priority 0 and a LayoutElement 40 at priority 1, the result is 40; if the LayoutElement leaves
// the value at -1, the 64 stands. When no component sets the value, the result is 0.
float Property(const RectTransform& rect, int axis, Kind kind) {
    float result = 0;
    int priority = INT_MIN;
    for (const auto& c : rect.sceneObject().components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        float v;
        switch (kind) {
            case Kind::Min:
                v = axis == 0 ? e->minWidth() : e->minHeight();
                break;
            case Kind::Preferred:
                v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
                break;
            case Kind::Flexible:
            default:
                v = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
                break;
        }
        // This must come before the priority check, or an unset value of high priority would hide
        // a set one below it.
        if (!(v >= 0)) continue;  // not set (NaN counts as not set)
        int p = e->layoutPriority();
        if (p > priority) {
            priority = p;
            result = v;
        } else if (p == priority) {
            result = std::max(result, v);
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Property(rect, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    // The two values may come from different components, so a minimum of 80 beside a preferred
    // size of 50 yields 80.
    return std::max(Property(rect, axis, Kind::Min), Property(rect, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, axis, Kind::Flexible);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    // Inactive objects give up their place, and one enabled LayoutElement with ignoreLayout is
    // enough to exclude an active one.
    if (!rect.sceneObject().activeInHierarchy()) return false;
    for (LayoutElement* e : rect.sceneObject().GetComponents<LayoutElement>())
        if (e->isActiveAndEnabled() && e->ignoreLayout()) return false;
    return true;
}

}  // namespace engine
