/*
 * Drives the advertisement module and its mediation provider one simulated frame at a time and
 * compares the states they raise with exact sequences. MediationSdk's settings decide whether
 * start-up reports, fails or hangs and whether advertisements load, so a test changes them before
 * the frames that should feel the change. Requests go in through the module, which adds its own
 * Loading, or straight to the provider, which doesn't. MediationSdk's state outlives a fixture, so
 * each fixture resets it on both sides.
 */
#include "framework/Advertisement/Providers/MediationAdvertisementProvider.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/sdk/MediationSdk.hpp"
#include "engine/sdk/SdkSystem.hpp"
#include "framework/Advertisement/AdvertisementModule.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Time/TimeModule.hpp"

namespace Tavelic::Advertisement::Providers {
namespace {

using I = InterstitialState;
using R = RewardedState;
// A quarter of a second is exact in binary, so frame counts turn into times without rounding: 40
// frames add up to exactly 10 s, which the time-out test relies on.
constexpr float FRAME = 0.25f;

// Keeps the close callback until the test calls it, so the test and not a timer picks the moment
// of closing.
class Presenter : public engine::AdPresenter {
public:
    std::function<void()> close;
    void Present(const engine::AdPresentation&, std::function<void()> closeCallback) override {
        close = std::move(closeCallback);
    }
};

/// The game's set-up: the module over the provider over the SDK stand-in.
class MediationAdvertisementProviderTest : public ::testing::Test {
protected:
    MediationAdvertisementProviderTest() {
        engine::MediationSdk::Reset();
        engine::SdkSystem::Install(runtime);
    }
    ~MediationAdvertisementProviderTest() override { engine::MediationSdk::Reset(); }

    void Settings(const std::function<void(engine::AdsSettings&)>& change) {
        engine::AdsSettings s = engine::MediationSdk::settings();
        change(s);
        engine::MediationSdk::SetSettings(s);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(FRAME);
    }
    /// Starts the module and runs frames until the SDK has reported and the
    /// first advertisements have loaded.
    void Start() {
        module->Initialize([this] { ++completions; });
        Frames(4);
        // A fatal assertion in a helper returns from the helper alone; the calling test would
        // still carry on.
        ASSERT_TRUE(module->isInitialized());
    }

    engine::Runtime runtime;
    Time::TimeModule* timeModule = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
    std::shared_ptr<MediationAdvertisementProvider> provider = std::make_shared<MediationAdvertisementProvider>();
    // Subscribes before a test can call Initialize, so the very first state lands in the vectors.
    // Those are declared further down, which works as long as nothing is raised while the fixture
    // is still being built.
    std::unique_ptr<AdvertisementModule> module = [this] {
        auto m = std::make_unique<AdvertisementModule>(provider, timeModule, 60.0f);
        m->interstitialStateChanged().Subscribe([this](I s) { interstitials.push_back(s); });
        m->rewardedStateChanged().Subscribe([this](R s) { rewardeds.push_back(s); });
        return m;
    }();
    std::vector<I> interstitials;
    std::vector<R> rewardeds;
    int completions = 0;
};

// Completion has to come from the frame loop, not from inside Initialize. The last 50 frames cover
// 12.5 s, past the 10 s limit, to show that the time-out doesn't complete a second time.
TEST_F(MediationAdvertisementProviderTest, BecomesReadyWhenTheSdkReportsAndSetsUpTheBanner) {
    module->Initialize([this] { ++completions; });
    EXPECT_FALSE(module->isInitialized());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_TRUE(module->isInitialized());
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(provider->manager());
    ASSERT_TRUE(provider->banner());
    EXPECT_EQ(provider->banner()->position(), engine::BannerPosition::BottomCenter);
    EXPECT_EQ(provider->banner()->size(), engine::BannerSize::Standard);
    EXPECT_TRUE(provider->banner()->isLoading());

    module->ShowBanner();
    EXPECT_TRUE(provider->banner()->isVisible());
    module->HideBanner();
    EXPECT_FALSE(provider->banner()->isVisible());
    Frames(50);  // the time-out has nothing left to do
    EXPECT_EQ(completions, 1);
}

// A failed start-up still completes once, but leaves no manager or banner. Loading and Failed then
// both arrive inside the Show call, without a frame in between.
TEST_F(MediationAdvertisementProviderTest, AnInitialisationErrorLeavesEveryRequestFailingAtOnce) {
    Settings([](engine::AdsSettings& s) { s.initializationError = ""; });  // an empty text is an error too
    Start();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(provider->manager());
    EXPECT_FALSE(provider->banner());
    module->ShowBanner();  // nothing to show, nothing breaks

    module->ShowInterstitial();
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Failed}));
    module->ShowRewarded();
    EXPECT_EQ(rewardeds, (std::vector<R>{R::Loading, R::Failed}));
}

TEST_F(MediationAdvertisementProviderTest, AnSdkThatNeverReportsIsGivenUpAfterTenSecondsOfRealTime) {
    struct Case {
        bool hangs;  // else it reports, too late
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.hangs);
        // Each case needs a provider that hasn't started yet. The fixture's module keeps the
        // earlier one, so this test talks to the provider directly.
        provider = std::make_shared<MediationAdvertisementProvider>();
        Settings([&](engine::AdsSettings& s) {
            s.initializationHangs = c.hangs;
            s.initializationFrames = 60;  // 15 s
        });
        engine::Time::SetTimeScale(0);  // a paused game does not stop the clock
        engine::LogCapture log;
        completions = 0;
        provider->Initialize([this] { ++completions; });
        Frames(39);  // 9.75 s
        EXPECT_FALSE(provider->isInitialized());
        Frames(1);
        EXPECT_TRUE(provider->isInitialized());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "did not finish its initialisation within 10 s"), 1u);

        // This brings the total to 70 frames, or 17.5 s. In the case that doesn't hang, the report
        // due at frame 60 has come by then and must change nothing.
        Frames(30);  // past the late report, if any
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(provider->manager());
        std::vector<I> states;
        provider->interstitialStateChanged().Subscribe([&](I s) { states.push_back(s); });
        provider->ShowInterstitial();
        // No Loading here: that state comes from the module, which this call bypasses.
        EXPECT_EQ(states, std::vector<I>{I::Failed});
    }
}

TEST_F(MediationAdvertisementProviderTest, AnInterstitialIsAnsweredFromTheFrameLoopOnly) {
    Start();
    module->ShowInterstitial();
    EXPECT_EQ(interstitials, std::vector<I>{I::Loading}) << "only the module's own Loading inside the call";
    Frames(1);
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Opened}));
    Frames(8);  // 2 s on screen
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Opened, I::Closed}));
    ASSERT_TRUE(module->timerToNextInterstitial());

    interstitials.clear();
    module->ShowInterstitial();  // inside the cool-down
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Failed}));
}

TEST_F(MediationAdvertisementProviderTest, RewardedSequences) {
    auto presenter = std::make_shared<Presenter>();
    engine::MediationSdk::SetPresenter(presenter);
    Settings([](engine::AdsSettings& s) { s.durationSeconds = 1.0f; });
    Start();
    struct Case {
        int framesOnScreen;
        std::vector<R> expected;
    };
    // With the duration set to 1 s, four frames of 0.25 s reach it and earn the reward. One frame
    // closes the advertisement after 0.25 s, so Opened goes straight to Closed.
    for (const Case& c :
         {Case{4, {R::Loading, R::Opened, R::Rewarded, R::Closed}}, Case{1, {R::Loading, R::Opened, R::Closed}}}) {
        SCOPED_TRACE(c.framesOnScreen);
        rewardeds.clear();
        Frames(4);  // the next one has loaded
        module->ShowRewarded();
        EXPECT_EQ(rewardeds, std::vector<R>{R::Loading});
        Frames(c.framesOnScreen);
        ASSERT_TRUE(presenter->close);
        // Empties the slot before calling, so the assertion above can't pass on the next round
        // with a callback left over from this one.
        std::exchange(presenter->close, {})();
        Frames(1);
        EXPECT_EQ(rewardeds, c.expected);
    }

    // No advertisement to show: Failed, from a later frame.
    Settings([](engine::AdsSettings& s) { s.fill = engine::AdFill::Fail; });
    rewardeds.clear();
    module->ShowRewarded();
    EXPECT_EQ(rewardeds, std::vector<R>{R::Loading});
    Frames(1);
    EXPECT_EQ(rewardeds, (std::vector<R>{R::Loading, R::Failed}));
}

// Failed comes without a Loading before it, since no show was asked for. The first frame finishes
// start-up with the state still Closed, and the two after it let the first loads fail.
TEST_F(MediationAdvertisementProviderTest, ALoadFailureWithNoShowGoingOnIsReportedAsFailed) {
    Settings([](engine::AdsSettings& s) { s.fill = engine::AdFill::NoFill; });
    module->Initialize();
    Frames(1);
    EXPECT_EQ(provider->interstitialState(), I::Closed);
    Frames(2);
    EXPECT_EQ(provider->interstitialState(), I::Failed);
    EXPECT_EQ(interstitials, std::vector<I>{I::Failed});
    EXPECT_EQ(rewardeds, std::vector<R>{R::Failed});

    // Nothing loaded: a request fails, on a later frame.
    interstitials.clear();
    module->ShowInterstitial();
    Frames(1);
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Failed}));
}

TEST_F(MediationAdvertisementProviderTest, ALoadFailureDoesNotEndAShowThatIsAskedForOrOnScreen) {
    Start();
    // Asked for, not yet on screen.
    module->ShowInterstitial();
    module->ShowRewarded();  // refused by the module: one at a time
    // Raised by hand to put a load failure between the request and the first frame. The pending
    // show keeps its Loading.
    provider->manager()->interstitialLoadFailed().Raise(engine::AdError{1, "preload"});
    EXPECT_EQ(module->interstitialState(), I::Loading);

    // On screen, while the next one fails to load.
    Frames(1);
    // Changed after the advertisement has opened, so it hits the loading of the next one and not
    // the one on screen.
    Settings([](engine::AdsSettings& s) { s.fill = engine::AdFill::NoFill; });
    Frames(8);
    EXPECT_EQ(interstitials, (std::vector<I>{I::Loading, I::Opened, I::Closed}));

    // The same for a rewarded advertisement.
    Settings([](engine::AdsSettings& s) { s.fill = engine::AdFill::Fill; });
    Frames(40);  // the retries succeed
    rewardeds.clear();
    module->ShowRewarded();
    Frames(1);
    Settings([](engine::AdsSettings& s) { s.fill = engine::AdFill::NoFill; });
    Frames(8);
    EXPECT_EQ(rewardeds, (std::vector<R>{R::Loading, R::Opened, R::Rewarded, R::Closed}));

    // Once it is over, load failures count again: the retry fails too.
    Frames(40);
    EXPECT_EQ(rewardeds.back(), R::Failed);
}

}  // namespace
}  // namespace Tavelic::Advertisement::Providers
