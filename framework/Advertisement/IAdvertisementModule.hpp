#pragma once
// The advertising service the game talks to: a provider with an enable
// switch for interstitials and the banner in front of it.

#include "framework/Advertisement/IAdvertisementProvider.hpp"

namespace Tavelic::Advertisement {

class IAdvertisementModule : public virtual IAdvertisementProvider {
public:
    virtual bool isAdvertisementEnabled() const = 0;
    /// No event; an advertisement in progress is not affected.
    virtual void SetAdvertisementEnabled(bool value) = 0;
};

}  // namespace Tavelic::Advertisement
