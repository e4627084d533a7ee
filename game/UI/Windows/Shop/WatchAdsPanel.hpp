#pragma once
// The shop's rewarded advertisement: a button that shows one and pays
// REWARD soft currency for every reward. While an advertisement is under
// way an overlay covers the panel and takes every press.
//
// Idle: overlay hidden, not listening. Waiting: overlay shown, listening to
// the advertising module. A click goes from idle to waiting; Closed or
// Failed goes back; Rewarded pays, saves and keeps waiting. A request that
// the module ignores (another advertisement under way) raises nothing, so
// the panel goes back to idle at once rather than leave the overlay up.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/Advertisement/RewardedState.hpp"

namespace Tavelic::Advertisement {
class IAdvertisementModule;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::Shop {

class WatchAdsPanel : public engine::Behaviour {
public:
    static constexpr int REWARD = 100;

    static void DescribeFields(engine::FieldTable<WatchAdsPanel>& fields);

    /// Hides the overlay and connects the button.
    void Show();

    engine::Button* watchAdsButton() const { return _watchAdsButton.Get(); }
    engine::SceneObject* overlay() const { return _overlay.Get(); }
    /// Listening to the advertising module for the advertisement it asked for.
    bool isWaiting() const { return _rewardedStateChangedToken != 0; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnWatchAdsButtonClicked();
    void OnRewardedStateChanged(Advertisement::RewardedState state);
    void StopWaiting();

    engine::Handle<engine::Button> _watchAdsButton;
    engine::Handle<engine::SceneObject> _overlay;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    Advertisement::IAdvertisementModule* _advertisementModule = nullptr;
    engine::EventToken _rewardedStateChangedToken = 0;
    engine::EventToken _watchAdsClickedToken = 0;
    bool _stateArrived = false;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Shop
