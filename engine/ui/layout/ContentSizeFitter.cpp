/*
 * Resizes the object's own rectangle to the minimum or preferred size that LayoutUtility reads
 * from its components. Changing a mode, enabling or disabling only marks the rectangle dirty; the
 * resizing happens when SetLayoutHorizontal and SetLayoutVertical call Fit for their axis.
 */
#include "engine/ui/layout/ContentSizeFitter.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

void ContentSizeFitter::DescribeFields(FieldTable<ContentSizeFitter>& fields) {
    fields.Add("_horizontalFit", &ContentSizeFitter::_horizontalFit)
        .Add("_verticalFit", &ContentSizeFitter::_verticalFit);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    _horizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    _verticalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty() const {
    if (UISystem* ui = UISystem::instance())
        if (auto* r = dynamic_cast<RectTransform*>(&transform())) ui->MarkLayoutDirty(*r);
}

void ContentSizeFitter::OnCreated() {
    // Fit and SetDirty skip objects without a RectTransform, so a plain transform is replaced at
    // creation.
    if (!dynamic_cast<RectTransform*>(&transform())) sceneObject().ReplaceTransform<RectTransform>();
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? _horizontalFit : _verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* r = dynamic_cast<RectTransform*>(&transform());
    if (!r) return;
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*r, axis) : LayoutUtility::GetPreferredSize(*r, axis);
    Vector2 current = r->RawSize();
    // An axis that already has its size is left alone, so a repeated pass over settled content
    // writes nothing to the rectangle.
    if ((axis == 0 ? current.x : current.y) == size) return;
    r->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
