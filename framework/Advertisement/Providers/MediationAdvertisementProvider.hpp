#pragma once
// The provider over the ad-mediation SDK. Initialize builds the SDK's
// manager; when the SDK reports the end of its initialisation (successful or
// not) the provider is initialised. On success it creates the banner at the
// bottom centre, loads it, and maps the SDK's callbacks onto the states:
// load failed, failed to show -> Failed; shown -> Opened; rewarded completed
// -> Rewarded; closed -> Closed. Without a manager (initialisation not over,
// or failed) a show request fails within the call.
//
// Two rules the SDK alone would not give:
// - A load failure while an advertisement of that kind is asked for or on
//   screen does not end that show: the SDK preloads the next advertisement
//   meanwhile, and its failure says nothing about the one on screen. Only
//   failed to show or closed ends it. Load failures at other times are
//   reported as Failed.
// - An SDK that has not reported within INITIALIZATION_TIMEOUT seconds of
//   real time is given up: the provider becomes initialised without a
//   manager (advertising fails for the rest of the run), and the error log
//   says so. A report after that is ignored.
//
// The SDK calls back from the main loop only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/BannerView.hpp"
#include "engine/sdk/MediationManager.hpp"
#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"

namespace Tavelic::Advertisement::Providers {

class MediationAdvertisementProvider final : public AdvertisementProviderBase {
public:
    static constexpr float INITIALIZATION_TIMEOUT = 10.0f;

    MediationAdvertisementProvider() = default;
    ~MediationAdvertisementProvider() override;
    MediationAdvertisementProvider(const MediationAdvertisementProvider&) = delete;
    MediationAdvertisementProvider& operator=(const MediationAdvertisementProvider&) = delete;

    bool isInitialized() const override { return _isInitialized; }
    /// Starts the SDK once; later calls are ignored. Needs a runtime.
    void Initialize(std::function<void()> onComplete = {}) override;

    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewarded() override;

    /// The SDK's banner; null unless initialisation succeeded.
    const std::shared_ptr<engine::BannerView>& banner() const { return _banner; }
    /// The SDK's manager; null unless initialisation succeeded.
    const std::shared_ptr<engine::MediationManager>& manager() const { return _manager; }

private:
    void OnSdkInitialized(const engine::InitializationConfiguration& configuration);
    void OnInitializationTimedOut();
    void FinishInitialization();
    void Subscribe();
    void Unsubscribe();

    void OnInterstitialLoadingFailed(const engine::AdError& error);
    void OnInterstitialOpened();
    void OnInterstitialFailed(const std::string& error);
    void OnInterstitialClosed();
    void OnRewardedLoadingFailed(const engine::AdError& error);
    void OnRewardedOpened();
    void OnRewardedCompleted();
    void OnRewardedFailed(const std::string& error);
    void OnRewardedClosed();

    bool _isInitialized = false;
    std::shared_ptr<engine::MediationManager> _manager;
    std::shared_ptr<engine::BannerView> _banner;

    bool _initializeStarted = false;
    std::function<void()> _onComplete;
    // From a show request to failed-to-show or closed.
    bool _interstitialInProgress = false;
    bool _rewardedInProgress = false;
    std::vector<std::function<void()>> _unsubscribers;
    // SDK and time-out callbacks hold it weakly, so none reaches a destroyed provider.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Tavelic::Advertisement::Providers
