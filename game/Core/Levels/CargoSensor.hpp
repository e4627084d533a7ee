#pragma once
// A probe of a cargo, on an object with a trigger collider. It is in the
// unload zone while its collider touches at least one collider whose own
// object carries an UnloadZone; it raises unloadZoneEnter / unloadZoneExit
// only when that state changes, so a zone made of several colliders reads
// as one area. Switched off (or destroyed), it is out of the zone; the
// physics reports its contacts again when it is switched back on.

#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Collider;
}

namespace Tavelic::Haulstead::Core::Levels {

class CargoSensor : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<CargoSensor>&) {}

    engine::Event<CargoSensor*>& unloadZoneEnter() { return _unloadZoneEnter; }
    engine::Event<CargoSensor*>& unloadZoneExit() { return _unloadZoneExit; }
    bool isInUnloadZone() const { return _isInUnloadZone; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    /// A sensor that is switched off or destroyed touches nothing.
    void OnDisabled() override;

private:
    static bool IsZoneCollider(const engine::Collider& other);
    void Refresh();

    engine::Event<CargoSensor*> _unloadZoneEnter;
    engine::Event<CargoSensor*> _unloadZoneExit;
    bool _isInUnloadZone = false;
    // Zone colliders currently touched; destroyed ones drop out on the next
    // contact change.
    std::vector<engine::Handle<engine::Collider>> _zoneContacts;
};

}  // namespace Tavelic::Haulstead::Core::Levels
