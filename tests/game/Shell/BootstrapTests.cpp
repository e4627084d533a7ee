// The real start-up scene over the game's assets, a fresh data folder and
// every real service; only the level and editor scenes are built in code.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/io/TempDir.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/sdk/AnalyticsService.hpp"
#include "engine/sdk/CrashReporting.hpp"
#include "engine/sdk/MediationSdk.hpp"
#include "engine/sdk/SdkSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/ui/UISystem.hpp"
#include "framework/Advertisement/IAdvertisementModule.hpp"
#include "framework/Audio/AudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/Time/ITimeModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Bootstrap.hpp"
#include "game/GameComponents.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/Shell/ShellFakes.hpp"

namespace Tavelic::Haulstead::Shell::Testing {
namespace {

using engine::LogLevel;
using GameData::GameDataStorage;

// Launches the real "Startup" scene against a temporary data folder and checks what it leaves
// behind: bound services, stored values, analytics events, log lines and the order of scenes. A
// test seeds files with Store, then Start builds a runtime and runs frames until the controller is
// idle. The code-built scenes append to the shared steps list, while Stored and Events read back
// the files the launch wrote. Tests that loop over cases wipe the data folder before each one,
// then drop the runtime and the bindings after it, in that order.
constexpr const char* START_VEHICLE =
    "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;wheel_joints=2_0_0,4_0_1;";

/// A short silent clip, so the music has something to play in a test build.
void WriteSilentWav(const std::string& path) {
    // 800 samples at 8000 per second make 0.1 s of sound; at two bytes a sample the data is 1600
    // bytes.
    const std::uint32_t samples = 800, rate = 8000;
    std::ofstream out(path, std::ios::binary);
    // Copies the bytes in the host's own order, which gives the little-endian fields WAV requires
    // when the host is little-endian too.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 more header bytes plus 1600 of data, so
    // 1636.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second (8000
    // * 2 = 16000), bytes per sample frame and bits per sample. These must agree with each other
    // and with the data written below.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // These services keep their state in statics, so whatever an earlier test in the same
        // process left has to go before this one configures them.
        engine::Application::Reset();
        engine::Input::Reset();
        engine::CrashReporting::Reset();
        engine::MediationSdk::Reset();
        engine::MediationSdk::SetPresenter(nullptr);
        // The folder is only named here, not created, so a test that stores nothing launches with
        // no earlier data.
        engine::Application::SetPersistentDataPath(tmp / "data");
        engine::Application::SetLanguageOverride("en");
        // Component types are registered before any scene or template is loaded from the assets.
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterUIComponents();
        RegisterFrameworkComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        // A second search root supplies the music clip without adding anything to the real asset
        // folder. The file name matters: the music test expects the clip to be called "Main".
        std::filesystem::create_directories(tmp / "extra/Audio/Music");
        WriteSilentWav(tmp / "extra/Audio/Music/Main.wav");
        engine::Assets::AddSearchRoot(tmp / "extra");
    }
    ~StartupTest() override {
        // The runtime goes first, so components destroyed with it can still reach the services
        // bound in GameContext.
        runtime.reset();
        GameContext::UnbindAll();
        engine::CrashReporting::Reset();
        engine::MediationSdk::Reset();
        engine::Assets::Clear();
        engine::Assets::ClearSearchRoots();
        // Puts the default root back, since the asset settings are static and would otherwise
        // carry over into the next fixture.
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
        engine::Application::Reset();
        engine::Input::Reset();
    }

    /// A stored value, as an earlier run would have left it.
    void Store(const std::string& key, const std::string& value) {
        // Created on each call because the looping tests delete the whole data folder between
        // cases.
        std::filesystem::create_directories(tmp / "data/data_storage");
        engine::testing::WriteRaw(tmp / ("data/data_storage/" + key + ".data"), value);
    }
    std::string Stored(const std::string& key) const {
        return engine::testing::ReadRaw(tmp / ("data/data_storage/" + key + ".data"));
    }
    /// The analytics events written so far, as "name number".
    std::vector<std::string> Events() const {
        // The file holds one JSON object per line, so each line is parsed on its own and an empty
        // file gives an empty list. An event for level 1 becomes "level_start 1"; one without a
        // level number would end in "null".
        std::vector<std::string> events;
        std::istringstream lines(
            engine::testing::ReadRaw(tmp / ("data/" + std::string(engine::AnalyticsService::FILE_NAME))));
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            events.push_back(event["name"].get<std::string>() + " " + event["params"]["level_number"].dump());
        }
        return events;
    }

    /// Starts the start-up scene and runs frames until the first scene
    /// change has ended (or the limit).
    void Start(int limit = 120) {
        // Everything is installed and registered before the load below, because the start-up scene
        // goes on to open the other scenes by name. "Level" and "VehicleEditor" only record
        // themselves, while "Level1" also builds a working level controller.
        runtime = std::make_unique<engine::Runtime>();
        engine::Assets::InstallSceneLoader(*runtime);
        engine::AudioSystem::Install(*runtime, engine::AudioSettings::Muted());
        engine::SdkSystem::Install(*runtime);
        engine::UISystem::Install(*runtime);
        runtime->AddSystem(std::make_unique<engine::TweenSystem>());
        RegisterRecordedScene(*runtime, "Level", steps);
        RegisterLevelScene(*runtime, "Level1", steps);
        RegisterRecordedScene(*runtime, "VehicleEditor", steps);
        auto load = runtime->LoadScene("Startup");
        // Completes the queued load at once, so its result can be checked before the first frame.
        // A failed ASSERT here leaves only Start, not the calling test.
        runtime->FlushSceneLoads();
        ASSERT_TRUE(load->succeeded()) << load->error();
        // 120 frames of 1/60 s allow two simulated seconds. Reaching the limit is not reported
        // here, so a test that cares must check isLoading itself.
        for (int i = 0; i < limit; ++i) {
            runtime->Frame(1.0f / 60.0f);
            // Looked up again after each frame because the controller is bound only at some point
            // during start-up; until then the result is null.
            auto* controller = GameContext::Get<GameController>();
            if (controller && !controller->isLoading()) return;
        }
    }
    // Dereferences the binding unchecked, so call it only after Start and before UnbindAll.
    GameDataStorage& data() const { return *GameContext::Get<GameDataStorage>(); }

    engine::testing::TempDir tmp;
    // The registered scenes keep a reference to this list, so it is declared before the runtime
    // and outlives it.
    Steps steps;
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
};

// Nothing is stored beforehand, so every value checked here comes from the start data or from the
// launch itself.
TEST_F(StartupTest, FirstLaunchRegistersEveryServiceAppliesTheStartDataAndOpensLevelOne) {
    Start();
    ASSERT_NE(GameContext::Get<GameController>(), nullptr);
    EXPECT_FALSE(GameContext::Get<GameController>()->isLoading());
    EXPECT_NE(GameContext::Get<GameBalance::GameBalanceProvider>(), nullptr);
    EXPECT_NE(GameContext::Get<GameAssets::GameAssetsProvider>(), nullptr);
    EXPECT_NE(GameContext::Get<::Tavelic::UI::IUIModule>(), nullptr);
    EXPECT_NE(GameContext::Get<Localization::ILocalizationModule>(), nullptr);
    EXPECT_NE(GameContext::Get<Audio::IAudioModule>(), nullptr);
    EXPECT_NE(GameContext::Get<Time::ITimeModule>(), nullptr);
    EXPECT_NE(GameContext::Get<Analytics::IAnalyticsProvider>(), nullptr);
    ASSERT_NE(GameContext::Get<Advertisement::IAdvertisementModule>(), nullptr);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);

    EXPECT_TRUE(data().isFirstLaunch());
    EXPECT_EQ(data().unlockedBlocks(),
              (std::vector<Static::BlockType>{Static::BlockType::Hub, Static::BlockType::Connector}));
    EXPECT_EQ(data().unlockedWheels(), (std::vector<Static::WheelType>{Static::WheelType::Small}));
    EXPECT_EQ(data().currentVehicle(), START_VEHICLE);
    // The first scene change wrote them.
    EXPECT_EQ(Stored("garage_current_vehicle"), START_VEHICLE);
    // Block lists are stored as type numbers joined by semicolons; this is the Hub and Connector
    // pair checked above, in the same order.
    EXPECT_EQ(Stored("inventory_unlocked_blocks"), "2;4");
    EXPECT_EQ(Stored("game_version"), engine::Application::version());

    // Opening a level takes two scenes: the common "Level" scene first, then the numbered one.
    EXPECT_EQ(steps, (Steps{"scene Level", "scene Level1"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1"}));
    // No interstitial before the first level.
    EXPECT_EQ(log.Count(LogLevel::Debug, "OnInterstitialStateChanged"), 0u);
    // On failure the last captured line is printed; the empty check comes first because back() on
    // an empty vector is undefined.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(engine::CrashReporting::DefaultInstance().reportUncaughtExceptionAsFatal());
}

TEST_F(StartupTest, LaterLaunchOpensTheEditorOnceALevelIsCompletedAndLevelOneBefore) {
    struct Case {
        const char* completed;
        Steps scenes;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{"1", {"scene VehicleEditor"}, {}}, Case{"4", {"scene VehicleEditor"}, {}},
                          Case{"0", {"scene Level", "scene Level1"}, {"level_start 1"}}}) {
        SCOPED_TRACE(c.completed);
        // The analytics file lies in this folder too, so removing it also empties Events for the
        // next case.
        std::filesystem::remove_all(tmp / "data");
        steps.clear();
        Store("game_version", "1.2.0");
        Store("campaign_completed_levels_count", c.completed);
        Store("inventory_soft_currency", "75");
        // Differs from the start set of "2;4", so finding it unchanged after the launch shows that
        // the start data was not applied.
        Store("inventory_unlocked_blocks", "10");
        Start();
        EXPECT_FALSE(data().isFirstLaunch());
        EXPECT_EQ(steps, c.scenes);
        EXPECT_EQ(Events(), c.events);
        // Stored data is not overwritten by the start data.
        EXPECT_EQ(data().softCurrency(), 75);
        EXPECT_EQ(data().unlockedBlocks(), (std::vector<Static::BlockType>{Static::BlockType::Spacer}));
        // Same order as in the destructor. Without it the next case would find this case's
        // controller still bound.
        runtime.reset();
        GameContext::UnbindAll();
    }
}

// Each case turns on just one of the two switches, so a mix-up between music and sounds would
// show.
TEST_F(StartupTest, MusicStartsOnTrackZeroAtTheStoredVolume) {
    struct Case {
        const char* music;
        const char* sounds;
        float musicVolume, soundsVolume;
    };
    for (const Case& c : {Case{"True", "False", 1, 0}, Case{"False", "True", 0, 1}}) {
        SCOPED_TRACE(std::string("music ") + c.music);
        std::filesystem::remove_all(tmp / "data");
        Store("game_version", "1.2.0");
        Store("settings_is_music_enabled", c.music);
        Store("settings_is_sounds_enabled", c.sounds);
        Start();
        auto* audio = dynamic_cast<Audio::AudioModule*>(GameContext::Get<Audio::IAudioModule>());
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->musicVolume(), c.musicVolume);
        EXPECT_EQ(audio->soundsVolume(), c.soundsVolume);
        engine::AudioSource* track = audio->musicTrack(0);
        ASSERT_NE(track, nullptr);
        ASSERT_NE(track->clip(), nullptr);
        EXPECT_EQ(track->clip()->name(), "Main");
        // Holds for the muted case too: switching music off sets its volume to 0 but does not stop
        // the track.
        EXPECT_TRUE(track->isPlaying());
        // 40 frames of 1/60 s are about 0.67 s, enough for the 0.5 s fade to finish.
        for (int i = 0; i < 40; ++i) runtime->Frame(1.0f / 60.0f);
        EXPECT_EQ(track->volume(), c.musicVolume) << "after its 0.5 s fade-in";
        runtime.reset();
        GameContext::UnbindAll();
    }
}

TEST_F(StartupTest, FailedCrashReportCheckIsLoggedOnceAndStartUpGoesOn) {
    struct Case {
        const char* label;
        engine::CrashReportSettings settings;
        const char* logged;
    };
    // Two ways for the check to fail: it ends with a bad status, or it ends with an error text.
    // Each must show up in the log line.
    engine::CrashReportSettings missing;
    missing.status = engine::DependencyStatus::UnavailableMissing;
    missing.frames = 3;
    engine::CrashReportSettings faulted;
    faulted.error = "the check broke";
    for (const Case& c : {Case{"status", missing, "UnavailableMissing"}, Case{"error", faulted, "the check broke"}}) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(tmp / "data");
        steps.clear();
        log.Clear();
        // Set before Start, because the check runs during the launch.
        engine::CrashReporting::SetSettings(c.settings);
        Start();
        // One error in total, one naming the crash report and one with the cause: together they
        // show that a single line carries both and that nothing else failed.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "crash-report"), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1u);
        EXPECT_FALSE(engine::CrashReporting::DefaultInstance().reportUncaughtExceptionAsFatal());
        EXPECT_EQ(steps, (Steps{"scene Level", "scene Level1"}));
        runtime.reset();
        GameContext::UnbindAll();
    }
}

TEST_F(StartupTest, StoredVehicleThatDoesNotAssembleIsReplacedByTheStartVehicle) {
    struct Case {
        const char* label;
        std::string stored;
        std::string kept;
    };
    // Valid but different from the start vehicle, so keeping it can't be confused with replacing
    // it.
    const std::string baseAlone = "blocks=0_1;";
    for (const Case& c : {Case{"assembles", baseAlone, baseAlone},
                          Case{"joint to an absent block", "blocks=5_-1,1_2;block_joints=5_0_1_0;", START_VEHICLE},
                          Case{"unreadable", "blocks=zz", START_VEHICLE}}) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(tmp / "data");
        log.Clear();
        Store("game_version", "1.2.0");
        Store("garage_current_vehicle", c.stored);
        Start();
        EXPECT_EQ(data().currentVehicle(), c.kept);
        // True for the two broken strings, which must log one error each; the valid one is kept
        // and must log none.
        const bool replaced = c.kept != c.stored;
        EXPECT_EQ(log.Count(LogLevel::Error, "stored vehicle"), replaced ? 1u : 0u);
        // Written back with the first scene change's save.
        EXPECT_EQ(Stored("garage_current_vehicle"), c.kept);
        runtime.reset();
        GameContext::UnbindAll();
    }
}

TEST_F(StartupTest, VehicleCheckLeavesNothingBehindInTheScene) {
    // A bare runtime with no systems or start-up scene, so any change in the object count comes
    // from the checks themselves.
    runtime = std::make_unique<engine::Runtime>();
    const std::size_t before = runtime->activeScene().objectCount();
    EXPECT_TRUE(Bootstrap::VehicleAssembles(START_VEHICLE));
    EXPECT_FALSE(Bootstrap::VehicleAssembles("blocks=5_-1,1_2;block_joints=5_0_1_0;"));
    EXPECT_FALSE(Bootstrap::VehicleAssembles("blocks=9_"));
    // Gives any destruction put off until the frame a chance to take effect before the objects are
    // counted.
    runtime->Frame(1.0f / 60.0f);
    EXPECT_EQ(runtime->activeScene().objectCount(), before);
    // The count alone could match by coincidence, so the vehicle type is looked for as well.
    EXPECT_TRUE(runtime->FindObjectsByType<Core::Vehicles::VehicleController>().empty());
}

}  // namespace
}  // namespace Tavelic::Haulstead::Shell::Testing
