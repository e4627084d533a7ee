#pragma once
// The game as a headless `haulstead` run builds it (app/Player.cpp: the same
// systems in the same orders, muted audio, simulated advertisements that
// close by themselves, the headless renderer), in-process, with a fresh
// data folder and the real assets, started from the start-up scene. The
// bench steps the frames itself with a fixed delta and may hold the
// pointer down anywhere on the screen. Keep it in step with Play() there.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "app/CommandLine.hpp"
#include "app/SceneSetup.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/diagnostics/Diagnostics.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/sdk/MediationSdk.hpp"
#include "engine/sdk/SdkSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UISystem.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameComponents.hpp"
#include "game/GameController.hpp"

namespace bench {

/// A folder under the system's temporary folder, removed with its content.
class TempFolder {
public:
    explicit TempFolder(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

/// The primary pointer, pressed and released by the bench. One change per
/// frame, so a release and the next press never share a frame.
class BenchPointer : public engine::InputSource {
public:
    void Press(engine::Vector2 at) { _press = at; }
    void Release() { _release = true; }
    void Poll(std::uint64_t /*frame*/, engine::InputState& state) override {
        if (_release) {
            _release = false;
            state.MouseButtonUp(0);
            return;
        }
        if (_press) {
            state.MouseMove(*_press);
            state.MouseButtonDown(0);
            _press.reset();
        }
    }

private:
    std::optional<engine::Vector2> _press;
    bool _release = false;
};

struct HeadlessGameSettings {
    /// Seconds every frame advances (the player's headless default is 1/60).
    float frameDelta = 1.0f / 60.0f;
    /// Runs on the data folder before the start-up scene is loaded.
    std::function<void(const std::string& dataDir)> prepareData;
};

class HeadlessGame {
public:
    using LevelController = Tavelic::Haulstead::Core::Levels::LevelController;
    static constexpr int SCREEN_WIDTH = 1280;
    static constexpr int SCREEN_HEIGHT = 720;

    explicit HeadlessGame(HeadlessGameSettings settings = {}) : _data("haulstead-bench"), _delta(settings.frameDelta) {
        engine::Application::Reset();
        engine::Input::Reset();
        const std::string dataDir = _data.path() + "/data";
        std::filesystem::create_directories(dataDir);
        if (settings.prepareData) settings.prepareData(dataDir);
        engine::Application::SetPersistentDataPath(dataDir);
        engine::Application::SetLanguageOverride("en");
        engine::RegisterEngineComponents();
        engine::RegisterDiagnosticsComponents();
        Tavelic::RegisterFrameworkComponents();
        Tavelic::Haulstead::RegisterGameComponents();
        engine::Application::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);

        haulstead::PlayerOptions options;
        options.headless = true;
        options.assetsDir = HAULSTEAD_DEFAULT_ASSETS;
        _runtime = std::make_unique<engine::Runtime>();
        haulstead::InstallScenes(*_runtime, options);
        engine::AudioSystem::Install(*_runtime, engine::AudioSettings::Muted());
        engine::SdkSystem::Install(*_runtime);
        engine::PhysicsWorld::Get();
        engine::MediationSdk::SetSettings(engine::AdsSettings{});
        auto input = std::make_unique<engine::InputSystem>();
        auto pointer = std::make_unique<BenchPointer>();
        _pointer = pointer.get();
        input->AddSource(std::move(pointer));
        _runtime->AddSystem(std::move(input));
        engine::UISystem::Install(*_runtime);
        engine::MediationSdk::SetPresenter(nullptr);
        _runtime->AddSystem(std::make_unique<engine::TweenSystem>());
        _render = _runtime->AddSystem(engine::RenderSystem::Headless());

        std::shared_ptr<engine::AsyncOperation> load = _runtime->LoadScene(options.scene);
        _runtime->FlushSceneLoads();
        if (!load->succeeded()) throw std::runtime_error("cannot load the start-up scene: " + load->error());
        engine::Application::SetPlaying(true);
    }

    ~HeadlessGame() {
        engine::Application::SetPlaying(false);
        _runtime.reset();
        // The run's services are gone with their scenes.
        Tavelic::GameContext::UnbindAll();
        engine::Application::Reset();
        engine::Input::Reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Frame() {
        _runtime->Frame(_delta);
        ++_frames;
    }
    /// Frames run so far (the first one is 1, as the player counts them).
    std::uint64_t frames() const { return _frames; }

    /// The level's controller once the level is playable: its start routine
    /// has switched physics and driving on and the loading window is gone.
    LevelController* LiveLevel() const {
        auto* level = engine::FindFirstObjectByType<LevelController>();
        auto* game = Tavelic::GameContext::Get<Tavelic::Haulstead::GameController>();
        if (!level || !level->isStarted() || !game || game->isLoading()) return nullptr;
        return level;
    }

    /// Runs frames until a level other than `previous` is playable; returns
    /// it, or nullptr after maxFrames.
    LevelController* RunUntilLevelLive(int maxFrames, const LevelController* previous = nullptr) {
        engine::Handle<LevelController> old(const_cast<LevelController*>(previous));
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            LevelController* level = LiveLevel();
            if (level && !(old && old.Get() == level)) return level;
        }
        return nullptr;
    }

    /// Loads level `number` again through the game controller, as the pause
    /// window's restart does (without the interstitial), and runs until it
    /// is playable.
    LevelController* RestartLevel(int number, int maxFrames) {
        auto* game = Tavelic::GameContext::Get<Tavelic::Haulstead::GameController>();
        if (!game) return nullptr;
        LevelController* previous = engine::FindFirstObjectByType<LevelController>();
        game->LoadLevel(number, false);
        return RunUntilLevelLive(maxFrames, previous);
    }

    engine::Runtime& runtime() { return *_runtime; }
    BenchPointer& pointer() { return *_pointer; }
    engine::RenderSystem& render() { return *_render; }
    const std::string& dataFolder() const { return _data.path(); }

private:
    TempFolder _data;
    float _delta;
    std::unique_ptr<engine::Runtime> _runtime;
    BenchPointer* _pointer = nullptr;
    engine::RenderSystem* _render = nullptr;
    std::uint64_t _frames = 0;
};

}  // namespace bench
