/*
 * Vibrate bumps the shared static counter, then logs the call.
 */
#include "engine/sdk/Vibration.hpp"

#include "engine/core/Log.hpp"

namespace engine {

void Vibration::Vibrate() {
    ++_vibrationCount;
    Log::Debug("Vibration.Vibrate, default vibration");
}

}  // namespace engine
