/*
 * Puts an object and its whole subtree on one layer. Both public overloads settle the layer index
 * before Apply starts, so a bad index or name cannot leave the hierarchy half changed.
 */
#include "framework/Extensions/SceneObjectExtensions.hpp"

#include <string>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"

namespace Tavelic::Extensions {

namespace {
// Recurses one call deeper per hierarchy level and does not check the index; callers must do that
// first.
void Apply(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (engine::Transform* child : o.transform().children()) Apply(child->sceneObject(), layer);
}
}  // namespace

void SceneObjectExtensions::ChangeLayerRecursively(engine::SceneObject& sceneObject, int layerIndex) {
    if (!engine::LayerMask::IsValidLayer(layerIndex)) {
        engine::Log::Error("SceneObjectExtensions.ChangeLayerRecursively: layer " + std::to_string(layerIndex) +
                           " is outside 0-31; " + sceneObject.name() + " keeps its layers");
        return;
    }
    Apply(sceneObject, layerIndex);
}

void SceneObjectExtensions::ChangeLayerRecursively(engine::SceneObject& sceneObject, std::string_view layer) {
    int index = engine::LayerMask::NameToLayer(layer);
    // Layer 0 is valid, so only a negative index means that the name is unknown.
    if (index < 0) {
        engine::Log::Error("SceneObjectExtensions.ChangeLayerRecursively: no layer is named \"" + std::string(layer) +
                           "\"; " + sceneObject.name() + " keeps its layers");
        return;
    }
    Apply(sceneObject, index);
}

}  // namespace Tavelic::Extensions
