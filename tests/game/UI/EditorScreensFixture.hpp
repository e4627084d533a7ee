/*
 * Builds a working game UI around each test and offers short helpers to open windows, press
 * buttons and run frames. The constructor goes in a fixed order: asset root and component
 * registration, then player data and services bound in GameContext, then the UI module and the
 * game controller. Writes pass from GameDataStorage through CountingStore to the folder's store,
 * so a test can check both the number of requests and the result on disk. For ads, a test calls
 * Report on the provider and the module above it picks up the state. The destructor resets the
 * state that is shared by the whole process.
 */
#pragma once
// The editor's screens over the game's own templates and window registry,
// with real player data in a temporary folder, the real advertising module
// over a provider the test drives by hand, and recording stand-ins for the
// analytics, audio and localisation services.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/Advertisement/AdvertisementModule.hpp"
#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameComponents.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/GameController.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Cheats/CheatsWindow.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"
#include "tests/game/UI/TableLocalization.hpp"

namespace Tavelic::Haulstead::UI::Testing {

using ::Tavelic::Haulstead::Testing::TableLocalization;

// Keeps level starts in the order sent and drops the other events, so a test that needs one of
// those has to record it here first.
class RecordingAnalytics : public Analytics::IAnalyticsProvider {
public:
    std::vector<int> levelStarts;
    void SendLevelStart(int number) override { levelStarts.push_back(number); }
    void SendLevelRestart(int) override {}
    void SendLevelExit(int) override {}
    void SendLevelComplete(int) override {}
    void SendBuyBlock(const std::string&) override {}
    void SendBuyWheel(const std::string&) override {}
};

/// An advertisement back end that reports only what the test tells it to.
class ScriptedAdProvider : public Advertisement::Providers::AdvertisementProviderBase {
public:
    // The counters only note that an ad was asked for. A request changes no state by itself; the
    // test has to follow it with Report.
    int rewardedRequests = 0;
    int interstitialRequests = 0;

    bool isInitialized() const override { return true; }
    // Completes inside the call, so there is no waiting state to step through. An empty callback
    // is allowed.
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override { ++interstitialRequests; }
    void ShowRewarded() override { ++rewardedRequests; }

    // Plays the part of the ad service by setting the base class's state; the overload is chosen
    // by the type of the state.
    void Report(Advertisement::RewardedState state) { SetRewardedState(state); }
    void Report(Advertisement::InterstitialState state) { SetInterstitialState(state); }
};

/// Passes everything to the real store and counts the write requests.
class CountingStore : public DataStorage::IDataStorageModule {
public:
    explicit CountingStore(std::shared_ptr<DataStorage::IDataStorageModule> inner) : _inner(std::move(inner)) {}
    // Counts calls, not keys: a list Set with five keys adds 1. That is what lets tests check that
    // something was saved once, however many values it wrote.
    int setRequests = 0;
    int deleteRequests = 0;

    bool isInitialized() const override { return _inner->isInitialized(); }
    void Initialize(std::function<void()> onComplete) override { _inner->Initialize(std::move(onComplete)); }
    // Passed on uncounted, since it brings no new request.
    void ForceSetQueuedData() override { _inner->ForceSetQueuedData(); }
    void Get(const std::string& key, GetCallback onComplete) override { _inner->Get(key, std::move(onComplete)); }
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override {
        _inner->Get(keys, std::move(onComplete));
    }
    void Set(const std::string& key, const Value& value, CompletionCallback onComplete) override {
        // Counted before forwarding, so a write that fails further down is counted as well.
        ++setRequests;
        _inner->Set(key, value, std::move(onComplete));
    }
    void Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
             CompletionCallback onComplete) override {
        ++setRequests;
        _inner->Set(keys, values, std::move(onComplete));
    }
    void Delete(const std::string& key, CompletionCallback onComplete) override {
        ++deleteRequests;
        _inner->Delete(key, std::move(onComplete));
    }
    void Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) override {
        ++deleteRequests;
        _inner->Delete(keys, std::move(onComplete));
    }

private:
    std::shared_ptr<DataStorage::IDataStorageModule> _inner;
};

// Test classes derive from this and add their own setup in their constructors, which run once
// everything here is in place.
class EditorScreensTest : public ::testing::Test {
protected:
    // A fixed step, so animations and delays take the same number of frames on any machine.
    static constexpr float FRAME = 1.0f / 60.0f;

    EditorScreensTest() {
        // The configs loaded below are looked up under this root, so it has to be set first.
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        RegisterFrameworkComponents();
        RegisterGameComponents();
        RegisterGameConfigAssets();
        ::Tavelic::UI::Testing::RegisterUIComponentsForTests();
        // Input and the cheats flag are shared by the whole process; resetting them at both ends
        // keeps one test from affecting another.
        engine::Input::Reset();
        Windows::Cheats::CheatsWindow::SetEnabled(false);

        // The storage sees only the counting wrapper, so none of its writes can bypass the
        // counters.
        store = std::make_shared<CountingStore>(folder.NewStore());
        storage =
            std::make_shared<GameData::GameDataStorage>(store, GameData::Testing::PlayerDataFolder::WithVersion());
        // Player data is loaded before any screen exists that could read it.
        storage->Initialize();
        GameContext::Bind<GameData::GameDataStorage>(storage);
        SetCampaign(10);
        GameContext::Bind<GameAssets::GameAssetsProvider>(
            engine::Assets::LoadConfig<GameAssets::GameAssetsProvider>("Config/GameAssetsProvider"));
        // Bound by address: the fixture keeps ownership, so these services must be unbound before
        // they are destroyed.
        GameContext::Bind<Localization::ILocalizationModule>(&localization);
        GameContext::Bind<Audio::IAudioModule>(&audio);
        GameContext::Bind<Analytics::IAnalyticsProvider>(&analytics);
        ads = std::make_shared<ScriptedAdProvider>();
        advertisement = std::make_shared<Advertisement::AdvertisementModule>(ads, nullptr, 0.0f);
        GameContext::Bind<Advertisement::IAdvertisementModule>(advertisement);

        registry =
            engine::Assets::LoadConfig<::Tavelic::UI::Providers::LazyWindowsProvider>("Config/LazyWindowsProvider");
        ui = Helpers::SceneObjectHelper::CreateDontDestroy<::Tavelic::UI::UIModule>();
        GameContext::Bind<::Tavelic::UI::IUIModule>(ui);
        // Windows are opened from this registry, so it must be handed over before the first Open.
        ui->Initialize(*registry);
        // Created last, when the services and the UI module are already bound.
        gameController = Helpers::SceneObjectHelper::CreateDontDestroy<GameController>();
        GameContext::Bind<GameController>(gameController);
    }
    ~EditorScreensTest() override {
        Windows::Cheats::CheatsWindow::SetEnabled(false);
        // The destructor body runs before the members are destroyed, so no binding is left
        // pointing at a destroyed service.
        GameContext::UnbindAll();
        engine::Input::Reset();
        engine::Assets::Clear();
        // Later tests in the same process start from the default root again.
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }

    /// A campaign of `levels` levels; every part costs 10 and earns nothing.
    void SetCampaign(int levels) {
        std::vector<GameBalance::BlockPrice> blockPrices;
        // Covers the block types 1 to 12, Base to HydraulicCylinder. A new type has no price here
        // until the bound is raised; the same holds for the wheel loop below.
        for (int t = 1; t <= 12; ++t) {
            GameBalance::BlockPrice price;
            price.blockType = static_cast<Static::BlockType>(t);
            price.cost = 10;
            blockPrices.push_back(price);
        }
        std::vector<GameBalance::WheelPrice> wheelPrices;
        for (int t = 1; t <= 2; ++t) {
            GameBalance::WheelPrice price;
            price.wheelType = static_cast<Static::WheelType>(t);
            price.cost = 10;
            wheelPrices.push_back(price);
        }
        // The levels are default entries, so only their number matters. It must not be negative,
        // as the cast would turn -1 into a huge count.
        balance = std::make_shared<GameBalance::GameBalanceProvider>(
            "", std::vector<Static::BlockType>{}, std::vector<Static::WheelType>{}, blockPrices, wheelPrices,
            std::vector<GameBalance::CampaignLevelData>(static_cast<std::size_t>(levels)));
        GameContext::Bind<GameBalance::GameBalanceProvider>(balance);
    }

    template <typename T>
    T* Open() {
        // Stays null if the window has not been handed over by the time Open returns, so callers
        // check the result before using it.
        T* window = nullptr;
        ui->Open<T>(0, [&](T* w) { window = w; });
        return window;
    }
    template <typename T>
    T* Top() {
        auto windows = ui->Get<T>(0);
        // The last window of that type on stage 0, or null when there is none.
        return windows.empty() ? nullptr : windows.back();
    }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) runtime.Frame(FRAME);
    }
    static void Click(engine::Button* button) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but carries on
        // after the call.
        ASSERT_NE(button, nullptr);
        button->Press();
    }
    void CompleteLevels(int count) {
        // Resetting first makes the count absolute: CompleteLevels(4) ends at 4 whatever was
        // completed before, and 0 leaves a fresh campaign.
        storage->ResetLevel();
        if (count > 0) storage->CompleteLevel(count);
    }

    // Declared before the store and the storage, so it is destroyed after both and the folder
    // outlives its users.
    GameData::Testing::PlayerDataFolder folder;
    std::shared_ptr<CountingStore> store;
    std::shared_ptr<GameData::GameDataStorage> storage;
    std::shared_ptr<GameBalance::GameBalanceProvider> balance;
    TableLocalization localization{{
        {"common_play_level_button", "Play level {0}"},
        {"more_levels_window_play_button", "Replay level {0}"},
    }};
    ::Tavelic::UI::Testing::FakeAudioModule audio;
    RecordingAnalytics analytics;
    // Shared with the module below, so a state reported here reaches the code under test.
    std::shared_ptr<ScriptedAdProvider> ads;
    std::shared_ptr<Advertisement::AdvertisementModule> advertisement;
    // After the services: its objects go first, and some still talk to them on the way.
    engine::Runtime runtime;
    ::Tavelic::UI::Providers::LazyWindowsProvider* registry = nullptr;
    ::Tavelic::UI::UIModule* ui = nullptr;
    // Not owned: it belongs to its scene object and is valid only while the runtime lives.
    GameController* gameController = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Testing
