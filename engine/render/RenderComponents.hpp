#pragma once
// Makes the rendering components (Camera, SpriteRenderer, FollowCamera)
// known to the asset loaders. Calling it again is harmless.

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
