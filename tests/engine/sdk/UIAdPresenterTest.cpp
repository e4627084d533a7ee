/*
 * Tests the advertisement screen built from the engine's own UI: what it shows, when its button
 * may close it, and who hears about the close. Most tests present an advertisement with a counting
 * callback, step frames, click at the button's position and check the count. The callback must run
 * once per advertisement, whether the button, a replacement or the presenter's destruction ends
 * it, except when the runtime has already gone. The last two tests connect the presenter to the
 * manager and check rendered pixels.
 */
#include "engine/sdk/UIAdPresenter.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/sdk/MediationManager.hpp"
#include "engine/sdk/SdkSystem.hpp"
#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"

namespace engine::testing {
namespace {

constexpr float STEP = 0.25f;  // exact in binary, so deadlines land on known frames

class UIAdPresenterTest : public UITest {
protected:
    UIAdPresenterTest() {
        MediationSdk::Reset();
        SdkSystem::Install(runtime);
    }
    ~UIAdPresenterTest() override {
        // The mediation settings, the presenter and the sprite cache outlive a test, so they are
        // cleared here for the next one.
        MediationSdk::Reset();
        Sprite::ClearCache();
    }

    AdPresentation Ad(AdKind kind, float seconds) { return AdPresentation{kind, seconds}; }
    std::function<void()> Counter() {
        return [this] { ++closes; };
    }
    /// The centre of a rectangle in screen pixels.
    static Vector2 Centre(const Button& b) {
        // Corners 0 and 2 are opposite each other, so their average is the centre.
        auto c = static_cast<const RectTransform&>(b.transform()).GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void ClickOnClose(const UIAdPresenter& presenter) {
        // A failed assertion here returns from this helper only; the calling test continues.
        ASSERT_NE(presenter.closeButton(), nullptr);
        Vector2 p = Centre(*presenter.closeButton());
        ClickAt(p.x, p.y);
    }

    int closes = 0;
};

TEST_F(UIAdPresenterTest, AnInterstitialShowsOnTopAndClosesOnceByItsButton) {
    UIAdPresenter presenter;
    presenter.Present(Ad(AdKind::Interstitial, 2.0f), Counter());
    Frame();
    ASSERT_TRUE(presenter.isShowing());
    // The handle tests false once the canvas is destroyed, which is how the tests observe its
    // removal.
    Handle<Canvas> canvas = presenter.canvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder(), UIAdPresenter::SORTING_ORDER);
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_TRUE(presenter.closeButton()->IsInteractable());  // no wait for an interstitial
    EXPECT_EQ(presenter.countdownText()->text(), "Ends in 2 s");

    // The position is kept because the button is gone after the first click and the same spot is
    // clicked again later.
    Vector2 button = Centre(*presenter.closeButton());
    ClickAt(button.x, button.y);
    EXPECT_EQ(closes, 1);
    // The presenter stops showing at once, while the canvas objects disappear only with the next
    // frame.
    EXPECT_FALSE(presenter.isShowing());
    Frame();
    EXPECT_FALSE(canvas);  // gone with its objects

    // Neither a click on the old spot nor an explicit close may run the callback again.
    ClickAt(button.x, button.y);
    presenter.CloseNow();
    EXPECT_EQ(closes, 1);
}

TEST_F(UIAdPresenterTest, TheDimLayerKeepsClicksFromTheScreenBelow) {
    // A button covering the whole screen, under the advertisement.
    Canvas& below = MakeCanvas("Window", 100);
    RectTransform& r = MakeRect("Everything", below.rectTransform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    r.sceneObject().AddComponent<Image>();
    int pressed = 0;
    r.sceneObject().AddComponent<Button>()->onClick().Subscribe([&] { ++pressed; });
    // Proves that the button below does receive clicks, so the unchanged count later really comes
    // from the layer above it.
    ClickAt(20, 20);
    ASSERT_EQ(pressed, 1);

    UIAdPresenter presenter;
    presenter.Present(Ad(AdKind::Interstitial, 2.0f), Counter());
    Frame();
    ClickAt(20, 20);                                 // the dim corner
    ClickAt(SCREEN_W / 2.0f, SCREEN_H / 2.0f + 40);  // the card itself
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(presenter.isShowing());

    ClickOnClose(presenter);
    ClickAt(20, 20);
    EXPECT_EQ(pressed, 2);  // reachable again once it is gone
}

TEST_F(UIAdPresenterTest, ARewardedAdCannotBeClosedBeforeItsDuration) {
    UIAdPresenter presenter;
    presenter.Present(Ad(AdKind::Rewarded, 1.0f), Counter());
    // After 0.25 s the countdown still reads 1 s, although only 0.75 s remain.
    Frame(STEP);
    ASSERT_TRUE(presenter.isShowing());
    EXPECT_FALSE(presenter.closeButton()->interactable());
    EXPECT_EQ(presenter.countdownText()->text(), "Reward in 1 s");

    ClickOnClose(presenter);
    // Press is called directly as well, so the lock has to hold even without a pointer click.
    presenter.closeButton()->Press();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(presenter.isShowing());

    Frame(STEP);
    Frame(STEP);
    // Fourth frame of 0.25 s since Present, which makes exactly 1 s and unlocks the button.
    Frame(STEP);  // a whole second since it went up
    EXPECT_TRUE(presenter.closeButton()->interactable());
    EXPECT_EQ(presenter.countdownText()->text(), "Reward earned");
    ClickOnClose(presenter);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(presenter.isShowing());
}

TEST_F(UIAdPresenterTest, DestroyingThePresenterClosesWhatItShows) {
    { UIAdPresenter idle; }
    EXPECT_EQ(closes, 0);

    auto presenter = std::make_unique<UIAdPresenter>();
    presenter->Present(Ad(AdKind::Rewarded, 5.0f), Counter());
    Frame();
    Handle<Canvas> canvas = presenter->canvas();
    // The callback runs during destruction, before any further frame; the canvas follows on the
    // next one.
    presenter.reset();
    EXPECT_EQ(closes, 1);
    Frame();
    EXPECT_FALSE(canvas);
}

// This is a plain test without the fixture, because the runtime has to end before the presenter,
// and the fixture's own runtime would last until the test is over.
TEST(UIAdPresenterLifetimeTest, OutlivingItsRuntimeDropsTheCloseSafely) {
    // The player's presenter is process-wide and outlives the run's runtime.
    auto presenter = std::make_unique<UIAdPresenter>();
    int closes = 0;
    {
        Runtime runtime;
        presenter->Present(AdPresentation{AdKind::Interstitial, 1.0f}, [&] { ++closes; });
        runtime.Frame(STEP);
        ASSERT_TRUE(presenter->isShowing());
    }
    // With the runtime gone, destroying the presenter must neither touch the dead canvas nor run
    // the callback, unlike in the test above.
    presenter.reset();
    EXPECT_EQ(closes, 0);  // nobody left to hear it
}

TEST_F(UIAdPresenterTest, ANewAdvertisementClosesTheOneStillUp) {
    UIAdPresenter presenter;
    // Separate counters show which advertisement was closed. The first callback runs inside the
    // second Present, and closing the second must not run it again.
    int firstCloses = 0;
    presenter.Present(Ad(AdKind::Rewarded, 5.0f), [&] { ++firstCloses; });
    Frame();
    Handle<Canvas> first = presenter.canvas();
    presenter.Present(Ad(AdKind::Interstitial, 1.0f), Counter());
    EXPECT_EQ(firstCloses, 1);
    Frame();
    EXPECT_FALSE(first);
    ASSERT_TRUE(presenter.isShowing());
    ClickOnClose(presenter);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(firstCloses, 1);
}

TEST_F(UIAdPresenterTest, TheManagerPaysARewardClosedThroughTheButton) {
    AdsSettings settings;
    settings.loadSeconds = 0.25f;
    settings.durationSeconds = 1.0f;
    MediationSdk::SetSettings(settings);
    auto presenter = std::make_shared<UIAdPresenter>();
    MediationSdk::SetPresenter(presenter);

    std::shared_ptr<MediationManager> manager;
    MediationManager::Builder()
        .WithInitializationListener([&](const InitializationConfiguration& c) { manager = c.manager; })
        .Build();
    // The first frame reports initialisation and the 0.25 s load takes one more, which leaves a
    // frame to spare.
    for (int i = 0; i < 3; ++i) Frame(STEP);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->isReady(AdKind::Rewarded));
    std::vector<std::string> calls;
    manager->rewardedCompleted().Subscribe([&] { calls.push_back("completed"); });
    manager->rewardedClosed().Subscribe([&] { calls.push_back("closed"); });

    manager->ShowAd(AdKind::Rewarded);
    // Twelve frames are 3 s against a duration of 1 s; with a presenter set, the manager does not
    // close the advertisement itself.
    for (int i = 0; i < 12; ++i) Frame(STEP);  // well past its duration: it waits for the player
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(presenter->isShowing());
    ClickOnClose(*presenter);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"completed", "closed"}));
}

// HAULSTEAD_AD_SCREENSHOT=/tmp/ad.png keeps the picture to look at.
TEST_F(UIAdPresenterTest, RendersHeadlessAsADimmedScreenWithACard) {
    Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
    Application::SetScreenSize(1280, 720);
    RenderSystem* render = runtime.AddSystem(RenderSystem::Headless());
    // A bright window below, which the advertisement dims.
    Canvas& below = MakeCanvas("Window", 0);
    RectTransform& r = MakeRect("Backdrop", below.rectTransform(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    r.sceneObject().AddComponent<Image>()->SetColor({0.55f, 0.80f, 1.0f, 1});

    UIAdPresenter presenter;
    presenter.Present(Ad(AdKind::Rewarded, 3.0f), Counter());
    const char* wanted = std::getenv("HAULSTEAD_AD_SCREENSHOT");
    std::string path = wanted && *wanted ? wanted : ::testing::TempDir() + "haulstead_ad_screen.png";
    // Removes a picture left by an earlier run, so that finding the file later proves this run
    // wrote it.
    std::filesystem::remove(path);
    render->ScheduleScreenshot(2, path);
    Frame();
    Frame();
    // The asset root is process-wide. It is restored before the assertions because a failing one
    // leaves the test at once.
    Assets::SetRoot(std::string(Assets::DEFAULT_ROOT));
    ASSERT_TRUE(std::filesystem::exists(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // Conversion fixes the layout at four bytes per pixel in the order red, green, blue, alpha,
    // which the reader below relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 1280);
    auto pixel = [&](int x, int y) {
        // Screen y counts from the bottom while image rows count from the top: in a picture 720
        // rows high, y = 30 reads row 689. Rows are stepped by pitch because they may be padded.
        const auto* q = static_cast<const std::uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    // This point lies outside the card, where the backdrop's full blue of 255 must have dropped
    // below 90.
    auto corner = pixel(30, 30);
    EXPECT_LT(corner[2], 90);  // the sky blue below, dimmed
    // 300 pixels left of the middle, at half height, is still on the card.
    auto card = pixel(640 - 300, 360);
    EXPECT_GT(card[0], 200);  // the pale card
    Vector2 button = Centre(*presenter.closeButton());
    auto b = pixel(static_cast<int>(button.x) - 60, static_cast<int>(button.y) - 20);
    EXPECT_LT(b[2], b[0]);  // the orange button, dulled while locked
    SDL_FreeSurface(s);
    // The picture is kept only when the environment variable named a path for it.
    if (!(wanted && *wanted)) std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::testing
