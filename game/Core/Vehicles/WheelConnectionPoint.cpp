/*
 * Keeps a mount's link to its wheel as a handle, so the mount counts as empty again once the wheel
 * is destroyed, even without a disconnect.
 */
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

void WheelConnectionPoint::DescribeFields(engine::FieldTable<WheelConnectionPoint>& fields) {
    fields.Add("index", &WheelConnectionPoint::_index).Add("_block", &WheelConnectionPoint::_block);
}

BlockBase* WheelConnectionPoint::block() const { return _block.Get(); }
WheelBase* WheelConnectionPoint::wheel() const { return _wheel.Get(); }
bool WheelConnectionPoint::isEmpty() const { return !_wheel; }

// Sets the mount's side only; WheelBase::Connect sets the other.
void WheelConnectionPoint::Connect(WheelBase* value) { _wheel = value; }

}  // namespace Tavelic::Haulstead::Core::Vehicles
