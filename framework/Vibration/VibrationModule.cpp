/*
 * Checks its provider once, at construction, then passes vibration requests on only while enabled.
 */
#include "framework/Vibration/VibrationModule.hpp"

#include <stdexcept>
#include <utility>

namespace Tavelic::Vibration {

VibrationModule::VibrationModule(std::shared_ptr<IVibrationProvider> provider) : _provider(std::move(provider)) {
    // _provider is const, so this one check lets isSupported() and Vibrate() dereference it
    // unguarded.
    if (!_provider) throw std::invalid_argument("VibrationModule needs a vibration provider");
}

void VibrationModule::Initialize(std::function<void()> onComplete) {
    // Set before the callback, so onComplete already sees isInitialized() as true.
    _isInitialized = true;
    if (onComplete) onComplete();
}

void VibrationModule::Vibrate(VibrationType vibrationType) {
    if (_isEnabled) _provider->Vibrate(vibrationType);
}

}  // namespace Tavelic::Vibration
