#pragma once
// Recording stand-ins for the services the scene flow talks to, and scenes
// built in code, so a scene change can be checked as one ordered list of
// steps.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/References.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/VehicleSpawnPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"
#include "tests/game/GameData/NullStore.hpp"

namespace Tavelic::Haulstead::Shell::Testing {

using Steps = std::vector<std::string>;

/// Records the loading window, CloseAll and every other window opened.
class FakeUIModule final : public virtual ::Tavelic::UI::IUIModule {
public:
    explicit FakeUIModule(Steps& steps) : _steps(steps) {}

    /// Called when the loading window is closed, before the step is recorded.
    std::function<void()> onLoadingClosed;
    /// Windows other than the loading window, in the order opened.
    std::vector<std::string> otherWindows;

    bool isInitialized() const override { return true; }
    void Initialize(std::shared_ptr<::Tavelic::UI::Providers::IWindowsProvider>, std::function<void()> cb) override {
        if (cb) cb();
    }
    void Open(const ::Tavelic::UI::WindowClass& windowClass, int stage, WindowCallback) override {
        if (windowClass.name == "LoadingWindow")
            _steps.push_back("open LoadingWindow@" + std::to_string(stage));
        else
            otherWindows.push_back(windowClass.name + "@" + std::to_string(stage));
    }
    std::vector<::Tavelic::UI::Windows::IWindow*> Get(const ::Tavelic::UI::WindowClass&, int) override { return {}; }
    std::vector<::Tavelic::UI::Windows::IWindow*> GetFromAllStages(const ::Tavelic::UI::WindowClass&) override {
        return {};
    }
    void Close(::Tavelic::UI::Windows::IWindow*) override {}
    void Close(const ::Tavelic::UI::WindowClass& windowClass, int stage) override {
        if (windowClass.name == "LoadingWindow" && onLoadingClosed) onLoadingClosed();
        _steps.push_back("close " + windowClass.name + "@" + std::to_string(stage));
    }
    void CloseAll(int stage) override { _steps.push_back("close all@" + std::to_string(stage)); }
    void CloseInAllStages(const ::Tavelic::UI::WindowClass&) override {}
    void CloseAllInAllStages() override {}

private:
    Steps& _steps;
};

/// A store that holds nothing and records each list write as "save".
class FakeStore final : public ::Tavelic::Haulstead::Testing::NullStore {
public:
    explicit FakeStore(Steps& steps) : _steps(steps) {}
    std::vector<std::vector<std::string>> writes;

    using NullStore::Set;
    void Set(const std::vector<std::string>& keys, const std::vector<Value>&, CompletionCallback cb) override {
        _steps.push_back("save");
        writes.push_back(keys);
        if (cb) cb(true);
    }

private:
    Steps& _steps;
};

class FakeAnalytics final : public Analytics::IAnalyticsProvider {
public:
    explicit FakeAnalytics(Steps& steps) : _steps(steps) {}
    void SendLevelStart(int number) override { _steps.push_back("level_start " + std::to_string(number)); }
    void SendLevelRestart(int) override {}
    void SendLevelExit(int) override {}
    void SendLevelComplete(int) override {}
    void SendBuyBlock(const std::string&) override {}
    void SendBuyWheel(const std::string&) override {}

private:
    Steps& _steps;
};

/// An ad network the test drives by hand: Report raises a state.
class FakeAdProvider final : public Advertisement::Providers::AdvertisementProviderBase {
public:
    explicit FakeAdProvider(Steps& steps) : _steps(steps) {}
    int interstitialsShown = 0;

    void Report(Advertisement::InterstitialState state) { SetInterstitialState(state); }
    void Report(Advertisement::RewardedState state) { SetRewardedState(state); }

    bool isInitialized() const override { return true; }
    void Initialize(std::function<void()> cb) override {
        if (cb) cb();
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {
        ++interstitialsShown;
        _steps.push_back("show interstitial");
    }
    void ShowRewarded() override {}

private:
    Steps& _steps;
};

/// Keeps only the two volumes.
class FakeAudio final : public ::Tavelic::UI::Testing::FakeAudioModule {
public:
    float musicVolume() const override { return _music; }
    float soundsVolume() const override { return _sounds; }
    void SetMusicVolume(float value) override { _music = value; }
    void SetSoundsVolume(float value) override { _sounds = value; }

private:
    float _music = 1;
    float _sounds = 1;
};

/// A scene that only records that it was built.
inline void RegisterRecordedScene(engine::Runtime& runtime, const std::string& name, Steps& steps) {
    runtime.RegisterScene(name, [&steps, name](engine::Scene&, std::string&) {
        steps.push_back("scene " + name);
        return true;
    });
}

/// A level's own scene: a controller with the game's vehicle template and a
/// spawn point above a ground line; the controller may be left inactive.
inline void RegisterLevelScene(engine::Runtime& runtime, const std::string& name, Steps& steps,
                               bool controllerActive = true) {
    runtime.RegisterScene(name, [&steps, name, controllerActive](engine::Scene&, std::string&) {
        steps.push_back("scene " + name);
        engine::SceneObject& level = engine::CreateSceneObject("LevelController");
        level.SetActive(controllerActive);
        auto* controller = level.AddComponent<Core::Levels::LevelController>();
        controller->SetVehicleTemplate(
            engine::TemplateRef<Core::Vehicles::VehicleController>::Load("Templates/Vehicle/Vehicle"));
        engine::CreateSceneObject("SpawnPoint").AddComponent<Core::Levels::VehicleSpawnPoint>();
        return true;
    });
}

}  // namespace Tavelic::Haulstead::Shell::Testing
