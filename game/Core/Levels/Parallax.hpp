#pragma once
// Moves a backdrop layer against the camera's motion by a sensitivity
// factor, per axis, with optional limits on its local position. Works from
// its first frame on; z always follows. A layer at a scene root moves under
// the main camera when it starts, keeping its local pose.

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Transform;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Levels {

class Parallax : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<Parallax>& fields);

    float sensitivity() const { return _sensitivity; }
    engine::Vector3 lastCameraPosition() const { return _lastCameraPosition; }
    engine::Vector3 lastLocalPosition() const { return _lastLocalPosition; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    float _sensitivity = 0.5f;
    bool _moveHorizontal = true;
    bool _moveVertical = false;
    bool _useHorizontalLimits = false;
    bool _useVerticalLimits = false;
    engine::Vector2 _limitMin{};
    engine::Vector2 _limitMax{};
    engine::Handle<engine::Transform> _cameraTransform;
    engine::Vector3 _lastCameraPosition{};
    engine::Vector3 _lastLocalPosition{};
};

}  // namespace Tavelic::Haulstead::Core::Levels
