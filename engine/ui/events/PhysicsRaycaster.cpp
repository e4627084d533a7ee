/*
 * Ties the field name "_eventMask" to the member that holds the mask.
 */
#include "engine/ui/events/PhysicsRaycaster.hpp"

#include "engine/assets/FieldTable.hpp"

namespace engine {

void PhysicsRaycaster::DescribeFields(FieldTable<PhysicsRaycaster>& fields) {
    fields.Add("_eventMask", &PhysicsRaycaster::_eventMask);
}

}  // namespace engine
