#pragma once
// Switches single layers of the event mask of the pointer-event ray caster.

#include <string_view>

#include "engine/ui/events/PhysicsRaycaster.hpp"

namespace Tavelic::Extensions {

class PhysicsExtensions {
public:
    PhysicsExtensions() = delete;
    /// An unknown layer name changes nothing (and is logged).
    static void SetLayerEventEnabled(engine::PhysicsRaycaster& raycaster, std::string_view layer, bool value);
    /// False for an unknown layer name.
    static bool IsLayerEnabled(const engine::PhysicsRaycaster& raycaster, std::string_view layer);
};

}  // namespace Tavelic::Extensions
