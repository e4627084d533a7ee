#pragma once
// The device class as a service.

#include "framework/Common/IInitializable.hpp"
#include "framework/Device/IDeviceProvider.hpp"

namespace Tavelic::Device {

class IDeviceModule : public virtual IInitializable, public virtual IDeviceProvider {};

}  // namespace Tavelic::Device
