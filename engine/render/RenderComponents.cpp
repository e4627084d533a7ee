/*
 * Hands the camera, sprite and follow-camera types to the component registry in one call, which
 * keeps no state of its own.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<FollowCamera>();
}

}  // namespace engine
