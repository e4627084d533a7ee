#pragma once
// Tells a tablet from a phone by the screen's shape: a screen whose long
// side is less than 1.44 times its short side is a tablet. The sides are
// compared whatever the orientation, so a phone held sideways stays a phone.

#include "framework/Device/IDeviceProvider.hpp"

namespace Tavelic::Device::Providers {

class AndroidDeviceProvider : public IDeviceProvider {
public:
    static constexpr float ANDROID_TABLET_ASPECT_RATIO = 1.44f;

    /// From the engine's current screen size, on every read.
    DeviceType deviceType() const override;

    /// The class of a screen of this size in pixels.
    static DeviceType DeviceTypeForScreen(float width, float height);
};

}  // namespace Tavelic::Device::Providers
