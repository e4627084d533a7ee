#pragma once
// Turns its object around a target point while the player drags with one
// finger or the mouse; a drag starts only on a press off the UI. The object
// keeps the distance measured by Initialize, and the pitch stays between
// _xMin and _xMax.

#include <functional>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "framework/Common/IInitializable.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Components {

class CameraOrbit : public engine::Behaviour, public virtual IInitializable {
public:
    static void DescribeFields(engine::FieldTable<CameraOrbit>& fields);

    bool isInitialized() const override { return _isInitialized; }
    /// Moves to startPosition, takes the target, looks at it (world up), then
    /// measures the pose as Initialize(onComplete).
    void Initialize(engine::Vector3 startPosition, engine::Transform* target, std::function<void()> onComplete = {});
    /// Takes yaw, pitch and distance to the target (or the world origin) from
    /// the current pose. May be called again to measure anew.
    void Initialize(std::function<void()> onComplete = {}) override;

    float yaw() const { return _y; }
    float pitch() const { return _x; }
    float distance() const { return _distance; }
    bool isScrollStarted() const { return _isScrollStarted; }
    engine::Transform* target() const { return _target.Get(); }

    /// The pitch wrapped into (-180, 180], then held to [min, max]; with min
    /// above max, anything below min becomes min and the rest max.
    static float ClampAngle(float angle, float min, float max);
    /// The rotation whose forward axis points along direction with no roll;
    /// identity for a zero direction.
    static engine::Quaternion LookRotation(engine::Vector3 direction);

protected:
    void OnUpdate() override;

private:
    engine::Vector3 Pivot() const;
    static bool IsPrimaryPointerOverUI();

    bool _isInitialized = false;
    float _xMin = -90.0f;
    float _xMax = 90.0f;
    float _rotationSpeed = 15.0f;
    engine::Handle<engine::Transform> _target;
    bool _isScrollStarted = false;
    float _y = 0.0f;
    float _x = 0.0f;
    float _distance = 0.0f;
};

}  // namespace Tavelic::Components
