#pragma once
// Marks where the level's vehicle starts: this object's world position and
// rotation.

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"

namespace Tavelic::Haulstead::Core::Levels {

class VehicleSpawnPoint : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<VehicleSpawnPoint>&) {}
};

}  // namespace Tavelic::Haulstead::Core::Levels
