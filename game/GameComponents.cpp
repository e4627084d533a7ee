#include "game/GameComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    namespace V = Core::Vehicles;

    // Vehicle parts.
    ComponentRegistry::Register<V::BlockBase>();
    ComponentRegistry::Register<V::BlockConnectionPoint>();
    ComponentRegistry::Register<V::WheelConnectionPoint>();
    ComponentRegistry::Register<V::WheelBase>();
    ComponentRegistry::Register<V::Servo>();
    ComponentRegistry::Register<V::HydraulicCylinder>();
    ComponentRegistry::Register<V::VehicleController>();

    // Screens and their widgets.
}

}  // namespace Tavelic::Haulstead
