#pragma once
// An advertisement back end. Both states can be read at any time and are
// Closed when the provider is made; every change is stored before its event
// is raised. After ShowInterstitial the provider eventually reports Opened
// then Closed, or Failed; after ShowRewarded, Opened, Rewarded when the
// reward is earned, then Closed, or Failed. It may also report a state that
// nobody asked for. Events arrive on the main thread.

#include "engine/core/Event.hpp"
#include "framework/Advertisement/InterstitialState.hpp"
#include "framework/Advertisement/RewardedState.hpp"
#include "framework/Common/IInitializable.hpp"

namespace Tavelic::Advertisement {

class IAdvertisementProvider : public virtual IInitializable {
public:
    virtual engine::Event<InterstitialState>& interstitialStateChanged() = 0;
    virtual engine::Event<RewardedState>& rewardedStateChanged() = 0;

    virtual InterstitialState interstitialState() const = 0;
    virtual RewardedState rewardedState() const = 0;

    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewarded() = 0;
};

}  // namespace Tavelic::Advertisement
