/*
 * Tells the ComponentRegistry about the UI toolkit's component classes, one Register call for each
 * class, so that asset files can use them.
 */
#include "engine/ui/UIComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/PhysicsRaycaster.hpp"
#include "engine/ui/events/ScrollRect.hpp"
#include "engine/ui/events/Selectable.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Mask.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

// A UI component class that asset files should be able to use needs its own line here.
// LayoutGroup, the type the layout code searches for, is not registered itself; the horizontal,
// vertical and grid groups are.
void RegisterUIComponents() {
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
    // Registered apart from Mask: the canvas walk clips children for both, but only a Mask can
    // also hide the graphics of its own object.
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<PhysicsRaycaster>();
}

}  // namespace engine
