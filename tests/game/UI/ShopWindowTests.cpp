/*
 * Checks the rewarded advertisement in the shop from the click to the stored balance. A click on
 * the panel's button sends a request to the advertisement double, and the tests then report its
 * states by hand, so each step can be examined between two states. The outcome is read in several
 * places: the overlay, the panel's waiting flag, the balance in memory, the number of writes and
 * the stored file. Subscriber counts are compared before and after, because a panel that kept
 * listening could react to a later advertisement.
 */
#include "game/UI/Windows/Shop/ShopWindow.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphics/Text.hpp"
#include "framework/Advertisement/InterstitialState.hpp"
#include "framework/Advertisement/RewardedState.hpp"
#include "game/UI/Components/SoftCurrencyPanel.hpp"
#include "game/UI/Windows/Shop/WatchAdsPanel.hpp"
#include "tests/game/UI/EditorScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Shop {
namespace {

using Advertisement::InterstitialState;
using Advertisement::RewardedState;
using Testing::EditorScreensTest;

class ShopWindowTest : public EditorScreensTest {
protected:
    ShopWindow* OpenShop() {
        ShopWindow* shop = Open<ShopWindow>();
        EXPECT_NE(shop, nullptr);
        Frames();
        return shop;
    }
    static bool OverlayShown(ShopWindow* shop) { return shop->watchAdsPanel()->overlay()->activeInHierarchy(); }
    // Reads the balance back from the player's folder, so a change that was made only in memory
    // does not pass.
    std::string StoredBalance() const { return folder.Read("inventory_soft_currency"); }
};

// One advertisement run: the states to report in order, where the last one ends the run, and the
// coins it must add. The list must not be empty, because the test takes its last element.
struct AdRun {
    const char* name;
    std::vector<RewardedState> states;  // after the module's own Loading
    int paid;
};

class ShopAdRuns : public ShopWindowTest, public ::testing::WithParamInterface<AdRun> {};

// Starts from a saved balance of 50, so an unpaid run must leave exactly 50 and a paid one must
// give 150. A balance that is overwritten instead of added to would show up.
TEST_P(ShopAdRuns, TheOverlayCoversTheRunAndOnlyARewardPays) {
    const AdRun& run = GetParam();
    storage->AddSoftCurrency(50);
    storage->Save();
    // Taken after the setup's own save, so that only writes made by the run are counted.
    const int savesBefore = store->setRequests;
    ShopWindow* shop = OpenShop();
    WatchAdsPanel* panel = shop->watchAdsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(OverlayShown(shop));
    // Taken with the shop already open, so the difference at the end is only what the click
    // subscribed.
    const std::size_t listenersBefore = advertisement->rewardedStateChanged().subscriberCount();

    Click(panel->watchAdsButton());
    EXPECT_EQ(ads->rewardedRequests, 1);
    EXPECT_TRUE(panel->isWaiting());
    EXPECT_TRUE(OverlayShown(shop));
    // Reports every state but the last, and the overlay must survive each of them. The failed run
    // has a single state, so the loop does not run at all.
    for (std::size_t i = 0; i + 1 < run.states.size(); ++i) {
        ads->Report(run.states[i]);
        EXPECT_TRUE(OverlayShown(shop)) << "after state " << i;
    }
    ads->Report(run.states.back());

    EXPECT_FALSE(OverlayShown(shop));
    EXPECT_FALSE(panel->isWaiting());
    EXPECT_EQ(storage->softCurrency(), 50 + run.paid);
    // A reward is saved exactly once, and a run without one writes nothing.
    EXPECT_EQ(store->setRequests - savesBefore, run.paid > 0 ? 1 : 0);
    EXPECT_EQ(StoredBalance(), std::to_string(50 + run.paid));
    EXPECT_EQ(advertisement->rewardedStateChanged().subscriberCount(), listenersBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ShopAdRuns,
    ::testing::Values(AdRun{"Watched", {RewardedState::Opened, RewardedState::Rewarded, RewardedState::Closed}, 100},
                      AdRun{"CutShort", {RewardedState::Opened, RewardedState::Closed}, 0},
                      AdRun{"Failed", {RewardedState::Failed}, 0}),
    [](const ::testing::TestParamInfo<AdRun>& run) { return std::string(run.param.name); });

// The second round shows that the panel returns to a usable state: the same button must send a new
// request, and the reward must be paid once per advertisement, giving 100 and then 200.
TEST_F(ShopWindowTest, TwoAdsInARowPay200WithASaveEachAndThePanelFollowsAtOnce) {
    ShopWindow* shop = OpenShop();
    auto* balance = shop->sceneObject().GetComponentInChildren<Components::SoftCurrencyPanel>();
    ASSERT_NE(balance, nullptr);
    auto* balanceText = balance->sceneObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(balanceText, nullptr);
    EXPECT_EQ(balanceText->text(), "0");

    for (int ad = 1; ad <= 2; ++ad) {
        const int saves = store->setRequests;
        Click(shop->watchAdsPanel()->watchAdsButton());
        ads->Report(RewardedState::Opened);
        ads->Report(RewardedState::Rewarded);
        EXPECT_EQ(balanceText->text(), std::to_string(100 * ad));  // before the advertisement closes
        // The save belongs to the reward and not to the close, so a reward is already stored if
        // the game ends while the advertisement is still on screen.
        EXPECT_EQ(store->setRequests - saves, 1);
        ads->Report(RewardedState::Closed);
    }
    EXPECT_EQ(ads->rewardedRequests, 2);
    EXPECT_EQ(storage->softCurrency(), 200);
    EXPECT_EQ(StoredBalance(), "200");
}

// An ignored request brings no state that could end the wait, so a panel left waiting here would
// keep its overlay up for good.
TEST_F(ShopWindowTest, ARequestTheBusyModuleIgnoresLeavesThePanelIdle) {
    // An interstitial still loading keeps the module busy: the request raises nothing.
    advertisement->ShowInterstitial();
    ASSERT_EQ(advertisement->interstitialState(), InterstitialState::Loading);
    ShopWindow* shop = OpenShop();
    const std::size_t listenersBefore = advertisement->rewardedStateChanged().subscriberCount();
    Click(shop->watchAdsPanel()->watchAdsButton());
    EXPECT_EQ(ads->rewardedRequests, 0);
    EXPECT_FALSE(OverlayShown(shop));
    EXPECT_FALSE(shop->watchAdsPanel()->isWaiting());
    EXPECT_EQ(advertisement->rewardedStateChanged().subscriberCount(), listenersBefore);

    // Once the module is free, the same button works.
    ads->Report(InterstitialState::Closed);
    Click(shop->watchAdsPanel()->watchAdsButton());
    EXPECT_EQ(ads->rewardedRequests, 1);
    EXPECT_TRUE(OverlayShown(shop));
}

TEST_F(ShopWindowTest, ClosingTheShopDuringAnAdStopsListeningAndAReopenedShopStartsIdle) {
    ShopWindow* shop = OpenShop();
    Click(shop->watchAdsPanel()->watchAdsButton());
    ads->Report(RewardedState::Opened);
    // Counted while the panel waits, so its own subscription is included and exactly one must go
    // when the window is destroyed.
    const std::size_t listeners = advertisement->rewardedStateChanged().subscriberCount();
    ui->Close(shop);
    Frames();  // the window is destroyed at the end of the frame
    EXPECT_EQ(advertisement->rewardedStateChanged().subscriberCount(), listeners - 1);
    ads->Report(RewardedState::Rewarded);  // must not reach the destroyed panel
    ads->Report(RewardedState::Closed);
    // The reward arrived after the panel was gone, so nobody paid it out.
    EXPECT_EQ(storage->softCurrency(), 0);

    shop = OpenShop();
    EXPECT_FALSE(OverlayShown(shop));
    EXPECT_FALSE(shop->watchAdsPanel()->isWaiting());
    Click(shop->closeButton());
    EXPECT_TRUE(ui->Get<ShopWindow>(0).empty());
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Shop
