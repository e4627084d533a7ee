/*
 * Builds the device service around one required provider; initializing only sets a flag and
 * answers at once.
 */
#include "framework/Device/DeviceModule.hpp"

#include <stdexcept>
#include <utility>

#include "framework/Device/Providers/AndroidDeviceProvider.hpp"

namespace Tavelic::Device {

DeviceModule::DeviceModule() : DeviceModule(std::make_shared<Providers::AndroidDeviceProvider>()) {}

DeviceModule::DeviceModule(std::shared_ptr<IDeviceProvider> provider) : _provider(std::move(provider)) {
    if (!_provider) throw std::invalid_argument("DeviceModule needs a device provider");
}

void DeviceModule::Initialize(std::function<void()> onComplete) {
    // Set before the callback runs, so code called from it already sees isInitialized() return
    // true.
    _isInitialized = true;
    if (onComplete) onComplete();
}

}  // namespace Tavelic::Device
