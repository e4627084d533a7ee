/*
 * Checks the pause and settings windows by opening them on stage 0 of the real window module and
 * using their buttons and switches. The outcome is read from what the windows change: the global
 * time scale, the recorded analytics and volumes, the stored flags and files, and the presence of
 * a loading window. Tests of restart, exit and resume start a level first, while the others pass a
 * null controller. After a close, an idle frame runs before the stage is checked or reused.
 */
#include "game/UI/Windows/Pause/PauseWindow.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Constants.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"
#include "game/UI/Windows/Settings/SettingsWindow.hpp"
#include "tests/game/UI/Windows/LevelScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Pause {
namespace {

using Settings::SettingsWindow;
using ::Tavelic::UI::Components::Toggle;

// Adds openers that return the window itself, so that a test can reach its buttons and switches
// directly.
class PauseWindowTest : public Testing::LevelScreensTest {
public:
    // The callback writes to a local variable, so the window is returned only if Open calls back
    // before it returns; otherwise the result is null, which most callers assert against. The
    // controller may be null when a test uses neither restart nor exit.
    PauseWindow* OpenPause(Core::Levels::LevelController* controller) {
        PauseWindow* window = nullptr;
        ui->Open<PauseWindow>(0, [&](PauseWindow* w) {
            window = w;
            if (w) w->Initialize(controller);
        });
        return window;
    }
    SettingsWindow* OpenSettings() {
        SettingsWindow* window = nullptr;
        ui->Open<SettingsWindow>(0, [&](SettingsWindow* w) { window = w; });
        IdleFrame();  // the switches are set on its first frame
        return window;
    }
    // Uses the loading window as the sign that a scene change has begun; the tests do not wait for
    // the change to finish.
    bool LoadingStarted() { return !ui->Get<Loading::LoadingWindow>(Constants::UI::Stages::LOADING).empty(); }
};

TEST_F(PauseWindowTest, PauseStopsTimeAndResumeRestartsItBeforeClosing) {
    Core::Levels::LevelController* controller = StartLevel(2);
    IdleFrame();
    PauseWindow* window = OpenPause(controller);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    // The value -1 is neither paused (0) nor running (1), so the check below also fails if the
    // handler is never called.
    float scaleWhenClosed = -1;
    window->closeButton()->onClick().Subscribe([&] { scaleWhenClosed = engine::Time::timeScale(); });
    Click(CentreOf(*window->closeButton()));
    EXPECT_EQ(scaleWhenClosed, 1.0f);  // our handler runs after the window's
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    IdleFrame();
    EXPECT_TRUE(ui->Get<PauseWindow>(0).empty());
}

TEST_F(PauseWindowTest, TheExitButtonShowsOnceALevelHasBeenCompleted) {
    // The order of the values matters: storage keeps completed levels between rounds, so the round
    // with nothing completed has to come first.
    for (int completed : {0, 1, 4}) {
        SCOPED_TRACE(completed);
        if (completed > 0) storage->CompleteLevel(completed);
        PauseWindow* window = OpenPause(nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->exitButton()->sceneObject().activeSelf(), completed > 0);
        EXPECT_TRUE(window->restartButton()->sceneObject().activeSelf());
        EXPECT_TRUE(window->closeButton()->sceneObject().activeSelf());
        // Removes this round's window, so that the next round opens one that reads the storage
        // afresh.
        ui->CloseAll(0);
        IdleFrame();
    }
}

TEST_F(PauseWindowTest, RestartReloadsTheSameLevelAndKeepsTimeStopped) {
    Core::Levels::LevelController* controller = StartLevel(3);
    IdleFrame();
    // Drops whatever starting the level recorded, so the exact comparison below covers the restart
    // alone.
    analytics.events.clear();
    PauseWindow* window = OpenPause(controller);
    ASSERT_NE(window, nullptr);
    window->restartButton()->Press();
    // The order is part of the check: the restart is reported before the new start, both with
    // level 3.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"level_restart:3", "level_start:3"}));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(LoadingStarted());
}

TEST_F(PauseWindowTest, ExitSendsTheExitEventAndLoadsTheEditor) {
    // The exit button is shown only once a level has been completed, and the click below goes
    // through the event system, so the button has to be visible.
    storage->CompleteLevel(1);
    Core::Levels::LevelController* controller = StartLevel(2);
    IdleFrame();
    analytics.events.clear();
    PauseWindow* window = OpenPause(controller);
    ASSERT_NE(window, nullptr);
    Click(CentreOf(*window->exitButton()));
    // The whole vector is compared, so leaving must not report a start or a restart as well.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"level_exit:2"}));
    EXPECT_TRUE(LoadingStarted());
}

/// Both windows carry the same two switches; each change sets the volume,
/// stores the flag and saves at once.
TEST_F(PauseWindowTest, SwitchesSetTheVolumeStoreTheFlagAndSave) {
    // The window text serves only as the trace label; the two flags choose which window is opened
    // and which switch is clicked.
    struct Case {
        const char* window;
        bool pause;
        bool music;  // else sounds
    };
    const Case cases[] = {{"pause, music", true, true},
                          {"pause, sounds", true, false},
                          {"settings, music", false, true},
                          {"settings, sounds", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Each case begins with both flags on and saved, because the previous case left one of
        // them off.
        storage->SetMusicEnabled(true);
        storage->SetSoundsEnabled(true);
        storage->Save();
        audio.musicVolumes.clear();
        audio.soundsVolumes.clear();
        // Taken after the save, so a difference found after opening can only come from the window
        // itself.
        const auto filesBefore = folder.Files();

        Toggle* toggle = nullptr;
        if (c.pause) {
            PauseWindow* w = OpenPause(nullptr);
            ASSERT_NE(w, nullptr);
            toggle = c.music ? w->musicToggle() : w->soundsToggle();
        } else {
            SettingsWindow* w = OpenSettings();
            ASSERT_NE(w, nullptr);
            toggle = c.music ? w->musicToggle() : w->soundsToggle();
        }
        ASSERT_NE(toggle, nullptr);
        // Opening shows the stored flags and writes nothing.
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(folder.Files(), filesBefore);
        EXPECT_TRUE(audio.musicVolumes.empty() && audio.soundsVolumes.empty());

        // For "pause, music" this click must leave musicVolumes as {0}, soundsVolumes empty, the
        // music flag false and its file reading "False".
        Click(CentreOf(*toggle));
        EXPECT_FALSE(toggle->isEnabled());
        const std::vector<float> off{0.0f};
        EXPECT_EQ(c.music ? audio.musicVolumes : audio.soundsVolumes, off);
        EXPECT_TRUE((c.music ? audio.soundsVolumes : audio.musicVolumes).empty());
        EXPECT_EQ(c.music ? storage->isMusicEnabled() : storage->isSoundsEnabled(), false);
        const std::string key(c.music ? GameData::GameDataStorage::MUSIC_KEY : GameData::GameDataStorage::SOUNDS_KEY);
        EXPECT_EQ(folder.Read(key), "False");
        // A clean storage shows that the switch saved by itself, as the test calls no Save after
        // the click.
        EXPECT_FALSE(storage->isDirty());

        // Reopened, the switch shows off.
        ui->CloseAll(0);
        IdleFrame();
        if (c.pause) {
            PauseWindow* w = OpenPause(nullptr);
            EXPECT_FALSE((c.music ? w->musicToggle() : w->soundsToggle())->isEnabled());
        } else {
            SettingsWindow* w = OpenSettings();
            EXPECT_FALSE((c.music ? w->musicToggle() : w->soundsToggle())->isEnabled());
        }
        ui->CloseAll(0);
        IdleFrame();
        // Opening the pause window sets the scale to 0, and CloseAll does not press its close
        // button, so the next case is given a running clock here.
        engine::Time::SetTimeScale(1.0f);
    }
}

// The counterpart to the pause window: neither opening nor closing the settings may touch the time
// scale.
TEST_F(PauseWindowTest, SettingsLeaveTheTimeScaleAloneAndCloseWithTheirButton) {
    engine::Time::SetTimeScale(1.0f);
    SettingsWindow* window = OpenSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Click(CentreOf(*window->closeButton()));
    IdleFrame();
    EXPECT_TRUE(ui->Get<SettingsWindow>(0).empty());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Pause
