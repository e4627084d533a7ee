#pragma once
// The platform's default vibration. The platform has a single strength, so
// every type feels the same.

#include "framework/Vibration/IVibrationProvider.hpp"

namespace Tavelic::Vibration::Providers {

class DeviceVibrationProvider : public IVibrationProvider {
public:
    bool isSupported() const override { return true; }
    void Vibrate(VibrationType vibrationType) override;
};

}  // namespace Tavelic::Vibration::Providers
