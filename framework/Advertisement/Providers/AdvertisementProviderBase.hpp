#pragma once
// The state bookkeeping every advertisement provider shares: both states
// start Closed, and each change is stored before its event is raised, so a
// subscriber reading the state sees the one it is told about.

#include "framework/Advertisement/IAdvertisementProvider.hpp"

namespace Tavelic::Advertisement::Providers {

class AdvertisementProviderBase : public virtual IAdvertisementProvider {
public:
    engine::Event<InterstitialState>& interstitialStateChanged() final { return _interstitialStateChanged; }
    engine::Event<RewardedState>& rewardedStateChanged() final { return _rewardedStateChanged; }
    InterstitialState interstitialState() const final { return _interstitialState; }
    RewardedState rewardedState() const final { return _rewardedState; }

protected:
    void SetInterstitialState(InterstitialState state) {
        _interstitialState = state;
        _interstitialStateChanged.Raise(state);
    }
    void SetRewardedState(RewardedState state) {
        _rewardedState = state;
        _rewardedStateChanged.Raise(state);
    }

private:
    engine::Event<InterstitialState> _interstitialStateChanged;
    engine::Event<RewardedState> _rewardedStateChanged;
    InterstitialState _interstitialState = InterstitialState::Closed;
    RewardedState _rewardedState = RewardedState::Closed;
};

}  // namespace Tavelic::Advertisement::Providers
