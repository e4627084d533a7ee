#pragma once
// Forwards vibrations to its provider while enabled; off when made.

#include <functional>
#include <memory>

#include "framework/Vibration/IVibrationModule.hpp"

namespace Tavelic::Vibration {

class VibrationModule : public virtual IVibrationModule {
public:
    /// std::invalid_argument without a provider.
    explicit VibrationModule(std::shared_ptr<IVibrationProvider> provider);

    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    bool isSupported() const override { return _provider->isSupported(); }
    bool isEnabled() const override { return _isEnabled; }
    void SetEnabled(bool value) override { _isEnabled = value; }
    /// Only while enabled; whether the provider supports it is its own affair.
    void Vibrate(VibrationType vibrationType) override;

private:
    bool _isInitialized = false;
    bool _isEnabled = false;
    const std::shared_ptr<IVibrationProvider> _provider;
};

}  // namespace Tavelic::Vibration
