#pragma once

#include "framework/Device/DeviceType.hpp"

namespace Tavelic::Device {

class IDeviceProvider {
public:
    virtual ~IDeviceProvider() = default;
    /// The device class, asked afresh on every read.
    virtual DeviceType deviceType() const = 0;
};

}  // namespace Tavelic::Device
