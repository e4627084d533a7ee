/*
 * Stores the settings of a UI branch and answers, by walking up from an object, whether
 * interaction is allowed there.
 */
#include "engine/ui/graphics/CanvasGroup.hpp"

#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/ComponentLookup.hpp"

namespace engine {

void CanvasGroup::DescribeFields(FieldTable<CanvasGroup>& fields) {
    fields.Add("_alpha", &CanvasGroup::_alpha)
        .Add("_interactable", &CanvasGroup::_interactable)
        .Add("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Add("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isnan(alpha) ? 0.0f : Clamp01(alpha); }

// The nearest groups are asked first, and disabled groups have no say. A group that is not
// interactable blocks even if it also ignores its parents, because that test comes first; an
// interactable one that ignores its parents ends the walk, so a blocking group higher up has no
// effect.
bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->sceneObject().components()) {
            if (!c || !ui_detail::IsA<CanvasGroup>(*c)) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->isActiveAndEnabled()) continue;
            if (!g->_interactable) return false;
            if (g->_ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
