#pragma once
// Plays a campaign level headless from its real scenes ("Level" loaded,
// "LevelN" added, the controller started the way the scene flow does it),
// with a given stored vehicle and a scripted input file played by the
// engine's input system at a fixed 60 frames a second.
//
// The level window is not opened in these runs (the UI module only records
// it), so its hold buttons are stood in for by keys that call the
// controller's own handlers: E and Q apply the selected actuator forwards
// and backwards, Tab selects the next one. Driving is the vehicle's own
// keyboard drive (D forwards, A backwards).

#include <memory>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameComponents.hpp"
#include "tests/game/Levels/LevelTesting.hpp"

namespace Tavelic::Haulstead::Campaign::Testing {

inline constexpr float FRAME = 1.0f / 60.0f;
inline constexpr int FRAMES_PER_SECOND = 60;

/// The level window's hold buttons, on keys.
class ActuatorKeys : public engine::Behaviour {
public:
    engine::Handle<Core::Levels::LevelController> controller;

protected:
    void OnUpdate() override {
        using engine::Input;
        using engine::KeyCode;
        Core::Levels::LevelController* level = controller.Get();
        if (!level || !level->isStarted()) return;
        if (Input::GetKeyDown(KeyCode::Tab)) level->OnSelectDynamicBlock();
        const float direction = Input::GetKey(KeyCode::E) ? 1.0f : Input::GetKey(KeyCode::Q) ? -1.0f : 0.0f;
        if (direction != _applied) {
            _applied = direction;
            level->OnApplyChanged(direction);
        }
    }

private:
    float _applied = 0;
};

/// One campaign level in a runtime of its own.
class LevelRun {
public:
    /// `vehicleText` becomes the stored vehicle; `script` is input-script
    /// text whose frames count from the first frame of the run.
    LevelRun(const std::string& vehicleText, const std::string& script, const std::string& scriptName) {
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        engine::Assets::InstallSceneLoader(runtime);
        engine::Application::SetScreenSize(1280, 720);
        engine::Input::Reset();
        runtime.AddSystem(std::make_unique<engine::InputSystem>(
            std::make_unique<engine::ScriptedInputSource>(engine::ParseInputScript(script, scriptName))));
        runtime.AddSystem(std::make_unique<engine::TweenSystem>());
        runtime.AddSystem(engine::RenderSystem::Headless());
        services.storage->SetCurrentVehicle(vehicleText);
    }
    ~LevelRun() {
        engine::Input::Reset();
        engine::Application::Reset();
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// Loads and starts level `number`; the error, or empty. The level is
    /// live from the frame after this returns.
    std::string Load(int number) {
        auto shared = runtime.LoadScene("Level");
        Step();
        if (!shared->succeeded()) return "Level: " + shared->error();
        const std::string key = "Level" + std::to_string(number);
        auto own = runtime.LoadScene(key, engine::LoadSceneMode::Additive);
        Step();
        if (!own->succeeded()) return key + ": " + own->error();
        controller = runtime.FindFirstObjectByType<Core::Levels::LevelController>();
        if (!controller) return key + ": no level controller";
        auto& flow = runtime.CreateObject("Flow");
        auto* starter = flow.AddComponent<Haulstead::Levels::Testing::LevelStarter>();
        starter->controller = controller;
        starter->levelNumber = number;
        flow.AddComponent<ActuatorKeys>()->controller = controller;
        Step();
        Step();
        if (!controller->isStarted()) return key + ": the level did not start";
        return {};
    }

    void Step() {
        runtime.Frame(FRAME);
        ++frames;
    }

    /// Frames until completion or the limit; the seconds of level time it
    /// took (from the level going live), or -1.
    float RunUntilCompleted(float seconds) {
        const int start = frames;
        const int limit = static_cast<int>(seconds * FRAMES_PER_SECOND);
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (controller->isCompleted()) return static_cast<float>(frames - start) / FRAMES_PER_SECOND;
        }
        return -1;
    }

    engine::Runtime runtime;
    Haulstead::Levels::Testing::LevelServices services;
    Core::Levels::LevelController* controller = nullptr;
    int frames = 0;
};

}  // namespace Tavelic::Haulstead::Campaign::Testing
