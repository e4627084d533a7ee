#pragma once
// Shows interstitial and rewarded advertisements through one provider and
// re-raises their states. Above the provider it adds:
// - an enable switch for interstitials and the banner;
// - one advertisement at a time: while either state is Loading or Opened a
//   request is ignored without any event (a rewarded advertisement that has
//   reached Rewarded no longer counts);
// - a minimum delay between interstitials, counted on real time by an
//   unscaled timer of the time module that starts when an interstitial
//   closes, so it runs on while the game is paused. An interstitial asked
//   for too early, or while switched off, goes Loading then Failed within
//   the call.

#include <functional>
#include <memory>

#include "engine/core/Event.hpp"
#include "framework/Advertisement/IAdvertisementModule.hpp"
#include "framework/Time/ITimeModule.hpp"
#include "framework/Time/ITimer.hpp"

namespace Tavelic::Advertisement {

class AdvertisementModule final : public virtual IAdvertisementModule {
public:
    /// std::invalid_argument without a provider. The time module must
    /// outlive this module; without one no delay is kept.
    AdvertisementModule(std::shared_ptr<IAdvertisementProvider> provider, Time::ITimeModule* timeModule,
                        float minDelayBetweenInterstitial);
    ~AdvertisementModule() override;
    AdvertisementModule(const AdvertisementModule&) = delete;
    AdvertisementModule& operator=(const AdvertisementModule&) = delete;

    bool isInitialized() const override { return _provider->isInitialized(); }
    void Initialize(std::function<void()> onComplete = {}) override { _provider->Initialize(std::move(onComplete)); }

    engine::Event<InterstitialState>& interstitialStateChanged() override { return _interstitialStateChanged; }
    engine::Event<RewardedState>& rewardedStateChanged() override { return _rewardedStateChanged; }
    InterstitialState interstitialState() const override { return _interstitialState; }
    RewardedState rewardedState() const override { return _rewardedState; }

    bool isAdvertisementEnabled() const override { return _isAdvertisementEnabled; }
    void SetAdvertisementEnabled(bool value) override { _isAdvertisementEnabled = value; }

    /// Only while advertising is enabled.
    void ShowBanner() override;
    void HideBanner() override { _provider->HideBanner(); }
    void ShowInterstitial() override;
    void ShowRewarded() override;

    /// The timer started by the last interstitial close (diagnostics, tests).
    const std::shared_ptr<Time::ITimer>& timerToNextInterstitial() const { return _timerToNextInterstitial; }

private:
    bool CanShowAds() const;
    void OnInterstitialStateChanged(InterstitialState state);
    void OnRewardedStateChanged(RewardedState state);

    engine::Event<InterstitialState> _interstitialStateChanged;
    engine::Event<RewardedState> _rewardedStateChanged;
    bool _isAdvertisementEnabled = true;
    InterstitialState _interstitialState = InterstitialState::Closed;
    RewardedState _rewardedState = RewardedState::Closed;
    Time::ITimeModule* _timeModule = nullptr;
    std::shared_ptr<IAdvertisementProvider> _provider;
    float _minDelayBetweenInterstitial = 0;
    std::shared_ptr<Time::ITimer> _timerToNextInterstitial;
    engine::EventToken _interstitialToken = 0;
    engine::EventToken _rewardedToken = 0;
};

}  // namespace Tavelic::Advertisement
