#include "game/Core/Levels/Cargo.hpp"

#include <algorithm>

#include "game/Core/Levels/CargoSensor.hpp"

namespace Tavelic::Haulstead::Core::Levels {

void Cargo::DescribeFields(engine::FieldTable<Cargo>& fields) { fields.Add("_cargoSensors", &Cargo::_cargoSensors); }

void Cargo::OnCreated() {
    // Handlers hold a handle, not the cargo: a sensor may outlive it.
    engine::Handle<Cargo> self(this);
    for (const auto& handle : _cargoSensors) {
        CargoSensor* sensor = handle.Get();
        if (!sensor) continue;
        auto changed = [self](CargoSensor* s) {
            if (Cargo* cargo = self.Get()) cargo->OnSensorChanged(s);
        };
        _subscriptions.push_back(
            {sensor, sensor->unloadZoneEnter().Subscribe(changed), sensor->unloadZoneExit().Subscribe(changed)});
    }
}

void Cargo::OnDestroyed() {
    for (const Subscription& s : _subscriptions) {
        if (CargoSensor* sensor = s.sensor.Get()) {
            sensor->unloadZoneEnter().Unsubscribe(s.enter);
            sensor->unloadZoneExit().Unsubscribe(s.exit);
        }
    }
    _subscriptions.clear();
}

void Cargo::OnSensorChanged(CargoSensor* /*sensor*/) {
    // A destroyed sensor cannot vouch for its part of the cargo: it counts
    // as outside.
    const bool all = std::all_of(_cargoSensors.begin(), _cargoSensors.end(),
                                 [](const engine::Handle<CargoSensor>& s) { return s && s->isInUnloadZone(); });
    if (all == _isInUnloadZone) return;
    _isInUnloadZone = all;
    if (all)
        _unloadZoneEnter.Raise(this);
    else
        _unloadZoneExit.Raise(this);
}

}  // namespace Tavelic::Haulstead::Core::Levels
