/*
 * Gives the editor the remover tool's body and collider, which are bound through the field table
 * and handed out as plain pointers that are null when nothing is bound.
 */
#include "game/Core/VehicleEditor/Remover.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor {

void Remover::DescribeFields(engine::FieldTable<Remover>& fields) {
    fields.Add("_rigidbody", &Remover::_rigidbody);
    fields.Add("_collider", &Remover::_collider);
}

engine::Rigidbody* Remover::rigidbody() const { return _rigidbody.Get(); }
engine::Collider* Remover::collider() const { return _collider.Get(); }

}  // namespace Tavelic::Haulstead::Core::VehicleEditor
