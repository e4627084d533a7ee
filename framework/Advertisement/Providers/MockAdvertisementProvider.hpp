#pragma once
// A provider without an ad network: every advertisement opens and closes at
// once, inside the show call, and a rewarded one always pays.

#include <functional>

#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"

namespace Tavelic::Advertisement::Providers {

class MockAdvertisementProvider final : public AdvertisementProviderBase {
public:
    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    void ShowBanner() override {}
    void HideBanner() override {}
    /// Opened, then Closed.
    void ShowInterstitial() override;
    /// Opened, Rewarded, then Closed.
    void ShowRewarded() override;

private:
    bool _isInitialized = false;
};

}  // namespace Tavelic::Advertisement::Providers
