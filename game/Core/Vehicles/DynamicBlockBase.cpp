/*
 * Adds the motor speed to the fields BlockBase describes; direction and drive switch are run-time
 * state.
 */
#include "game/Core/Vehicles/DynamicBlockBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

void DynamicBlockBase::DescribeFields(engine::FieldTable<DynamicBlockBase>& fields) {
    BlockBase::DescribeFields(fields.Base<BlockBase>());
    fields.Add("_speed", &DynamicBlockBase::_speed);
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
