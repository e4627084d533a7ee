/*
 * The trigger callbacks keep a list of the zone colliders in contact, and each of them, like
 * switching off, ends in Refresh, which turns the list into the in-zone flag and its events.
 */
#include "game/Core/Levels/CargoSensor.hpp"

#include <algorithm>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/Core/Levels/UnloadZone.hpp"

namespace Tavelic::Haulstead::Core::Levels {

bool CargoSensor::IsZoneCollider(const engine::Collider& other) {
    return other.sceneObject().GetComponent<UnloadZone>() != nullptr;
}

void CargoSensor::OnTriggerEnter(engine::Collider& other) {
    if (!IsZoneCollider(other)) return;
    // OnTriggerExit erases a single entry, so a duplicate would keep the sensor inside after the
    // collider has left.
    if (std::find(_zoneContacts.begin(), _zoneContacts.end(), engine::Handle<engine::Collider>(&other)) ==
        _zoneContacts.end())
        _zoneContacts.emplace_back(&other);
    Refresh();
}

void CargoSensor::OnDisabled() {
    _zoneContacts.clear();
    Refresh();
}

void CargoSensor::OnTriggerExit(engine::Collider& other) {
    if (!IsZoneCollider(other)) return;
    for (auto it = _zoneContacts.begin(); it != _zoneContacts.end(); ++it) {
        if (it->Get() == &other) {
            _zoneContacts.erase(it);
            break;
        }
    }
    Refresh();
}

void CargoSensor::Refresh() {
    std::erase_if(_zoneContacts, [](const engine::Handle<engine::Collider>& c) { return !c; });
    const bool inside = !_zoneContacts.empty();
    // With two zone colliders touched, leaving one keeps the list non-empty, so the exit waits for
    // the second.
    if (inside == _isInUnloadZone) return;
    _isInUnloadZone = inside;
    if (inside)
        _unloadZoneEnter.Raise(this);
    else
        _unloadZoneExit.Raise(this);
}

}  // namespace Tavelic::Haulstead::Core::Levels
