/*
 * Turns a layer name into mask bits, then sets, clears or tests them in the camera's culling mask.
 */
#include "framework/Extensions/CameraExtensions.hpp"

#include "framework/Helpers/LayerHelper.hpp"

namespace Tavelic::Extensions {

void CameraExtensions::SetLayerCullingEnabled(engine::Camera& camera, std::string_view layer, bool value) {
    std::int32_t bit = Helpers::LayerHelper::ConvertNameToMask(layer);
    std::int32_t mask = camera.cullingMask();
    // With mask 0101 and bit 0100, true keeps 0101 and false gives 0001; a zero bit leaves the
    // mask as it was.
    camera.SetCullingMask(value ? (mask | bit) : (mask & ~bit));
}

bool CameraExtensions::IsLayerCullingEnabled(const engine::Camera& camera, std::string_view layer) {
    std::int32_t bit = Helpers::LayerHelper::ConvertNameToMask(layer);
    return bit != 0 && (camera.cullingMask() & bit) != 0;
}

}  // namespace Tavelic::Extensions
