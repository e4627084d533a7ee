/*
 * Completes start-up and every show request synchronously, so callbacks and subscribers have run,
 * and the state is Closed again, when the call returns.
 */
#include "framework/Advertisement/Providers/MockAdvertisementProvider.hpp"

namespace Tavelic::Advertisement::Providers {

void MockAdvertisementProvider::Initialize(std::function<void()> onComplete) {
    // Set first, so onComplete already reads true.
    _isInitialized = true;
    if (onComplete) onComplete();
}

void MockAdvertisementProvider::ShowInterstitial() {
    SetInterstitialState(InterstitialState::Opened);
    SetInterstitialState(InterstitialState::Closed);
}

void MockAdvertisementProvider::ShowRewarded() {
    SetRewardedState(RewardedState::Opened);
    SetRewardedState(RewardedState::Rewarded);
    SetRewardedState(RewardedState::Closed);
}

}  // namespace Tavelic::Advertisement::Providers
