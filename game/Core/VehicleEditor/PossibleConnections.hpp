#pragma once
// Snap candidates of one snap attempt: a free point of the part in hand and
// a free point of the vehicle, with their distance when found.

#include "engine/core/Object.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor {

class PossibleBlockConnection {
public:
    PossibleBlockConnection(Vehicles::BlockConnectionPoint* point1, Vehicles::BlockConnectionPoint* point2,
                            float distance)
        : _point1(point1), _point2(point2), _distance(distance) {}

    /// A free point of the new block.
    Vehicles::BlockConnectionPoint* point1() const { return _point1.Get(); }
    /// A free point of a block of the vehicle.
    Vehicles::BlockConnectionPoint* point2() const { return _point2.Get(); }
    float distance() const { return _distance; }

private:
    engine::Handle<Vehicles::BlockConnectionPoint> _point1;
    engine::Handle<Vehicles::BlockConnectionPoint> _point2;
    float _distance;
};

class PossibleWheelConnection {
public:
    PossibleWheelConnection(Vehicles::WheelConnectionPoint* point, float distance)
        : _point(point), _distance(distance) {}

    /// A free wheel mount of a block of the vehicle.
    Vehicles::WheelConnectionPoint* point() const { return _point.Get(); }
    float distance() const { return _distance; }

private:
    engine::Handle<Vehicles::WheelConnectionPoint> _point;
    float _distance;
};

}  // namespace Tavelic::Haulstead::Core::VehicleEditor
