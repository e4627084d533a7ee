#pragma once
// Two-finger pinch zoom. The camera's size follows the change in distance
// between the fingers since the gesture began: fingers together widen the
// view, apart narrow it. The size is the camera's orthographic size (our
// cameras have no perspective field of view).

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"

namespace Tavelic::Components {

class CameraZoom : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<CameraZoom>& fields);

    void SetCamera(engine::Camera* camera) { _camera = camera; }
    /// Size per unit of change in finger distance (viewport units).
    void SetSpeed(float speed) { _speed = speed; }
    void SetLimits(float min, float max) {
        _min = min;
        _max = max;
    }

    const std::optional<engine::Vector2>& firstTouchStartPosition() const { return _firstTouchStartPosition; }
    const std::optional<engine::Vector2>& secondTouchStartPosition() const { return _secondTouchStartPosition; }
    const std::optional<float>& startCameraSize() const { return _startCameraSize; }

protected:
    void OnUpdate() override;

private:
    engine::Vector2 ToViewport(engine::Vector2 screen) const;
    void EndGesture();

    engine::Handle<engine::Camera> _camera;
    float _speed = 1.0f;
    float _min = 1.0f;
    float _max = 10.0f;
    std::optional<engine::Vector2> _firstTouchStartPosition;
    std::optional<engine::Vector2> _secondTouchStartPosition;
    std::optional<float> _startCameraSize;
};

}  // namespace Tavelic::Components
