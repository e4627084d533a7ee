#pragma once

#include "framework/Vibration/IVibrationProvider.hpp"

namespace Tavelic::Vibration::Providers {

/// No vibrator: unsupported, and vibrating does nothing.
class MockVibrationProvider : public IVibrationProvider {
public:
    bool isSupported() const override { return false; }
    void Vibrate(VibrationType) override {}
};

}  // namespace Tavelic::Vibration::Providers
