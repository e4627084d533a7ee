#pragma once
// A provider without an ad network: every advertisement opens and closes at
// once, inside the show call, and a rewarded one always pays.

#include <functional>

#include "framework/Advertisement/IAdvertisementProvider.hpp"

namespace Tavelic::Advertisement::Providers {

class MockAdvertisementProvider final : public virtual IAdvertisementProvider {
public:
    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    engine::Event<InterstitialState>& interstitialStateChanged() override { return _interstitialStateChanged; }
    engine::Event<RewardedState>& rewardedStateChanged() override { return _rewardedStateChanged; }
    InterstitialState interstitialState() const override { return _interstitialState; }
    RewardedState rewardedState() const override { return _rewardedState; }

    void ShowBanner() override {}
    void HideBanner() override {}
    /// Opened, then Closed.
    void ShowInterstitial() override;
    /// Opened, Rewarded, then Closed.
    void ShowRewarded() override;

private:
    void SetInterstitialState(InterstitialState state);
    void SetRewardedState(RewardedState state);

    engine::Event<InterstitialState> _interstitialStateChanged;
    engine::Event<RewardedState> _rewardedStateChanged;
    bool _isInitialized = false;
    InterstitialState _interstitialState = InterstitialState::Closed;
    RewardedState _rewardedState = RewardedState::Closed;
};

}  // namespace Tavelic::Advertisement::Providers
