/*
 * Classifies the screen as tablet or mobile from the ratio of its sides.
 */
#include "framework/Device/Providers/AndroidDeviceProvider.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"

namespace Tavelic::Device::Providers {

DeviceType AndroidDeviceProvider::DeviceTypeForScreen(float width, float height) {
    float longSide = std::max(width, height);
    float shortSide = std::min(width, height);
    // A zero or negative side answers Mobile here, before it can reach the division.
    if (!(shortSide > 0.0f)) return DeviceType::Mobile;
    // 2048 by 1536 gives about 1.33, a tablet; 1920 by 1080 gives about 1.78, a mobile.
    return longSide / shortSide < ANDROID_TABLET_ASPECT_RATIO ? DeviceType::Tablet : DeviceType::Mobile;
}

DeviceType AndroidDeviceProvider::deviceType() const {
    return DeviceTypeForScreen(static_cast<float>(engine::Application::screenWidth()),
                               static_cast<float>(engine::Application::screenHeight()));
}

}  // namespace Tavelic::Device::Providers
