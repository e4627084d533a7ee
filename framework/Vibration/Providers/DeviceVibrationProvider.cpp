/*
 * Drops the requested type and makes the engine's one vibration call, which takes no strength.
 */
#include "framework/Vibration/Providers/DeviceVibrationProvider.hpp"

#include "engine/sdk/Vibration.hpp"

namespace Tavelic::Vibration::Providers {

void DeviceVibrationProvider::Vibrate(VibrationType) { engine::Vibration::Vibrate(); }

}  // namespace Tavelic::Vibration::Providers
