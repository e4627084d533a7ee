/*
 * Sets, clears or tests one layer's bit in a ray caster's event mask; LayerHelper turns the layer
 * name into that bit.
 */
#include "framework/Extensions/PhysicsExtensions.hpp"

#include "framework/Helpers/LayerHelper.hpp"

namespace Tavelic::Extensions {

void PhysicsExtensions::SetLayerEventEnabled(engine::PhysicsRaycaster& raycaster, std::string_view layer, bool value) {
    std::int32_t bit = Helpers::LayerHelper::ConvertNameToMask(layer);
    std::int32_t mask = raycaster.eventMask();
    // With mask 12 and bit 8, enabling leaves 12 and disabling gives 4; the other bits survive
    // either way.
    raycaster.SetEventMask(value ? (mask | bit) : (mask & ~bit));
}

bool PhysicsExtensions::IsLayerEnabled(const engine::PhysicsRaycaster& raycaster, std::string_view layer) {
    std::int32_t bit = Helpers::LayerHelper::ConvertNameToMask(layer);
    return bit != 0 && (raycaster.eventMask() & bit) != 0;
}

}  // namespace Tavelic::Extensions
