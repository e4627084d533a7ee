/*
 * Separates a vibration request from the device code that carries it out, support query included.
 */
#pragma once

#include "framework/Vibration/VibrationType.hpp"

namespace Tavelic::Vibration {

class IVibrationProvider {
public:
    virtual ~IVibrationProvider() = default;
    virtual bool isSupported() const = 0;
    virtual void Vibrate(VibrationType vibrationType) = 0;
};

}  // namespace Tavelic::Vibration
