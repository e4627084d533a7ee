/*
 * Sends a rewarded advertisement request on a click and turns the states the module raises into
 * payment, saving and overlay changes. A nonzero _rewardedStateChangedToken is itself the waiting
 * state: a click sets it, StopWaiting and OnDestroyed clear it. OnCreated fetches the services,
 * and clicks do nothing until Show has connected the button.
 */
#include "game/UI/Windows/Shop/WatchAdsPanel.hpp"

#include "engine/assets/FieldTable.hpp"
#include "framework/Advertisement/IAdvertisementModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Windows::Shop {

using Advertisement::RewardedState;

void WatchAdsPanel::DescribeFields(engine::FieldTable<WatchAdsPanel>& fields) {
    fields.Add("_watchAdsButton", &WatchAdsPanel::_watchAdsButton).Add("_overlay", &WatchAdsPanel::_overlay);
}

void WatchAdsPanel::OnCreated() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _advertisementModule = GameContext::Get<Advertisement::IAdvertisementModule>();
}

void WatchAdsPanel::Show() {
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(false);
    engine::Button* button = _watchAdsButton.Get();
    // A repeated Show hides the overlay again but keeps the one click subscription.
    if (!button || _watchAdsClickedToken != 0) return;
    _watchAdsClickedToken = button->onClick().Subscribe([this] { OnWatchAdsButtonClicked(); });
}

void WatchAdsPanel::OnWatchAdsButtonClicked() {
    // The overlay keeps a second click away; this keeps a scripted one away too.
    if (isWaiting() || !_advertisementModule) return;
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(true);
    // The flag is cleared and the handler subscribed before ShowRewarded, so that a state raised
    // from inside that call is noticed. Otherwise the check after it would take the request for an
    // ignored one.
    _stateArrived = false;
    _rewardedStateChangedToken = _advertisementModule->rewardedStateChanged().Subscribe(
        [this](RewardedState state) { OnRewardedStateChanged(state); });
    _advertisementModule->ShowRewarded();
    // A busy module ignores the request without a word: nothing would ever
    // take the overlay down.
    if (!_stateArrived && isWaiting()) StopWaiting();
}

void WatchAdsPanel::OnRewardedStateChanged(RewardedState state) {
    _stateArrived = true;
    switch (state) {
        case RewardedState::Rewarded:
            if (_gameDataStorage) {
                // Each Rewarded state pays separately: two of them before Closed add 2 * 100 =
                // 200.
                _gameDataStorage->AddSoftCurrency(REWARD);
                _gameDataStorage->Save();
            }
            break;
        case RewardedState::Closed:
        case RewardedState::Failed:
            StopWaiting();
            break;
        case RewardedState::Loading:
        case RewardedState::Opened:
            break;
    }
}

void WatchAdsPanel::StopWaiting() {
    if (_advertisementModule && _rewardedStateChangedToken != 0)
        _advertisementModule->rewardedStateChanged().Unsubscribe(_rewardedStateChangedToken);
    // Zero makes isWaiting false, which lets the next click start a new request.
    _rewardedStateChangedToken = 0;
    if (engine::SceneObject* overlay = _overlay.Get()) overlay->SetActive(false);
}

// Compares the stored pointer with what GameContext returns now and leaves the module alone when
// they differ, since a plain pointer cannot tell whether its object still exists.
void WatchAdsPanel::OnDestroyed() {
    // Closing the shop while an advertisement runs: its later states must not
    // reach a panel that is gone.
    if (_advertisementModule && _rewardedStateChangedToken != 0 &&
        GameContext::Get<Advertisement::IAdvertisementModule>() == _advertisementModule)
        _advertisementModule->rewardedStateChanged().Unsubscribe(_rewardedStateChangedToken);
    _rewardedStateChangedToken = 0;
}

}  // namespace Tavelic::Haulstead::UI::Windows::Shop
