#pragma once
// Spins its object about its own axes at a constant rate, on scaled time.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Components {

class Rotator : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<Rotator>& fields);

    void SetDirection(engine::Vector3 direction) { _direction = direction; }
    void SetSpeed(float speed) { _speed = speed; }

protected:
    void OnUpdate() override;

private:
    /// Euler angles per unit of speed per second.
    engine::Vector3 _direction{};
    float _speed = 0.0f;
};

}  // namespace Tavelic::Components
