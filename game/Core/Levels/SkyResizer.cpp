#include "game/Core/Levels/SkyResizer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace Tavelic::Haulstead::Core::Levels {

namespace {

// Relative comparison of screen ratios (1e-6 of the larger, with a floor of
// eight times the smallest positive float): any real change of shape refits.
bool RatioApproximately(float a, float b) {
    const float floor = 8.0f * std::numeric_limits<float>::denorm_min();
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), floor);
}

// The size the camera has once this frame's follow camera applies: zooms
// in follow mode change the lens, which reaches the camera after the late
// update.
float PendingCameraSize(engine::Camera& camera) {
    for (engine::FollowCamera* follow : engine::FollowCamera::enabledFollowCameras())
        if (follow->camera() == &camera) return follow->lens().orthographicSize;
    return camera.orthographicSize();
}

}  // namespace

void SkyResizer::DescribeFields(engine::FieldTable<SkyResizer>& fields) {
    fields.Add("_sprite", &SkyResizer::_sprite).Add("_camera", &SkyResizer::_camera).Add("_step", &SkyResizer::_step);
}

float SkyResizer::ScreenRatio() {
    const int height = engine::Application::screenHeight();
    return height != 0 ? static_cast<float>(engine::Application::screenWidth()) / static_cast<float>(height) : 0.0f;
}

bool SkyResizer::IsFitToScreen() const { return IsFitAtSize(0.0f); }

bool SkyResizer::IsFitAtSize(float cameraSize) const {
    const engine::SpriteRenderer* sprite = _sprite.Get();
    const engine::Camera* camera = _camera.Get();
    if (!sprite || !camera) return false;
    const engine::Bounds b = sprite->bounds();
    engine::Vector3 lo = camera->WorldToViewportPoint({b.min().x, b.min().y, b.center.z});
    engine::Vector3 hi = camera->WorldToViewportPoint({b.max().x, b.max().y, b.center.z});
    if (cameraSize > 0.0f && camera->orthographicSize() > 0.0f) {
        // Viewport coordinates of an orthographic camera scale about the
        // centre with 1 / size.
        const float k = camera->orthographicSize() / cameraSize;
        auto rescale = [k](engine::Vector3 v) {
            return engine::Vector3{0.5f + (v.x - 0.5f) * k, 0.5f + (v.y - 0.5f) * k, v.z};
        };
        lo = rescale(lo);
        hi = rescale(hi);
    }
    return lo.x < 0 && lo.y < 0 && hi.x > 1 && hi.y > 1;
}

void SkyResizer::FitToScreen() { FitAtSize(0.0f); }

void SkyResizer::FitAtSize(float cameraSize) {
    if (!_sprite || !_camera) return;
    engine::Transform& t = transform();
    for (int i = 0; !IsFitAtSize(cameraSize); ++i) {
        if (i == MAX_FIT_STEPS) {
            engine::Log::Error("SkyResizer: " + name() + " does not cover the view after " +
                               std::to_string(MAX_FIT_STEPS) + " steps; its step does not grow the sprite");
            return;
        }
        t.SetLocalScale(t.localScale() + _step);
    }
}

void SkyResizer::OnStart() {
    // A level scene cannot refer to the shared scene's camera: a sky without
    // one takes the main camera, and a sky at a scene root rides under it.
    if (!_camera) _camera = engine::Camera::main();
    if (engine::Camera* camera = _camera.Get(); camera && !transform().parent())
        transform().SetParent(&camera->transform(), false);
    FitToScreen();
    const engine::Camera* camera = _camera.Get();
    _initialCameraSize = camera ? camera->orthographicSize() : 0.0f;
    _initialScale = transform().localScale();
    _initialScreenRatio = ScreenRatio();
    _lastResizeCameraSize = _initialCameraSize;
    _started = true;
}

void SkyResizer::OnUpdate() {
    if (!RatioApproximately(ScreenRatio(), _initialScreenRatio)) FitToScreen();
}

void SkyResizer::ResizeTo(float cameraSize) {
    if (_initialCameraSize <= 0.0f) return;
    transform().SetLocalScale(_initialScale * (cameraSize / _initialCameraSize));
    _lastResizeCameraSize = cameraSize;
}

void SkyResizer::Resize() {
    if (const engine::Camera* camera = _camera.Get()) ResizeTo(camera->orthographicSize());
}

void SkyResizer::OnLateUpdate() {
    engine::Camera* camera = _camera.Get();
    if (!_started || !camera) return;
    const float size = PendingCameraSize(*camera);
    if (size == _lastResizeCameraSize) return;
    ResizeTo(size);
    // A scale taken from the first fit may fall short after the screen's
    // shape changed: refit against the size the camera is about to take.
    if (!RatioApproximately(ScreenRatio(), _initialScreenRatio)) FitAtSize(size);
}

}  // namespace Tavelic::Haulstead::Core::Levels
