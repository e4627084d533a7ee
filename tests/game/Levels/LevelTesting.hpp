#pragma once
// What a level needs around it in tests: the player data (over a store that
// keeps nothing), the balance's start vehicle, a window manager that only
// records which window classes were asked for, and an audio module that
// records sounds. Everything is bound in GameContext while the object lives.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"
#include "tests/game/GameData/NullStore.hpp"

namespace Tavelic::Haulstead::Levels::Testing {

/// The balance asset's start vehicle: Hub-Connector-Base-Connector-Hub on
/// two small wheels.
inline constexpr const char* START_VEHICLE =
    "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;wheel_joints=2_0_0,4_0_1;";

using ::Tavelic::Haulstead::Testing::NullStore;

/// Records the class of every window opened; makes no windows.
class RecordingUIModule : public ::Tavelic::UI::IUIModule {
public:
    std::vector<std::string> opened;

    std::size_t OpenCount(const std::string& className) const {
        std::size_t n = 0;
        for (const std::string& o : opened) n += o == className;
        return n;
    }

    bool isInitialized() const override { return true; }
    void Initialize(std::shared_ptr<::Tavelic::UI::Providers::IWindowsProvider>,
                    std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void Open(const ::Tavelic::UI::WindowClass& windowClass, int, WindowCallback) override {
        opened.push_back(windowClass.name);
    }
    std::vector<::Tavelic::UI::Windows::IWindow*> Get(const ::Tavelic::UI::WindowClass&, int) override { return {}; }
    std::vector<::Tavelic::UI::Windows::IWindow*> GetFromAllStages(const ::Tavelic::UI::WindowClass&) override {
        return {};
    }
    void Close(::Tavelic::UI::Windows::IWindow*) override {}
    void Close(const ::Tavelic::UI::WindowClass&, int) override {}
    void CloseAll(int) override {}
    void CloseInAllStages(const ::Tavelic::UI::WindowClass&) override {}
    void CloseAllInAllStages() override {}
};

/// Starts the level's routine from its first update, as the scene flow
/// does from a routine of its own.
class LevelStarter : public engine::Behaviour {
public:
    engine::Handle<Core::Levels::LevelController> controller;
    int levelNumber = 1;

protected:
    void OnUpdate() override {
        if (_done) return;
        _done = true;
        if (Core::Levels::LevelController* c = controller.Get()) StartRoutine(c->Initialize(levelNumber));
    }

private:
    bool _done = false;
};

struct LevelServices {
    LevelServices()
        : storage(std::make_shared<GameData::GameDataStorage>(std::make_shared<NullStore>())),
          balance(std::make_shared<GameBalance::GameBalanceProvider>(
              START_VEHICLE, std::vector<Static::BlockType>{}, std::vector<Static::WheelType>{},
              std::vector<GameBalance::BlockPrice>{}, std::vector<GameBalance::WheelPrice>{},
              std::vector<GameBalance::CampaignLevelData>{})),
          ui(std::make_shared<RecordingUIModule>()),
          audio(std::make_shared<::Tavelic::UI::Testing::FakeAudioModule>()) {
        storage->Initialize();
        storage->SetCurrentVehicle(std::string(START_VEHICLE));
        GameContext::Bind<GameData::GameDataStorage>(storage);
        GameContext::Bind<GameBalance::GameBalanceProvider>(balance);
        GameContext::Bind<::Tavelic::UI::IUIModule>(std::static_pointer_cast<::Tavelic::UI::IUIModule>(ui));
        GameContext::Bind<::Tavelic::Audio::IAudioModule>(
            std::static_pointer_cast<::Tavelic::Audio::IAudioModule>(audio));
    }
    ~LevelServices() { GameContext::UnbindAll(); }
    LevelServices(const LevelServices&) = delete;
    LevelServices& operator=(const LevelServices&) = delete;

    std::shared_ptr<GameData::GameDataStorage> storage;
    std::shared_ptr<GameBalance::GameBalanceProvider> balance;
    std::shared_ptr<RecordingUIModule> ui;
    std::shared_ptr<::Tavelic::UI::Testing::FakeAudioModule> audio;
};

}  // namespace Tavelic::Haulstead::Levels::Testing
