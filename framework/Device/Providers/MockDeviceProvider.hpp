#pragma once

#include "framework/Device/IDeviceProvider.hpp"

namespace Tavelic::Device::Providers {

/// Answers the class it was made with.
class MockDeviceProvider : public IDeviceProvider {
public:
    explicit MockDeviceProvider(DeviceType deviceType) : _deviceType(deviceType) {}
    DeviceType deviceType() const override { return _deviceType; }

private:
    const DeviceType _deviceType;
};

}  // namespace Tavelic::Device::Providers
