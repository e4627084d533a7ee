#pragma once
// Moves a whole hierarchy to one layer.

#include <string_view>

#include "engine/core/SceneObject.hpp"

namespace Tavelic::Extensions {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    /// The object and everything below it (inactive ones too, depth first,
    /// parent before children) go to layer 0-31. Any other index changes
    /// nothing and is logged.
    static void ChangeLayerRecursively(engine::SceneObject& sceneObject, int layerIndex);
    /// The same by layer name; an unknown name changes nothing and is logged.
    static void ChangeLayerRecursively(engine::SceneObject& sceneObject, std::string_view layer);
};

}  // namespace Tavelic::Extensions
