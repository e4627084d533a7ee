#pragma once
// The world-side remover tool: a kinematic body whose collider decides what
// the tool touches. The editor controller moves it and queries its overlaps.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace engine {
template <typename T>
class FieldTable;
class Collider;
class Rigidbody;
}  // namespace engine

namespace Tavelic::Haulstead::Core::VehicleEditor {

class Remover : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<Remover>& fields);

    engine::Rigidbody* rigidbody() const;
    engine::Collider* collider() const;

private:
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::Collider> _collider;
};

}  // namespace Tavelic::Haulstead::Core::VehicleEditor
