/*
 * Starts the ad SDK as a race between its own report and a time-out, then turns the SDK's events
 * into the two stored states. Whichever side comes first goes through FinishInitialization, whose
 * flag makes the other return early. On success the banner is prepared and nine handlers are
 * connected; their removers are kept and run by the destructor. With a manager present, a show
 * request marks its kind as in progress and passes on to the SDK, and the state moves when a
 * handler runs.
 */
#include "framework/Advertisement/Providers/MediationAdvertisementProvider.hpp"

#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/sdk/SdkSystem.hpp"

namespace Tavelic::Advertisement::Providers {

namespace {

// Subscribes the handler and returns a closure that undoes it, so events with different arguments
// fit in one list. The closure refers to the event, which must therefore outlive it.
template <typename... Args, typename F>
std::function<void()> Connect(engine::Event<Args...>& event, F handler) {
    engine::EventToken token = event.Subscribe(std::move(handler));
    return [&event, token] { event.Unsubscribe(token); };
}

}  // namespace

// The handlers capture a plain this, so they have to be gone before the members are destroyed.
MediationAdvertisementProvider::~MediationAdvertisementProvider() { Unsubscribe(); }

void MediationAdvertisementProvider::Initialize(std::function<void()> onComplete) {
    // The onComplete of an ignored call is dropped, not queued.
    if (_initializeStarted) {
        engine::Log::Warning("MediationAdvertisementProvider.Initialize, already started; ignored");
        return;
    }
    // Flag and callback are stored before Build, so a report made inside Build would find them
    // ready.
    _initializeStarted = true;
    _onComplete = std::move(onComplete);

    std::weak_ptr<int> alive = _lifetime;
    engine::MediationManager::Builder()
        .WithInitializationListener([this, alive](const engine::InitializationConfiguration& configuration) {
            if (!alive.expired()) OnSdkInitialized(configuration);
        })
        .Build();
    // Nothing cancels this timer on success; it still fires and returns at the _isInitialized
    // test.
    engine::SdkSystem::Get().PostAfterRealtime(INITIALIZATION_TIMEOUT, [this, alive] {
        if (!alive.expired()) OnInitializationTimedOut();
    });
}

void MediationAdvertisementProvider::OnSdkInitialized(const engine::InitializationConfiguration& configuration) {
    if (_isInitialized) {
        engine::Log::Debug("MediationAdvertisementProvider, the ad SDK reported after the time-out; ignored");
        return;
    }
    if (configuration.error || !configuration.manager) {
        _manager.reset();
    } else {
        _manager = configuration.manager;
        _banner = _manager->GetBannerView(engine::BannerSize::Standard);
        _banner->SetPosition(engine::BannerPosition::BottomCenter);
        _banner->Load();
        // Connected before FinishInitialization, so an onComplete that shows an advertisement at
        // once does not miss its events.
        Subscribe();
    }
    FinishInitialization();
}

void MediationAdvertisementProvider::OnInitializationTimedOut() {
    if (_isInitialized) return;
    engine::Log::Error(
        "MediationAdvertisementProvider.Initialize, the ad SDK did not finish its initialisation within " +
        std::to_string(static_cast<int>(INITIALIZATION_TIMEOUT)) + " s; advertising is off for this run");
    FinishInitialization();
}

void MediationAdvertisementProvider::FinishInitialization() {
    _isInitialized = true;
    // The flag is already true when the callback runs. The exchange empties the member first, so
    // the callback runs at most once.
    if (auto onComplete = std::exchange(_onComplete, {})) onComplete();
}

void MediationAdvertisementProvider::Subscribe() {
    engine::MediationManager& m = *_manager;
    _unsubscribers.push_back(
        Connect(m.interstitialLoadFailed(), [this](const engine::AdError& e) { OnInterstitialLoadingFailed(e); }));
    _unsubscribers.push_back(Connect(m.interstitialShown(), [this] { OnInterstitialOpened(); }));
    _unsubscribers.push_back(
        Connect(m.interstitialShowFailed(), [this](const std::string& e) { OnInterstitialFailed(e); }));
    _unsubscribers.push_back(Connect(m.interstitialClosed(), [this] { OnInterstitialClosed(); }));
    _unsubscribers.push_back(
        Connect(m.rewardedLoadFailed(), [this](const engine::AdError& e) { OnRewardedLoadingFailed(e); }));
    _unsubscribers.push_back(Connect(m.rewardedShown(), [this] { OnRewardedOpened(); }));
    _unsubscribers.push_back(Connect(m.rewardedCompleted(), [this] { OnRewardedCompleted(); }));
    _unsubscribers.push_back(Connect(m.rewardedShowFailed(), [this](const std::string& e) { OnRewardedFailed(e); }));
    _unsubscribers.push_back(Connect(m.rewardedClosed(), [this] { OnRewardedClosed(); }));
}

void MediationAdvertisementProvider::Unsubscribe() {
    // The manager outlives this call: _manager still holds it.
    for (auto& unsubscribe : _unsubscribers) unsubscribe();
    _unsubscribers.clear();
}

void MediationAdvertisementProvider::ShowBanner() {
    // A request made before the banner exists is not remembered.
    if (_banner) _banner->SetVisible(true);
}

void MediationAdvertisementProvider::HideBanner() {
    if (_banner) _banner->SetVisible(false);
}

void MediationAdvertisementProvider::ShowInterstitial() {
    if (!_manager) {
        SetInterstitialState(InterstitialState::Failed);
        return;
    }
    // Set before ShowAd: if the SDK reported a failed show inside the call, setting it afterwards
    // would leave it true and hide later load failures.
    _interstitialInProgress = true;
    _manager->ShowAd(engine::AdKind::Interstitial);
}

void MediationAdvertisementProvider::ShowRewarded() {
    if (!_manager) {
        SetRewardedState(RewardedState::Failed);
        return;
    }
    _rewardedInProgress = true;
    _manager->ShowAd(engine::AdKind::Rewarded);
}

void MediationAdvertisementProvider::OnInterstitialLoadingFailed(const engine::AdError&) {
    // For example, shown, then a failed preload, then closed gives Opened and Closed with no
    // Failed between.
    if (_interstitialInProgress) return;
    SetInterstitialState(InterstitialState::Failed);
}

void MediationAdvertisementProvider::OnInterstitialOpened() { SetInterstitialState(InterstitialState::Opened); }

void MediationAdvertisementProvider::OnInterstitialFailed(const std::string&) {
    _interstitialInProgress = false;
    SetInterstitialState(InterstitialState::Failed);
}

void MediationAdvertisementProvider::OnInterstitialClosed() {
    // Cleared before the event is raised: a subscriber may ask for the next advertisement from
    // inside it, and clearing afterwards would wipe that new request's mark.
    _interstitialInProgress = false;
    SetInterstitialState(InterstitialState::Closed);
}

void MediationAdvertisementProvider::OnRewardedLoadingFailed(const engine::AdError&) {
    if (_rewardedInProgress) return;
    SetRewardedState(RewardedState::Failed);
}

void MediationAdvertisementProvider::OnRewardedOpened() { SetRewardedState(RewardedState::Opened); }

// The reward does not end the show, so the in-progress mark stays until closed or failed to show.
void MediationAdvertisementProvider::OnRewardedCompleted() { SetRewardedState(RewardedState::Rewarded); }

void MediationAdvertisementProvider::OnRewardedFailed(const std::string&) {
    _rewardedInProgress = false;
    SetRewardedState(RewardedState::Failed);
}

void MediationAdvertisementProvider::OnRewardedClosed() {
    _rewardedInProgress = false;
    SetRewardedState(RewardedState::Closed);
}

}  // namespace Tavelic::Advertisement::Providers
