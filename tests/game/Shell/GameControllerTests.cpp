// Scene changes as ordered steps, over recording services and scenes built
// in code; the level's own scene holds a real LevelController.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "framework/Advertisement/AdvertisementModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Time/TimeModule.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameComponents.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/Shell/ShellFakes.hpp"

namespace Tavelic::Haulstead::Shell::Testing {
namespace {

using Advertisement::InterstitialState;
using Advertisement::RewardedState;
using Core::Levels::LevelController;
using engine::LogLevel;

// Drives a GameController frame by frame over fakes that write to one shared steps list, so a
// whole scene change can be compared as a single sequence. The balance, data storage, time and
// advertisement modules are real, with a fake store and ad provider beneath them. The fixture
// binds the services before it creates the controller. A test asks for a load and then advances it
// with Frames or FinishLoading. An interstitial that is shown holds the load until the test
// reports its end, because the fake provider never closes one by itself.
constexpr float FRAME = 1.0f / 60.0f;

class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() {
        engine::Input::Reset();
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterFrameworkComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);

        balance = engine::Assets::LoadConfig<GameBalance::GameBalanceProvider>("Config/GameBalanceProvider");
        data = std::make_shared<GameData::GameDataStorage>(store,
                                                           GameData::GameDataStorage::Settings::FromBalance(*balance));
        data->Initialize();
        GameContext::Bind<GameBalance::GameBalanceProvider>(balance);
        GameContext::Bind<GameData::GameDataStorage>(data);
        // Bound as raw pointers; the shared pointers in this fixture own the fakes and must
        // outlive the bindings.
        GameContext::Bind<::Tavelic::UI::IUIModule>(ui.get());
        GameContext::Bind<Analytics::IAnalyticsProvider>(analytics.get());
        GameContext::Bind<Audio::IAudioModule>(audio.get());
        // Lives through scene loads, as the controller does, so one instance serves every scene
        // change in a test. The runtime member already exists by the time this body runs.
        time = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
        time->Initialize();
        // The last argument is the cool-down between interstitials, in seconds of real time.
        ads = std::make_shared<Advertisement::AdvertisementModule>(adProvider, time, 60);
        GameContext::Bind<Advertisement::IAdvertisementModule>(ads.get());

        for (const char* name : {"Empty", "Level", "VehicleEditor"}) RegisterRecordedScene(runtime, name, steps);
        RegisterLevelScene(runtime, "Level3", steps);
        // "Level4" has a controller that is inactive, for the test of a level that cannot start.
        // "Level5" is deliberately not registered.
        RegisterLevelScene(runtime, "Level4", steps, /*controllerActive=*/false);

        // Created after all the bindings, so the services are in place from the controller's first
        // moment.
        controller = Helpers::SceneObjectHelper::CreateDontDestroy<GameController>();
        // Watch each scene change end: the level as it stood and the time scale.
        ui->onLoadingClosed = [this] {
            // The fake calls this before it records the close, so the level's state comes just
            // ahead of "close LoadingWindow@99" in steps. A scene without a controller, such as
            // the editor, gives "no level".
            LevelController* level = engine::FindFirstObjectByType<LevelController>();
            steps.push_back(level ? "level " + std::to_string(level->levelNumber()) +
                                        (level->isStarted() ? " started" : " not started")
                                  : std::string("no level"));
        };
    }
    ~SceneFlowTest() override {
        // Drops the raw pointers in GameContext before the members they point to are destroyed.
        GameContext::UnbindAll();
        engine::Assets::Clear();
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(FRAME);
    }
    /// Frames until the scene change has ended, at most `limit`.
    bool FinishLoading(int limit = 30) {
        // Checks before each frame, so it stops on the frame that ends the change and runs none if
        // the controller is already idle. False means the limit was reached first.
        for (int i = 0; i < limit && controller->isLoading(); ++i) runtime.Frame(FRAME);
        return !controller->isLoading();
    }
    // Compares whole strings, so "scene Level" does not also count "scene Level3".
    int Count(const std::string& step) const { return static_cast<int>(std::count(steps.begin(), steps.end(), step)); }

    // Services first: the controller unsubscribes from the ads when the
    // runtime destroys it.
    Steps steps;
    // The fakes hold a reference to steps, which is why steps is declared above them.
    std::shared_ptr<FakeUIModule> ui = std::make_shared<FakeUIModule>(steps);
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>(steps);
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>(steps);
    std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
    std::shared_ptr<FakeAdProvider> adProvider = std::make_shared<FakeAdProvider>(steps);
    std::shared_ptr<Advertisement::AdvertisementModule> ads;
    std::shared_ptr<GameData::GameDataStorage> data;
    GameBalance::GameBalanceProvider* balance = nullptr;
    engine::Runtime runtime;
    // Not owned here: the runtime destroys both objects, so these pointers are valid only while it
    // lives.
    Time::TimeModule* time = nullptr;
    GameController* controller = nullptr;
};

TEST_F(SceneFlowTest, LevelWithAnInterstitialRunsEveryStepInOrder) {
    data->AddSoftCurrency(5);  // something to save
    controller->LoadLevel(3, true);
    Frames(5);
    // The interstitial holds the load until it closes.
    EXPECT_EQ(Count("scene Level"), 0);
    EXPECT_TRUE(controller->isLoading());
    // Opening is not enough to release the load; only the report of the close below does that.
    adProvider->Report(InterstitialState::Opened);
    Frames(3);
    EXPECT_EQ(Count("scene Level"), 0);
    adProvider->Report(InterstitialState::Closed);
    ASSERT_TRUE(FinishLoading());

    // The save comes before the first scene is replaced, and the interstitial is shown from
    // "Empty", when the old scene is already gone. CloseAll covers stage 0 only, so the loading
    // window on stage 99 stays up until the level has started.
    const Steps expected = {"level_start 3",   "open LoadingWindow@99", "close all@0", "save",
                            "scene Empty",     "show interstitial",     "scene Level", "scene Level3",
                            "level 3 started", "close LoadingWindow@99"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(store->writes.empty());
    // The level's own start ran: it opened its window behind the loading window.
    EXPECT_NE(std::find(ui->otherWindows.begin(), ui->otherWindows.end(), "LevelWindow@0"), ui->otherWindows.end());
}

TEST_F(SceneFlowTest, LevelAndEditorLoadsFromAPausedLevelEndAtTimeScaleOne) {
    struct Case {
        const char* label;
        bool level;
        const char* lastScene;
    };
    for (const Case& c : {Case{"restart", true, "scene Level3"}, Case{"exit", false, "scene VehicleEditor"}}) {
        SCOPED_TRACE(c.label);
        steps.clear();
        // A level that ended paused leaves the scale at 0, so the load has to advance without
        // scaled time and put the scale back to 1.
        engine::Time::SetTimeScale(0);
        if (c.level)
            controller->LoadLevel(3, false);
        else
            controller->LoadVehicleEditor();
        ASSERT_TRUE(FinishLoading());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(Count("level_start 3"), c.level ? 1 : 0) << "an editor load sends no event";
        // Guards the index below, since size() is unsigned and would wrap for a shorter list.
        ASSERT_GE(steps.size(), 3u);
        // The last three steps are the scene, the state of the level and the close, so the scene
        // is third from the end.
        EXPECT_EQ(steps[steps.size() - 3], c.lastScene);
        EXPECT_EQ(steps.back(), "close LoadingWindow@99");
    }
    EXPECT_EQ(adProvider->interstitialsShown, 0);
}

TEST_F(SceneFlowTest, InterstitialWithinTheCoolDownFailsAtOnceAndTheLoadGoesOn) {
    // The first interstitial is shown and closed normally, which starts the cool-down for the rest
    // of the test.
    controller->LoadLevel(3, true);
    Frames(2);
    adProvider->Report(InterstitialState::Opened);
    adProvider->Report(InterstitialState::Closed);
    ASSERT_TRUE(FinishLoading());
    ASSERT_EQ(adProvider->interstitialsShown, 1);

    // Ten seconds later, even with the game paused: refused, and no wait.
    data->SetMusicEnabled(false);
    // 30 frames of 1/3 s are 10 s, well inside the 60 s cool-down.
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 3.0f);
    engine::Time::SetTimeScale(0);
    steps.clear();
    controller->LoadLevel(3, true);
    Frames(2);  // past "Empty"
    EXPECT_EQ(ads->interstitialState(), InterstitialState::Failed);
    // Only the stored switch was changed above, not the volume. The refused interstitial makes the
    // controller apply the switches again, so music drops to 0 while sounds stay at 1.
    EXPECT_EQ(audio->musicVolume(), 0.0f);
    EXPECT_EQ(audio->soundsVolume(), 1.0f);
    // The tight limit of 8 frames shows that a refusal does not hold the load the way a shown
    // interstitial does.
    ASSERT_TRUE(FinishLoading(8));
    EXPECT_EQ(adProvider->interstitialsShown, 1);
    EXPECT_EQ(Count("scene Level3"), 1);

    // The cool-down counts real time at time scale 0 too: past 60 s the
    // next interstitial is shown.
    engine::Time::SetTimeScale(0);
    // 160 frames of 1/3 s are about 53 s; with the earlier 10 s that makes about 63 s, just past
    // the limit.
    for (int i = 0; i < 160; ++i) runtime.Frame(1.0f / 3.0f);
    controller->LoadLevel(3, true);
    Frames(2);
    EXPECT_EQ(adProvider->interstitialsShown, 2);
}

TEST_F(SceneFlowTest, VolumesFollowAdvertisementsAndTheStoredSwitches) {
    struct Case {
        bool music, sounds;
    };
    // All four combinations are needed: restoring both volumes to 1 after an advertisement would
    // pass only the first.
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sounds " + (c.sounds ? "on" : "off"));
        data->SetMusicEnabled(c.music);
        data->SetSoundsEnabled(c.sounds);
        // The volumes are set by hand to match the switches, so each case starts from a consistent
        // state.
        audio->SetMusicVolume(c.music ? 1.0f : 0.0f);
        audio->SetSoundsVolume(c.sounds ? 1.0f : 0.0f);
        const float music = c.music ? 1.0f : 0.0f, sounds = c.sounds ? 1.0f : 0.0f;

        // Loading must leave the volume alone, because nothing covers the game until the
        // advertisement opens.
        adProvider->Report(InterstitialState::Loading);
        EXPECT_EQ(audio->musicVolume(), music);
        adProvider->Report(InterstitialState::Opened);
        EXPECT_EQ(audio->musicVolume(), 0.0f);
        EXPECT_EQ(audio->soundsVolume(), 0.0f);
        adProvider->Report(InterstitialState::Closed);
        EXPECT_EQ(audio->musicVolume(), music);
        EXPECT_EQ(audio->soundsVolume(), sounds);

        adProvider->Report(RewardedState::Opened);
        EXPECT_EQ(audio->musicVolume(), 0.0f);
        adProvider->Report(RewardedState::Rewarded);
        EXPECT_EQ(audio->musicVolume(), 0.0f) << "a reward changes no volume";
        EXPECT_EQ(audio->soundsVolume(), 0.0f);
        // A failure ends the advertisement as a close does, so it must bring the volumes back as
        // well.
        adProvider->Report(RewardedState::Failed);
        EXPECT_EQ(audio->musicVolume(), music);
        EXPECT_EQ(audio->soundsVolume(), sounds);
    }
}

TEST_F(SceneFlowTest, EveryAdvertisementStateIsLogged) {
    engine::LogCapture log;
    // No frame is run: a report travels from the provider to the controller within the call.
    adProvider->Report(InterstitialState::Opened);
    adProvider->Report(RewardedState::Rewarded);
    EXPECT_EQ(log.Count(LogLevel::Debug, "GameController.OnInterstitialStateChanged, state: Opened"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Debug, "GameController.OnRewardedStateChanged, state: Rewarded"), 1u);
}

TEST_F(SceneFlowTest, LevelNumberOutsideTheCampaignIsAnErrorAndChangesNothing) {
    // Covers both edges: the numbers just below the first level and the one just past the last.
    for (int number : {0, -1, balance->campaignLevelsCount() + 1}) {
        SCOPED_TRACE(number);
        engine::LogCapture log;
        controller->LoadLevel(number, false);
        Frames(3);
        EXPECT_EQ(log.Count(LogLevel::Error, "there is no level " + std::to_string(number)), 1u);
        // An empty list rules out more than a scene load: no analytics event, save or loading
        // window happened either.
        EXPECT_TRUE(steps.empty());
        EXPECT_FALSE(controller->isLoading());
    }
    // Every level completed: there is no next level to load either.
    data->CompleteLevel(balance->campaignLevelsCount());
    controller->LoadCurrentLevel(true);
    Frames(3);
    EXPECT_TRUE(steps.empty());
}

TEST_F(SceneFlowTest, LevelThatCannotStartFallsBackToTheEditor) {
    struct Case {
        int level;
        const char* error;
    };
    // Level5 has no scene; Level4's controller is inactive.
    for (const Case& c : {Case{5, "the level scene \"Level5\" cannot be loaded"},
                          Case{4, "the level scene \"Level4\" has no active LevelController"}}) {
        SCOPED_TRACE(c.level);
        steps.clear();
        engine::LogCapture log;
        // Both numbers lie within the campaign, so the request is accepted and the failure comes
        // only once the change is under way.
        controller->LoadLevel(c.level, false);
        ASSERT_TRUE(FinishLoading());
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1u);
        // A scene that does not load is explained by its loader alone.
        EXPECT_EQ(log.Count(LogLevel::Error, "LoadScene: "), c.level == 5 ? 1u : 0u);
        if (c.level == 5) {
            EXPECT_EQ(log.Count(LogLevel::Error, "Level5\" cannot be loaded (the error above says why)"), 1u);
        }
        // The fallback is part of the same change, so the loading window closes once, after the
        // editor is up.
        EXPECT_EQ(Count("scene VehicleEditor"), 1);
        EXPECT_EQ(steps.back(), "close LoadingWindow@99");
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(SceneFlowTest, ChangeAskedForWhileOneRunsIsIgnoredWithAWarning) {
    controller->LoadLevel(3, false);
    engine::LogCapture log;
    // Two requests come before the first frame and a third after it, so the running change must
    // count as such from the moment it is asked for.
    controller->LoadVehicleEditor();
    controller->LoadLevel(3, true);
    Frames(1);
    controller->LoadCurrentLevel(false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "a scene change is already running"), 3u);
    ASSERT_TRUE(FinishLoading());
    EXPECT_EQ(Count("level_start 3"), 1);
    // Nothing is completed, so the ignored LoadCurrentLevel would have meant level 1.
    EXPECT_EQ(Count("level_start 1"), 0);
    EXPECT_EQ(Count("scene VehicleEditor"), 0);
    EXPECT_EQ(Count("scene Empty"), 1);
    // The ignored request asked for an interstitial; it must not add one to the change already
    // running.
    EXPECT_EQ(adProvider->interstitialsShown, 0);

    // Once it has ended, the next change runs.
    controller->LoadVehicleEditor();
    ASSERT_TRUE(FinishLoading());
    EXPECT_EQ(Count("scene VehicleEditor"), 1);
}

TEST_F(SceneFlowTest, LevelSceneKeyIsLevelAndTheNumber) {
    // The number is not padded, and the key has to match the registered scene name exactly.
    EXPECT_EQ(GameController::LevelSceneKey(1), "Level1");
    EXPECT_EQ(GameController::LevelSceneKey(12), "Level12");
}

}  // namespace
}  // namespace Tavelic::Haulstead::Shell::Testing
