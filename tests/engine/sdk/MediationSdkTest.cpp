/*
 * Drives the advertisement service through its whole life: initialisation, loading, showing,
 * closing and retrying, plus the banner. Each test puts its delays and outcomes in AdsSettings,
 * obtains a manager through the builder and steps frames of fixed length, so every deadline falls
 * on a countable frame. Manager events are written as short strings into one list, which lets a
 * test compare both their content and their order. The settings and the presenter are static
 * state, reset around each test.
 */
#include "engine/sdk/MediationSdk.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/sdk/MediationManager.hpp"

namespace engine {
namespace {

constexpr float FRAME = 0.25f;  // exact in binary, so real-time deadlines land on known frames

class MediationSdkTest : public ::testing::Test {
protected:
    MediationSdkTest() { MediationSdk::Reset(); }
    ~MediationSdkTest() override { MediationSdk::Reset(); }

    Runtime runtime;
    std::vector<std::string> calls;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(FRAME);
    }

    /// Initialises through the builder and returns the manager, recording
    /// every callback into `calls`.
    std::shared_ptr<MediationManager> Initialized() {
        // The listener fills this local by reference, so it has to report during the single frame
        // below. A manager not delivered by then comes back as null.
        std::shared_ptr<MediationManager> manager;
        MediationManager::Builder()
            .WithInitializationListener([&](const InitializationConfiguration& c) { manager = c.manager; })
            .Build();
        Frames(1);
        if (!manager) return nullptr;
        // Subscribing happens after the initialisation frame, so the list starts with events of
        // later frames.
        Record(*manager);
        return manager;
    }

    // The handlers capture the fixture, whose list they append to. Call this once per manager, or
    // each event would appear twice.
    void Record(MediationManager& m) {
        m.interstitialLoadFailed().Subscribe([this](AdError e) { calls.push_back("i.loadFailed:" + e.message); });
        m.interstitialShown().Subscribe([this] { calls.push_back("i.shown"); });
        m.interstitialShowFailed().Subscribe([this](std::string e) { calls.push_back("i.showFailed:" + e); });
        m.interstitialClosed().Subscribe([this] { calls.push_back("i.closed"); });
        m.rewardedLoadFailed().Subscribe([this](AdError e) { calls.push_back("r.loadFailed:" + e.message); });
        m.rewardedShown().Subscribe([this] { calls.push_back("r.shown"); });
        m.rewardedCompleted().Subscribe([this] { calls.push_back("r.completed"); });
        m.rewardedShowFailed().Subscribe([this](std::string e) { calls.push_back("r.showFailed:" + e); });
        m.rewardedClosed().Subscribe([this] { calls.push_back("r.closed"); });
    }
};

using Calls = std::vector<std::string>;

TEST(AdFillTest, ParsesThePlayersThreeModesOnly) {
    EXPECT_EQ(ParseAdFill("fill"), AdFill::Fill);
    EXPECT_EQ(ParseAdFill("nofill"), AdFill::NoFill);
    EXPECT_EQ(ParseAdFill("fail"), AdFill::Fail);
    for (const char* bad : {"", "Fill", "no-fill", "fill "}) EXPECT_EQ(ParseAdFill(bad), std::nullopt) << bad;
}

TEST_F(MediationSdkTest, InitialisationReportsOnceOnALaterFrame) {
    struct Case {
        std::optional<std::string> error;
        int frames;
    };
    // Each case counts its own frames: with 3, two frames pass in silence and the third delivers
    // the report. The cases share one runtime, so the settings are replaced before each Build.
    for (const Case& c : {Case{std::nullopt, 1}, Case{std::nullopt, 3}, Case{"no network", 2}, Case{"", 1}}) {
        AdsSettings settings;
        settings.initializationError = c.error;
        settings.initializationFrames = c.frames;
        MediationSdk::SetSettings(settings);

        std::vector<InitializationConfiguration> reports;
        MediationManager::Builder()
            .WithInitializationListener([&](const InitializationConfiguration& r) { reports.push_back(r); })
            .Build();
        EXPECT_TRUE(reports.empty()) << "reported inside Build";
        Frames(c.frames - 1);
        EXPECT_TRUE(reports.empty()) << "reported before frame " << c.frames;
        Frames(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].error, c.error);
        // A manager is handed over exactly when there is no error.
        EXPECT_EQ(reports[0].manager != nullptr, !c.error.has_value());
        // Further frames must not repeat the report.
        Frames(5);
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(MediationSdkTest, AHungInitialisationNeverReports) {
    AdsSettings settings;
    settings.initializationHangs = true;
    MediationSdk::SetSettings(settings);
    bool reported = false;
    MediationManager::Builder()
        .WithInitializationListener([&](const InitializationConfiguration&) { reported = true; })
        .Build();
    // 200 frames of 0.25 s are 50 s of waiting.
    Frames(200);
    EXPECT_FALSE(reported);
}

TEST_F(MediationSdkTest, CallbacksComeFromTheFrameLoopNeverFromShowAd) {
    auto manager = Initialized();
    ASSERT_TRUE(manager);
    Frames(4);  // loaded
    ASSERT_TRUE(manager->isReady(AdKind::Interstitial));

    // Both calls only queue their outcome: the first advertisement counts as on screen at once,
    // while its shown event and the refusal of the second arrive together on the next frame, in
    // call order.
    manager->ShowAd(AdKind::Interstitial);
    manager->ShowAd(AdKind::Rewarded);  // refused: one advertisement at a time
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager->isOnScreen(AdKind::Interstitial));
    Frames(1);
    EXPECT_EQ(calls, (Calls{"i.shown", "r.showFailed:an advertisement is already on screen"}));
}

TEST_F(MediationSdkTest, AnAdvertisementClosesByItselfAfterItsDurationInRealTime) {
    AdsSettings settings;
    settings.durationSeconds = 2.0f;
    MediationSdk::SetSettings(settings);
    auto manager = Initialized();
    Frames(4);
    Time::SetTimeScale(0);  // paused game: the advertisement still runs

    manager->ShowAd(AdKind::Rewarded);
    // The 2 s duration is eight frames of 0.25 s, so after seven the advertisement is still up and
    // the eighth brings the reward and then the close.
    Frames(7);  // 1.75 s on screen
    EXPECT_EQ(calls, (Calls{"r.shown"}));
    Frames(1);
    EXPECT_EQ(calls, (Calls{"r.shown", "r.completed", "r.closed"}));
    EXPECT_FALSE(manager->isOnScreen(AdKind::Rewarded));

    calls.clear();
    Frames(4);  // the next one loaded meanwhile
    manager->ShowAd(AdKind::Interstitial);
    // The same eight frames close an interstitial, which has no completed event between shown and
    // closed.
    Frames(8);
    EXPECT_EQ(calls, (Calls{"i.shown", "i.closed"}));
}

// Stands in for the advertisement screen. It records what it was asked to show and keeps the close
// callback, so the test decides when the player closes; it never closes anything by itself.
class ClosingPresenter : public AdPresenter {
public:
    std::vector<AdPresentation> presented;
    std::function<void()> close;
    void Present(const AdPresentation& presentation, std::function<void()> closeCallback) override {
        presented.push_back(presentation);
        close = std::move(closeCallback);
    }
};

TEST_F(MediationSdkTest, WithAPresenterARewardedAdvertisementPaysOnlyWhenWatchedForItsDuration) {
    struct Case {
        int framesOnScreen;
        Calls expected;
    };
    AdsSettings settings;
    settings.durationSeconds = 1.0f;
    MediationSdk::SetSettings(settings);
    auto presenter = std::make_shared<ClosingPresenter>();
    MediationSdk::SetPresenter(presenter);
    auto manager = Initialized();

    // With a duration of 1 s, 2 frames are 0.5 s and earn nothing, 4 frames are exactly 1 s and
    // already pay, and 12 frames are 3 s, long past the duration but still on screen.
    for (const Case& c : {Case{2, {"r.shown", "r.closed"}}, Case{4, {"r.shown", "r.completed", "r.closed"}},
                          Case{12, {"r.shown", "r.completed", "r.closed"}}}) {
        calls.clear();
        presenter->presented.clear();
        // Each round shows one advertisement, so the next needs time to load before ShowAd is
        // called again.
        Frames(4);
        manager->ShowAd(AdKind::Rewarded);
        Frames(c.framesOnScreen);
        ASSERT_EQ(presenter->presented.size(), 1u);
        EXPECT_EQ(presenter->presented[0].kind, AdKind::Rewarded);
        EXPECT_FLOAT_EQ(presenter->presented[0].durationSeconds, 1.0f);
        EXPECT_TRUE(manager->isOnScreen(AdKind::Rewarded)) << "a presented advertisement waits for its close button";
        presenter->close();
        presenter->close();  // a second press changes nothing
        EXPECT_EQ(calls, (Calls{"r.shown"})) << "closing delivers later, from the frame loop";
        // The close events, with the reward if it was earned, arrive on this frame.
        Frames(1);
        EXPECT_EQ(calls, c.expected) << c.framesOnScreen << " frames on screen";
    }
}

TEST_F(MediationSdkTest, FillModesDecideLoadsAndShows) {
    AdsSettings settings;
    // Half a second is two frames and one second is four, which the frame counts below depend on.
    settings.loadSeconds = 0.5f;
    settings.retrySeconds = 1.0f;

    settings.fill = AdFill::NoFill;
    MediationSdk::SetSettings(settings);
    auto noFill = Initialized();
    Frames(2);  // the first loads fail without anyone asking
    EXPECT_EQ(calls, (Calls{"i.loadFailed:no fill", "r.loadFailed:no fill"}));
    noFill->ShowAd(AdKind::Interstitial);
    Frames(1);
    EXPECT_EQ(calls.back(), "i.showFailed:no advertisement is ready");
    calls.clear();
    // Counted from the start of loading, the first failure comes at 0.5 s and the refused show
    // ends at 0.75 s. The retry at 1.5 s fails at 2.0 s, inside this window that ends at 2.25 s,
    // so each kind reports exactly one more failure.
    Frames(6);  // retry after 1 s, fail again after 0.5 s
    EXPECT_EQ(calls, (Calls{"i.loadFailed:no fill", "r.loadFailed:no fill"}));

    calls.clear();
    settings.fill = AdFill::Fail;
    MediationSdk::SetSettings(settings);
    // The live manager picks up the new settings without being built again. Three seconds cover
    // the pending retry and its load, which succeeds in this mode; only the show fails.
    Frames(12);
    ASSERT_TRUE(noFill->isReady(AdKind::Rewarded));
    noFill->ShowAd(AdKind::Rewarded);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"r.showFailed:the advertisement failed to show"}));
}

TEST_F(MediationSdkTest, TheNextAdvertisementLoadsWhileOneIsOnScreenAndMayFailMeanwhile) {
    auto manager = Initialized();
    Frames(4);
    manager->ShowAd(AdKind::Interstitial);
    Frames(1);
    // The settings change once the first advertisement is up, so they affect the load of its
    // successor and not the one on screen. The rewarded advertisement had already loaded, so no
    // failure of its own is expected.
    AdsSettings settings;
    settings.fill = AdFill::NoFill;
    MediationSdk::SetSettings(settings);
    Frames(12);
    // The preload failed while the first advertisement was up; that one still closed.
    EXPECT_EQ(calls, (Calls{"i.shown", "i.loadFailed:no fill", "i.closed"}));
}

TEST_F(MediationSdkTest, TheBannerLoadsOnRealTimeAndStartsHidden) {
    auto manager = Initialized();
    auto banner = manager->GetBannerView(BannerSize::Standard);
    banner->SetPosition(BannerPosition::TopCenter);
    banner->Load();
    EXPECT_TRUE(banner->isLoading());
    // Scaled time stands still from here, so the load can only finish on real time: two frames,
    // 0.5 s.
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_TRUE(banner->isLoaded());
    // Loading alone does not reveal the banner; it takes the explicit call below.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->position(), BannerPosition::TopCenter);
    banner->SetVisible(true);
    EXPECT_TRUE(banner->isVisible());
}

}  // namespace
}  // namespace engine
