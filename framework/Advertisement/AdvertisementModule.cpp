/*
 * Decides whether an advertisement request may go to the provider and passes the provider's state
 * changes on to this module's listeners. Provider events and the module's own requests run through
 * the same two handlers, which store the state and then raise it. The stored states gate new
 * requests, and a closed interstitial starts the timer that ShowInterstitial checks.
 */
#include "framework/Advertisement/AdvertisementModule.hpp"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.hpp"

namespace Tavelic::Advertisement {

AdvertisementModule::AdvertisementModule(std::shared_ptr<IAdvertisementProvider> provider,
                                         Time::ITimeModule* timeModule, float minDelayBetweenInterstitial)
    : _provider(std::move(provider)) {
    // Tests the member, as the parameter has already been moved from.
    if (!_provider) throw std::invalid_argument("AdvertisementModule: a provider is required");
    _interstitialToken =
        _provider->interstitialStateChanged().Subscribe([this](InterstitialState s) { OnInterstitialStateChanged(s); });
    _rewardedToken =
        _provider->rewardedStateChanged().Subscribe([this](RewardedState s) { OnRewardedStateChanged(s); });
    _timeModule = timeModule;
    _minDelayBetweenInterstitial = minDelayBetweenInterstitial;
    if (!_timeModule && _minDelayBetweenInterstitial > 0)
        engine::Log::Error("AdvertisementModule: no time module, so interstitials are shown without a delay");
    // Takes over the provider's present states without raising an event.
    _interstitialState = _provider->interstitialState();
    _rewardedState = _provider->rewardedState();
}

AdvertisementModule::~AdvertisementModule() {
    // The handlers capture this, and the shared provider may outlive the module, so both must be
    // removed here.
    _provider->interstitialStateChanged().Unsubscribe(_interstitialToken);
    _provider->rewardedStateChanged().Unsubscribe(_rewardedToken);
}

bool AdvertisementModule::CanShowAds() const {
    // Failed counts as idle, so a refused or failed request does not block the next one.
    const bool interstitialIdle =
        _interstitialState == InterstitialState::Closed || _interstitialState == InterstitialState::Failed;
    const bool rewardedIdle = _rewardedState == RewardedState::Rewarded || _rewardedState == RewardedState::Closed ||
                              _rewardedState == RewardedState::Failed;
    return interstitialIdle && rewardedIdle;
}

void AdvertisementModule::ShowBanner() {
    if (_isAdvertisementEnabled) _provider->ShowBanner();
}

void AdvertisementModule::ShowInterstitial() {
    if (!CanShowAds()) return;
    // Loading is stored before it is raised, so a listener that asks for another advertisement
    // from this event is turned away by CanShowAds.
    OnInterstitialStateChanged(InterstitialState::Loading);
    if (!_isAdvertisementEnabled) {
        OnInterstitialStateChanged(InterstitialState::Failed);
        return;
    }
    // No timer before the first close, so the first interstitial of a run
    // is never held back.
    if (_minDelayBetweenInterstitial > 0 && _timerToNextInterstitial &&
        _timerToNextInterstitial->currentState() != Time::TimerState::Completed) {
        OnInterstitialStateChanged(InterstitialState::Failed);
        return;
    }
    _provider->ShowInterstitial();
}

// Neither the enable switch nor the interstitial delay applies here.
void AdvertisementModule::ShowRewarded() {
    if (!CanShowAds()) return;
    OnRewardedStateChanged(RewardedState::Loading);
    _provider->ShowRewarded();
}

void AdvertisementModule::OnInterstitialStateChanged(InterstitialState state) {
    _interstitialState = state;
    // Only a close starts the timer. With a delay of 30 seconds and a close at 100, a request
    // refused at 110 leaves the end of the wait at 130. The timer is set before the event, so a
    // listener reacting to Closed already meets the delay.
    if (state == InterstitialState::Closed && _minDelayBetweenInterstitial > 0 && _timeModule)
        _timerToNextInterstitial = _timeModule->Schedule(_minDelayBetweenInterstitial, true, true);
    _interstitialStateChanged.Raise(_interstitialState);
}

void AdvertisementModule::OnRewardedStateChanged(RewardedState state) {
    _rewardedState = state;
    _rewardedStateChanged.Raise(_rewardedState);
}

}  // namespace Tavelic::Advertisement
