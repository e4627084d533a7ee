#pragma once
// Marks the delivery area: the trigger colliders on this very object are
// what cargo sensors count as "in the zone" (a collider on a child object
// does not count unless the child carries an UnloadZone too).

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"

namespace Tavelic::Haulstead::Core::Levels {

class UnloadZone : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<UnloadZone>&) {}
};

}  // namespace Tavelic::Haulstead::Core::Levels
