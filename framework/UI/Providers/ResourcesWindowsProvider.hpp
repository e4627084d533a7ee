#pragma once
// Loads window templates from the packaged resources by path: first the
// device-specific one, "<path>/<Class>_<DeviceType>", then "<path>/<Class>".

#include <memory>
#include <string>

#include "framework/Device/IDeviceModule.hpp"
#include "framework/UI/Providers/IWindowsProvider.hpp"

namespace Tavelic::UI::Providers {

class ResourcesWindowsProvider : public IWindowsProvider {
public:
    /// Without a device module only the plain path is tried.
    ResourcesWindowsProvider(std::string path, std::shared_ptr<Device::IDeviceModule> deviceModule);

    using IWindowsProvider::Instantiate;
    void Instantiate(const WindowClass& windowClass, std::function<void(Windows::IWindow& window)> onComplete) override;
    void Destroy(Windows::IWindow* window) override;

private:
    const std::string _path;
    const std::shared_ptr<Device::IDeviceModule> _deviceModule;
};

}  // namespace Tavelic::UI::Providers
