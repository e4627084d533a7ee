#pragma once
// Handheld vibration behind an enable switch.

#include "framework/Common/IInitializable.hpp"
#include "framework/Vibration/IVibrationProvider.hpp"

namespace Tavelic::Vibration {

class IVibrationModule : public virtual IInitializable, public virtual IVibrationProvider {
public:
    virtual bool isEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
};

}  // namespace Tavelic::Vibration
