/*
 * Shifts a layer's local position by the camera's movement since the last update, scaled by
 * _sensitivity and reversed. OnStart takes the two baselines, camera position and local position,
 * and OnUpdate advances both together after each step.
 */
#include "game/Core/Levels/Parallax.hpp"

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace Tavelic::Haulstead::Core::Levels {

void Parallax::DescribeFields(engine::FieldTable<Parallax>& fields) {
    fields.Add("_sensitivity", &Parallax::_sensitivity)
        .Add("_moveHorizontal", &Parallax::_moveHorizontal)
        .Add("_moveVertical", &Parallax::_moveVertical)
        .Add("_useHorizontalLimits", &Parallax::_useHorizontalLimits)
        .Add("_useVerticalLimits", &Parallax::_useVerticalLimits)
        .Add("_limitMin", &Parallax::_limitMin)
        .Add("_limitMax", &Parallax::_limitMax);
}

void Parallax::OnStart() {
    if (engine::Camera* camera = engine::Camera::main()) {
        _cameraTransform = &camera->transform();
        _lastCameraPosition = camera->transform().position();
        // A layer at a scene root (a level's themed backdrop) moves under
        // the camera with its local pose, as if it had been built there.
        if (!transform().parent()) transform().SetParent(&camera->transform(), false);
    }
    // Read after the possible change of parent, because later steps are taken in the parent's
    // space.
    _lastLocalPosition = transform().localPosition();
}

namespace {

float Limit(float v, bool use, float lo, float hi) {
    if (!use) return v;
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

void Parallax::OnUpdate() {
    // With both axes off the layer stays put, z included.
    if (!_moveHorizontal && !_moveVertical) return;
    const engine::Transform* camera = _cameraTransform.Get();
    if (!camera) return;
    const engine::Vector3 c = camera->position();
    engine::Vector3 p = _lastLocalPosition;
    // With a sensitivity of 0.5, a camera move of +2 shifts the layer by -1.
    if (_moveHorizontal) p.x -= (c.x - _lastCameraPosition.x) * _sensitivity;
    if (_moveVertical) p.y -= (c.y - _lastCameraPosition.y) * _sensitivity;
    p.x = Limit(p.x, _useHorizontalLimits, _limitMin.x, _limitMax.x);
    p.y = Limit(p.y, _useVerticalLimits, _limitMin.y, _limitMax.y);
    p.z -= (c.z - _lastCameraPosition.z) * _sensitivity;
    engine::Transform& self = transform();
    self.SetLocalPosition(p);
    _lastCameraPosition = c;
    // The limited position becomes the next baseline, so travel beyond a limit does not pile up
    // and the layer moves again as soon as the camera turns back.
    _lastLocalPosition = self.localPosition();
}

}  // namespace Tavelic::Haulstead::Core::Levels
