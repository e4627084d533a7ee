#pragma once
// A deliverable object. It is delivered while every one of its sensors lies
// in the unload zone, and it raises unloadZoneEnter / unloadZoneExit (with
// itself) exactly once per change of that state; the flag changes before
// the event, so handlers read the new state.

#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace Tavelic::Haulstead::Core::Levels {

class CargoSensor;

class Cargo : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<Cargo>& fields);

    engine::Event<Cargo*>& unloadZoneEnter() { return _unloadZoneEnter; }
    engine::Event<Cargo*>& unloadZoneExit() { return _unloadZoneExit; }
    bool isInUnloadZone() const { return _isInUnloadZone; }
    const std::vector<engine::Handle<CargoSensor>>& cargoSensors() const { return _cargoSensors; }

    /// For cargos built in code: the probes, set before the cargo is created
    /// (or before its object is first activated).
    void SetCargoSensors(std::vector<engine::Handle<CargoSensor>> sensors) { _cargoSensors = std::move(sensors); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnSensorChanged(CargoSensor* sensor);

    engine::Event<Cargo*> _unloadZoneEnter;
    engine::Event<Cargo*> _unloadZoneExit;
    bool _isInUnloadZone = false;
    std::vector<engine::Handle<CargoSensor>> _cargoSensors;
    struct Subscription {
        engine::Handle<CargoSensor> sensor;
        engine::EventToken enter = 0;
        engine::EventToken exit = 0;
    };
    std::vector<Subscription> _subscriptions;
};

}  // namespace Tavelic::Haulstead::Core::Levels
