#include "game/GameComponents.hpp"

#include "engine/assets/ComponentRegistry.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/HydraulicCylinder.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/UI/Components/ButtonSound.hpp"
#include "game/UI/Components/SoftCurrencyPanel.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"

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
    ComponentRegistry::Register<UI::Components::ButtonSound>();
    ComponentRegistry::Register<UI::Components::SoftCurrencyPanel>();
    ComponentRegistry::Register<UI::Windows::Loading::LoadingWindow>();
}

}  // namespace Tavelic::Haulstead
