#pragma once
// Reports the device class of its provider; ready as soon as it is started.

#include <functional>
#include <memory>

#include "framework/Device/IDeviceModule.hpp"

namespace Tavelic::Device {

class DeviceModule : public virtual IDeviceModule {
public:
    /// Over the screen-shape provider (AndroidDeviceProvider).
    DeviceModule();
    /// std::invalid_argument without a provider.
    explicit DeviceModule(std::shared_ptr<IDeviceProvider> provider);

    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;
    /// The provider's answer on every read; nothing is cached.
    DeviceType deviceType() const override { return _provider->deviceType(); }

private:
    bool _isInitialized = false;
    const std::shared_ptr<IDeviceProvider> _provider;
};

}  // namespace Tavelic::Device
