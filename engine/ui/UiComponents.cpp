/*
 * Connects the UI components to the asset code. RegisterUiComponents makes the component types
 * known to ComponentRegistry, and the DescribeFields functions bind names to members, so it has to
 * run before anything looks these types up in the registry.
 */
#include "engine/ui/UiComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/PhysicsRaycaster.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

void RectOffset::DescribeFields(FieldTable<RectOffset>& fields) {
    fields.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
}

void PhysicsRaycaster::DescribeFields(FieldTable<PhysicsRaycaster>& fields) {
    // The string is the field's name in the table, leading underscore included. It is separate
    // from the member's name, so renaming the member leaves it as it is.
    fields.Add("_eventMask", &PhysicsRaycaster::_eventMask);
}

// Each type is registered by itself: Selectable has its own entry although Button derives from it,
// and the concrete layout groups are listed rather than LayoutGroup. A new component needs its own
// line here.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Selectable>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<PhysicsRaycaster>();
}

}  // namespace engine
