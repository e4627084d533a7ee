/*
 * Turns a layer name or index into a one-bit mask. Names are resolved to an index and then take
 * the index path, so the range check and the shift exist once.
 */
#include "framework/Helpers/LayerHelper.hpp"

#include <string>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"

namespace Tavelic::Helpers {

std::int32_t LayerHelper::ConvertNameToMask(std::string_view layer) {
    const int index = engine::LayerMask::NameToLayer(layer);
    if (index < 0) {
        engine::Log::Error("LayerHelper: no layer is named \"" + std::string(layer) + "\"");
        return 0;
    }
    return ConvertIndexToMask(index);
}

std::int32_t LayerHelper::ConvertIndexToMask(std::int32_t layerIndex) {
    // Has to precede the shift, which is undefined for negative counts and for 32 or more.
    if (!engine::LayerMask::IsValidLayer(layerIndex)) {
        engine::Log::Error("LayerHelper: layer index " + std::to_string(layerIndex) + " is outside 0-" +
                           std::to_string(engine::LAYER_COUNT - 1));
        return 0;
    }
    // Shift as unsigned: bit 31 is the sign bit of the mask.
    return static_cast<std::int32_t>(std::uint32_t{1} << layerIndex);
}

}  // namespace Tavelic::Helpers
