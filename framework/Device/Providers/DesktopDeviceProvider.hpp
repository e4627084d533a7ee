/*
 * Supplies a fixed device class, so the answer does not depend on the screen or the engine.
 */
#pragma once

#include "framework/Device/IDeviceProvider.hpp"

namespace Tavelic::Device::Providers {

/// Always a desktop.
class DesktopDeviceProvider : public IDeviceProvider {
public:
    DeviceType deviceType() const override { return _deviceType; }

private:
    const DeviceType _deviceType = DeviceType::Desktop;
};

}  // namespace Tavelic::Device::Providers
