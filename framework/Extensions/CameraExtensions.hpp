#pragma once
// Switches single layers of a camera's culling mask.

#include <string_view>

#include "engine/render/Camera.hpp"

namespace Tavelic::Extensions {

class CameraExtensions {
public:
    CameraExtensions() = delete;
    /// An unknown layer name changes nothing (and is logged).
    static void SetLayerCullingEnabled(engine::Camera& camera, std::string_view layer, bool value);
    /// False for an unknown layer name.
    static bool IsLayerCullingEnabled(const engine::Camera& camera, std::string_view layer);
};

}  // namespace Tavelic::Extensions
