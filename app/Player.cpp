#include "app/Player.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/AssetFolder.hpp"
#include "app/CommandLine.hpp"
#include "app/FrameStats.hpp"
#include "app/PlayerExit.hpp"
#include "app/SceneSetup.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Path.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/diagnostics/Diagnostics.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/io/Files.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/sdk/MediationSdk.hpp"
#include "engine/sdk/SdkSystem.hpp"
#include "engine/sdk/UIAdPresenter.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "framework/FrameworkComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"

namespace haulstead {

namespace {

constexpr float HEADLESS_DELTA = 1.0f / 60.0f;

/// Errors are one line, whatever the message inside them carries.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

/// The log file belongs to one run: replaced at start, closed at the end.
class LogFileScope {
public:
    explicit LogFileScope(const std::string& path) {
        if (path.empty()) return;
        // Opened here first so that a bad path gives the player's one-line error.
        if (!std::ofstream(path, std::ios::trunc | std::ios::binary) || !engine::Log::SetFile(path))
            throw PlayerExit{EXIT_USAGE, "cannot write the log file \"" + path + "\""};
        _open = true;
    }
    ~LogFileScope() {
        if (_open) engine::Log::SetFile("");
    }
    /// Closes the file; false when a line or the close could not be written.
    bool Close() {
        if (!_open) return true;
        _open = false;
        return engine::Log::SetFile("");
    }
    LogFileScope(const LogFileScope&) = delete;
    LogFileScope& operator=(const LogFileScope&) = delete;

private:
    bool _open = false;
};

/// Application state that must not leak from one run into the next (tests
/// run the player many times in one process).
class ApplicationScope {
public:
    ApplicationScope() {
        engine::Application::Reset();
        engine::Input::Reset();
    }
    ~ApplicationScope() {
        engine::Application::Reset();
        engine::Input::Reset();
    }
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;
};

/// Everything that can be checked before the engine starts, so that a bad
/// argument never leaves a half-started game behind.
std::vector<engine::ScriptedInputEvent> CheckInputs(const PlayerOptions& o, StartScene& start) {
    if (!engine::Directory::Exists(o.assetsDir))
        throw PlayerExit{EXIT_USAGE, "no assets folder at \"" + o.assetsDir + "\""};
    if (!o.language.empty() && engine::LanguageFromCode(o.language) == engine::SystemLanguage::Unknown)
        throw PlayerExit{EXIT_USAGE, "--language: unknown language code \"" + o.language + "\""};
    std::vector<engine::ScriptedInputEvent> events;
    if (!o.inputFile.empty()) {
        try {
            events = engine::LoadInputScript(o.inputFile);
        } catch (const engine::InputScriptError& e) {
            throw PlayerExit{EXIT_USAGE, e.what()};
        }
    }
    for (const auto& [frame, file] : o.screenshots) {
        if (o.frames && frame > *o.frames)
            throw PlayerExit{EXIT_USAGE, "--screenshot: frame " + std::to_string(frame) + " is after the last frame (" +
                                             std::to_string(*o.frames) + ")"};
        // Found now rather than after a long run.
        std::string folder = engine::Path::GetDirectoryName(file);
        if (!folder.empty() && !engine::Directory::Exists(folder))
            throw PlayerExit{EXIT_USAGE, "--screenshot: no folder \"" + folder + "\" for \"" + file + "\""};
    }
    start = ResolveStartScene(o);
    if (!o.dataDir.empty()) {
        if (engine::IoStatus made = engine::Directory::Create(o.dataDir); !made)
            throw PlayerExit{EXIT_USAGE, "--data-dir: " + made.error()};
    }
    return events;
}

int Play(const PlayerOptions& o, std::ostream& out) {
    StartScene start;
    std::vector<engine::ScriptedInputEvent> script = CheckInputs(o, start);

    ApplicationScope application;
    LogFileScope logFile(o.logFile);
    engine::Log::Debug("Player: assets from \"" + o.assetsDir + "\"");
    if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
    if (!o.language.empty()) engine::Application::SetLanguageOverride(o.language);
    engine::RegisterEngineComponents();
    engine::RegisterDiagnosticsComponents();
    Tavelic::RegisterFrameworkComponents();
    Tavelic::Haulstead::RegisterGameComponents();
    Tavelic::Haulstead::UI::Windows::Cheats::CheatsWindow::SetEnabled(o.cheats);

    std::unique_ptr<engine::SdlWindow> window;
    if (!o.headless) {
        engine::WindowSettings settings;
        settings.width = o.windowWidth;
        settings.height = o.windowHeight;
        std::string error;
        window = engine::SdlWindow::Open(settings, error);
        if (!window) {
            if (error.find("--headless") == std::string::npos) error += " (--headless runs without a window)";
            throw PlayerExit{EXIT_FATAL, error};
        }
    } else {
        engine::Application::SetScreenSize(o.windowWidth, o.windowHeight);
    }

    FrameStats stats;
    {
        engine::Runtime runtime;
        InstallScenes(runtime, o);
        engine::AudioSystem::Install(runtime, o.headless ? engine::AudioSettings::Muted() : engine::AudioSettings{});
        engine::SdkSystem::Install(runtime);
        engine::PhysicsWorld::Get();
        engine::AdsSettings ads;
        ads.fill = *engine::ParseAdFill(o.ads);
        engine::MediationSdk::SetSettings(ads);
        auto input = std::make_unique<engine::InputSystem>();
        if (window) input->AddSource(std::make_unique<engine::SdlInputSource>(*window));
        if (!script.empty()) input->AddSource(std::make_unique<engine::ScriptedInputSource>(std::move(script)));
        runtime.AddSystem(std::move(input));
        engine::UISystem::Install(runtime);
        // Window runs put advertisements on screen; headless ones let them close by themselves.
        engine::MediationSdk::SetPresenter(window ? std::make_shared<engine::UIAdPresenter>() : nullptr);
        runtime.AddSystem(std::make_unique<engine::TweenSystem>());
        std::unique_ptr<engine::RenderSystem> render =
            window ? engine::RenderSystem::ForWindow(window->sdlRenderer()) : engine::RenderSystem::Headless();
        for (const auto& [frame, file] : o.screenshots) render->ScheduleScreenshot(frame, file);
        const engine::RenderSystem& renderSystem = *render;
        runtime.AddSystem(std::move(render));

        // The start-up scene is built before the first frame, so it runs from frame 1.
        std::shared_ptr<engine::AsyncOperation> load = runtime.LoadScene(start.name);
        runtime.FlushSceneLoads();
        // The engine has logged why; the exit line only names the scene.
        if (!load->succeeded())
            throw PlayerExit{EXIT_FATAL, "cannot load the scene \"" + start.name + "\" (the error above says why)"};
        if (runtime.activeScene().objectCount() == 0)
            throw PlayerExit{EXIT_FATAL, "the scene \"" + start.name + "\" is empty (it has no objects)"};
        engine::Application::SetPlaying(true);

        using Clock = std::chrono::steady_clock;
        const bool realTime = !o.fixedDelta && window;
        const float fixedDelta = o.fixedDelta.value_or(HEADLESS_DELTA);
        Clock::time_point previousStart = Clock::now();
        for (std::uint64_t frame = 1; !o.frames || frame <= *o.frames; ++frame) {
            Clock::time_point frameStart = Clock::now();
            float delta = fixedDelta;
            if (realTime) {
                int rate = engine::Application::targetFrameRate();
                delta = frame == 1 ? 1.0f / static_cast<float>(rate > 0 ? rate : 60)
                                   : std::chrono::duration<float>(frameStart - previousStart).count();
            }
            previousStart = frameStart;

            runtime.Frame(delta);
            stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());

            if (engine::Application::quitRequested()) break;

            if (window) {
                // Keep the target frame rate: sleep what is left of this frame.
                int rate = engine::Application::targetFrameRate();
                if (rate > 0)
                    std::this_thread::sleep_until(frameStart + std::chrono::nanoseconds(1'000'000'000 / rate));
            }
        }
        engine::Application::SetPlaying(false);
        if (!renderSystem.screenshotErrors().empty())
            throw PlayerExit{EXIT_FATAL, renderSystem.screenshotErrors().front()};
    }
    if (!logFile.Close()) throw PlayerExit{EXIT_FATAL, "cannot write the log file \"" + o.logFile + "\""};
    if (o.stats) out << "haulstead: " << stats.Format() << '\n';
    return EXIT_OK;
}

}  // namespace

int RunPlayer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLineResult parsed = ParseCommandLine(args, DefaultAssetsDir());
    if (!parsed.error.empty()) {
        err << "haulstead: " << parsed.error << " (--help lists the options)\n";
        return EXIT_USAGE;
    }
    const PlayerOptions& o = parsed.options;
    if (o.help) {
        out << UsageText();
        return EXIT_OK;
    }
    if (o.version) {
        out << "haulstead " << engine::Application::version() << '\n';
        return EXIT_OK;
    }
    try {
        return Play(o, out);
    } catch (const PlayerExit& e) {
        err << "haulstead: " << OneLine(e.message) << '\n';
        return e.code;
    } catch (const std::exception& e) {
        err << "haulstead: fatal error: " << OneLine(e.what()) << '\n';
        return EXIT_FATAL;
    }
}

int RunPlayer(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return RunPlayer(args, std::cout, std::cerr);
}

}  // namespace haulstead
