/*
 * Checks when the advertisement module passes a request on to its provider, when it refuses one,
 * and which states it raises on the way. A request goes from the test to the module and, if let
 * through, to the provider; the provider's reports come back through the module and are recorded
 * in the fixture's lists. ScriptedProvider reports nothing by itself, so the tests can hold an
 * advertisement at a chosen stage. Time advances in fixed frames through the runtime, which drives
 * the delay between interstitials.
 */
#include "framework/Advertisement/AdvertisementModule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"
#include "framework/Advertisement/Providers/MockAdvertisementProvider.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Time/TimeModule.hpp"

namespace Tavelic::Advertisement {
namespace {

using I = InterstitialState;
using R = RewardedState;

/// A provider driven by hand: it counts requests and reports what the test says.
class ScriptedProvider final : public Providers::AdvertisementProviderBase {
public:
    // The counters go up when a request gets past the module, so an unchanged one proves that the
    // module held the request back.
    int interstitialRequests = 0;
    int rewardedRequests = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    bool initialized = false;

    bool isInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onComplete) override {
        initialized = true;
        if (onComplete) onComplete();
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    // Raises no state: the Loading that the tests see after a request comes from the module, and
    // Opened or Closed must be sent with Report.
    void ShowInterstitial() override { ++interstitialRequests; }
    void ShowRewarded() override { ++rewardedRequests; }

    void Report(I state) { SetInterstitialState(state); }
    void Report(R state) { SetRewardedState(state); }
};

constexpr float FRAME = 0.25f;  // under the engine's frame cap, exact in binary

class AdvertisementModuleTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the runtime already exists when the
    // time module's object is created.
    engine::Runtime runtime;
    Time::TimeModule* timeModule = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::vector<I> interstitials;
    std::vector<R> rewardeds;

    std::unique_ptr<AdvertisementModule> Make(float delay, std::shared_ptr<IAdvertisementProvider> p = nullptr) {
        // Without a provider argument the fixture's current one is used, so a test that replaces
        // it must do so before calling Make.
        auto module = std::make_unique<AdvertisementModule>(p ? p : provider, timeModule, delay);
        // The subscriptions come after construction, so the lists hold changes from here on and
        // not the states the module started with. The handlers write into the fixture, which
        // outlives the modules held by its tests.
        module->interstitialStateChanged().Subscribe([this](I s) { interstitials.push_back(s); });
        module->rewardedStateChanged().Subscribe([this](R s) { rewardeds.push_back(s); });
        return module;
    }
    void Seconds(float seconds) {
        // Steps of 0.25 add up without rounding error, so 10 seconds are exactly 40 frames. A
        // length that is no multiple of 0.25 is rounded up to a whole frame.
        for (float t = 0; t < seconds; t += FRAME) runtime.Frame(FRAME);
    }
    /// One interstitial that the provider opens and closes.
    void ShowAndClose(AdvertisementModule& module) {
        module.ShowInterstitial();
        provider->Report(I::Opened);
        provider->Report(I::Closed);
    }
};

TEST_F(AdvertisementModuleTest, WithTheMockEverySequenceEndsInsideTheCall) {
    auto module = Make(60, std::make_shared<Providers::MockAdvertisementProvider>());
    EXPECT_FALSE(module->isInitialized());
    bool completed = false;
    module->Initialize([&] { completed = true; });
    EXPECT_TRUE(module->isInitialized());
    EXPECT_TRUE(completed);

    module->ShowInterstitial();
    // The mock plays the whole sequence before ShowInterstitial returns, and the closing at its
    // end has already started the timer.
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Opened, I::Closed}));
    ASSERT_TRUE(module->timerToNextInterstitial());
    EXPECT_EQ(module->timerToNextInterstitial()->currentState(), Time::TimerState::Started);
    EXPECT_TRUE(module->timerToNextInterstitial()->isUnscaled());

    // The interstitial delay is running at this point and does not hold back a rewarded
    // advertisement.
    module->ShowRewarded();
    EXPECT_EQ(rewardeds, (std::vector<R>{R::Loading, R::Opened, R::Rewarded, R::Closed}));
    EXPECT_EQ(module->rewardedState(), R::Closed);
}

TEST_F(AdvertisementModuleTest, TheCoolDownCountsRealTimeAlsoWhileTheGameIsPaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        // A fresh provider and module give each pass zeroed counters and no running delay, so its
        // first interstitial is let through again.
        provider = std::make_shared<ScriptedProvider>();
        auto module = Make(60);
        engine::Time::SetTimeScale(timeScale);
        interstitials.clear();

        ShowAndClose(*module);  // the first of a run goes straight through
        EXPECT_EQ(provider->interstitialRequests, 1);
        EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Opened, I::Closed}));

        Seconds(10);
        interstitials.clear();
        module->ShowInterstitial();
        // A request made too early is answered with Loading and then Failed, without reaching the
        // provider.
        EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Failed}));
        EXPECT_EQ(provider->interstitialRequests, 1);

        Seconds(49.75f);  // 59.75 s after the close
        module->ShowInterstitial();
        // One frame short of the 60 seconds the request is still refused. The refusal does not
        // restart the delay, or the request a frame later would fail too.
        EXPECT_EQ(provider->interstitialRequests, 1);

        Seconds(0.25f);
        interstitials.clear();
        module->ShowInterstitial();
        EXPECT_EQ(provider->interstitialRequests, 2);
        EXPECT_EQ(interstitials, (std::vector<I>{I::Loading}));
        EXPECT_EQ(module->interstitialState(), I::Loading);
        provider->Report(I::Failed);  // a failed one starts no delay
        module->ShowInterstitial();
        EXPECT_EQ(provider->interstitialRequests, 3);
    }
}

TEST_F(AdvertisementModuleTest, WithoutADelayNothingIsHeldBack) {
    auto module = Make(0);
    for (int i = 0; i < 3; ++i) ShowAndClose(*module);
    EXPECT_EQ(provider->interstitialRequests, 3);
    // With a delay of 0 no timer is created, even after several closings.
    EXPECT_FALSE(module->timerToNextInterstitial());
}

TEST_F(AdvertisementModuleTest, TheSwitchStopsInterstitialsAndTheBannerButNotRewardedOnes) {
    auto module = Make(60);
    module->SetAdvertisementEnabled(false);
    // Throwing the switch changes no interstitial state and so raises nothing; the refusal shows
    // up with the next request.
    EXPECT_TRUE(interstitials.empty());

    module->ShowInterstitial();
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Failed}));
    EXPECT_EQ(provider->interstitialRequests, 0);
    module->ShowRewarded();
    EXPECT_EQ(provider->rewardedRequests, 1);
    module->ShowBanner();
    module->HideBanner();
    EXPECT_EQ(provider->bannerShows, 0);
    // Hiding goes through even when switched off, so a banner that is already up can still be
    // taken down.
    EXPECT_EQ(provider->bannerHides, 1);

    module->SetAdvertisementEnabled(true);
    module->ShowBanner();
    EXPECT_EQ(provider->bannerShows, 1);
}

TEST_F(AdvertisementModuleTest, OneAdvertisementAtATime) {
    auto module = Make(0);
    struct Case {
        R rewarded;
        bool busy;
    };
    // Loading and Opened make the module busy. Rewarded already frees it, although Closed has not
    // been reported yet.
    for (const Case& c : {Case{R::Loading, true}, Case{R::Opened, true}, Case{R::Rewarded, false},
                          Case{R::Closed, false}, Case{R::Failed, false}}) {
        SCOPED_TRACE(ToString(c.rewarded));
        provider->Report(c.rewarded);
        // Clearing has to follow the report, because the report itself is recorded in rewardeds
        // and would look like an answer to the request below.
        provider->interstitialRequests = provider->rewardedRequests = 0;
        interstitials.clear();
        rewardeds.clear();

        module->ShowInterstitial();
        EXPECT_EQ(provider->interstitialRequests, c.busy ? 0 : 1);
        EXPECT_EQ(interstitials.empty(), c.busy) << "a busy module raises nothing";
        // Ends the interstitial that was just let through; left at Loading, it would block the
        // rewarded request that follows.
        provider->Report(I::Closed);

        module->ShowRewarded();
        EXPECT_EQ(provider->rewardedRequests, c.busy ? 0 : 1);
        EXPECT_EQ(rewardeds.empty(), c.busy);
    }

    // An interstitial on its way keeps rewarded requests out too.
    provider->Report(R::Closed);
    // The report before this ends the rewarded request left over from the last case. The
    // interstitial then blocks rewarded requests twice, first while Loading and then while Opened.
    module->ShowInterstitial();
    provider->rewardedRequests = 0;
    module->ShowRewarded();
    provider->Report(I::Opened);
    module->ShowRewarded();
    EXPECT_EQ(provider->rewardedRequests, 0);
}

TEST_F(AdvertisementModuleTest, StatesFollowTheProviderAndStartFromIt) {
    // Reported before the module exists, so the module can learn of it only by reading the
    // provider's state when it is built.
    provider->Report(I::Failed);
    auto module = Make(0);
    EXPECT_EQ(module->interstitialState(), I::Failed);
    // An unasked report is taken as it comes.
    provider->Report(R::Failed);
    EXPECT_EQ(module->rewardedState(), R::Failed);
    // A single entry: the report is passed on once, with no Loading before it, since nothing was
    // requested.
    EXPECT_EQ(rewardeds, std::vector<R>{R::Failed});
    // A provider is required, and a null one is refused at construction.
    EXPECT_THROW(AdvertisementModule(nullptr, timeModule, 60), std::invalid_argument);
}

}  // namespace
}  // namespace Tavelic::Advertisement
