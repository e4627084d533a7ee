/*
 * Runs scene changes as coroutines and mutes the sound while an advertisement is open. LoadLevel
 * and LoadVehicleEditor refuse to start while _isLoading is set, and a running change holds that
 * flag through LoadingScope until it ends. Each change passes through the empty scene, loads its
 * target and ends in FinishLoading; a level that fails falls back to the editor. The advertisement
 * handlers work apart from these routines and change only the volumes. The modules come from
 * GameContext in OnCreated and are checked for null before use.
 */
#include "game/GameController.hpp"

#include <exception>
#include <string_view>

#include "engine/assets/Assets.hpp"
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/Advertisement/IAdvertisementModule.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"
#include "game/Analytics/IAnalyticsProvider.hpp"
#include "game/Constants.hpp"
#include "game/Core/Levels/LevelController.hpp"
// LevelController.hpp reads these through handles in its inline getters.
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/Loading/LoadingWindow.hpp"

namespace Tavelic::Haulstead {

namespace {
using Advertisement::InterstitialState;
using Advertisement::RewardedState;
using Core::Levels::LevelController;
using UI::Windows::Loading::LoadingWindow;

float VolumeFor(bool enabled) { return enabled ? 1.0f : 0.0f; }

// The scene load has logged its reason already; say it once.
constexpr const char* SEE_ABOVE = " (the error above says why)";
}  // namespace

// Marks a scene change as running for as long as the coroutine frame that holds it. The destructor
// clears the flag on every way out, be it the end, an early co_return or an exception.
struct GameController::LoadingScope {
    explicit LoadingScope(std::shared_ptr<bool> flag) : _flag(std::move(flag)) { *_flag = true; }
    ~LoadingScope() { *_flag = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    // A share of the flag, not a pointer to the controller, so the destructor can still write to
    // it if the controller is gone first.
    std::shared_ptr<bool> _flag;
};

// The number is not padded: level 7 gives "Level7", level 12 gives "Level12". The level scenes
// must be keyed the same way.
std::string GameController::LevelSceneKey(int levelNumber) { return "Level" + std::to_string(levelNumber); }

// Nothing here is set from asset files; the modules are fetched in OnCreated.
void GameController::DescribeFields(engine::FieldTable<GameController>&) {}

void GameController::OnCreated() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    _advertisementModule = GameContext::Get<Advertisement::IAdvertisementModule>();
    _analyticsProvider = GameContext::Get<Analytics::IAnalyticsProvider>();
    _audioModule = GameContext::Get<Audio::IAudioModule>();
    _uiModule = GameContext::Get<::Tavelic::UI::IUIModule>();
    if (_advertisementModule) {
        // The handlers capture this, so the tokens are kept for OnDestroyed to end both
        // subscriptions.
        _interstitialToken = _advertisementModule->interstitialStateChanged().Subscribe(
            [this](InterstitialState state) { OnInterstitialStateChanged(state); });
        _rewardedToken = _advertisementModule->rewardedStateChanged().Subscribe(
            [this](RewardedState state) { OnRewardedStateChanged(state); });
    }
}

void GameController::OnDestroyed() {
    // A module no longer registered may be gone already (the registry held
    // the last reference): then there is nothing left to unsubscribe from.
    if (!_advertisementModule || GameContext::Get<Advertisement::IAdvertisementModule>() != _advertisementModule)
        return;
    // Without this the module would go on calling handlers of a destroyed controller.
    _advertisementModule->interstitialStateChanged().Unsubscribe(_interstitialToken);
    _advertisementModule->rewardedStateChanged().Unsubscribe(_rewardedToken);
}

// ---- Public operations -----------------------------------------------------------

void GameController::LoadLevel(int levelNumber, bool withInterstitial) {
    // -1 stands for an unknown count: without a balance only the lower bound is checked. With 10
    // levels, 0 and 11 are refused and 10 passes.
    const int levelsCount = _gameBalanceProvider ? _gameBalanceProvider->campaignLevelsCount() : -1;
    if (levelNumber < 1 || (levelsCount >= 0 && levelNumber > levelsCount)) {
        engine::Log::Error("GameController.LoadLevel: there is no level " + std::to_string(levelNumber) +
                           " (the campaign has " + std::to_string(levelsCount) + " levels)");
        return;
    }
    if (!CanBeginLoading("LoadLevel")) return;
    // Sent after both checks, so a refused request is not reported as a level start.
    if (_analyticsProvider) _analyticsProvider->SendLevelStart(levelNumber);
    StartRoutine(LoadLevelInternal(levelNumber, withInterstitial));
}

void GameController::LoadCurrentLevel(bool withInterstitial) {
    const int completed = _gameDataStorage ? _gameDataStorage->completedLevelsCount() : 0;
    // With 3 levels completed this asks for level 4; without storage it asks for level 1.
    // LoadLevel still checks the range.
    LoadLevel(completed + 1, withInterstitial);
}

void GameController::LoadVehicleEditor() {
    if (!CanBeginLoading("LoadVehicleEditor")) return;
    StartRoutine(LoadVehicleEditorInternal());
}

bool GameController::CanBeginLoading(const char* caller) const {
    if (!*_isLoading) return true;
    engine::Log::Warning(std::string("GameController.") + caller + ": a scene change is already running; ignored");
    return false;
}

// ---- Scene changes ---------------------------------------------------------------

engine::Routine GameController::LoadLevelInternal(int levelNumber, bool withInterstitial) {
    // Must live in this outermost routine, so that the flag stays set across every co_await below,
    // including the fall back to the editor.
    LoadingScope loading(_isLoading);
    co_await LoadEmptyScene();
    if (withInterstitial) co_await ShowInterstitial();

    std::shared_ptr<engine::AsyncOperation> sharedScene =
        engine::Runtime::Get().LoadScene(std::string(Constants::Scenes::LEVEL), engine::LoadSceneMode::Single);
    // The shared level scene comes first, loaded in Single mode; the numbered level scene is
    // loaded only once this one has succeeded.
    co_await sharedScene;
    const std::string key = LevelSceneKey(levelNumber);
    std::string failure;
    if (!sharedScene->succeeded()) {
        failure = "the scene \"" + std::string(Constants::Scenes::LEVEL) + "\" cannot be loaded" + SEE_ABOVE;
    } else {
        // The controller is taken when the load completes, as the scene's
        // objects have just been made.
        auto slot = std::make_shared<engine::Handle<LevelController>>();
        std::shared_ptr<engine::AsyncOperation> levelScene = engine::Assets::LoadSceneAsync(key);
        // The slot is captured as a shared pointer, so the callback and this routine use the same
        // handle, whichever of them lives longer.
        auto take = [slot](engine::AsyncOperation&) { *slot = engine::FindFirstObjectByType<LevelController>(); };
        // An operation that is already done is handled at once, since a subscription made now
        // could come too late for its completion.
        if (levelScene->isDone())
            take(*levelScene);
        else
            levelScene->completed.Subscribe(take);
        co_await levelScene;
        if (!levelScene->succeeded()) {
            failure = "the level scene \"" + key + "\" cannot be loaded" + SEE_ABOVE;
        } else if (!*slot) {
            failure = "the level scene \"" + key + "\" has no active LevelController";
        } else {
            // co_await is not allowed inside a catch handler, so the error is only kept as text
            // here and the fallback runs after the block.
            try {
                co_await slot->Get()->Initialize(levelNumber);
            } catch (const std::exception& e) {
                failure = "the level \"" + key + "\" failed to start: " + e.what();
            }
        }
    }
    if (!failure.empty()) {
        // Better the editor than a loading window that never closes.
        engine::Log::Error("GameController.LoadLevel: " + failure + "; opening the vehicle editor instead");
        // Ends in FinishLoading itself, hence the co_return: the call below is for the successful
        // path.
        co_await LoadEditorScenes();
        co_return;
    }
    FinishLoading();
}

engine::Routine GameController::LoadVehicleEditorInternal() {
    // Taken here and not in LoadEditorScenes, which LoadLevelInternal also awaits. A second scope
    // in there would clear the flag on its way out while the level's routine was still running.
    LoadingScope loading(_isLoading);
    co_await LoadEditorScenes();
}

engine::Routine GameController::LoadEditorScenes() {
    co_await LoadEmptyScene();
    std::shared_ptr<engine::AsyncOperation> editor =
        engine::Runtime::Get().LoadScene(std::string(Constants::Scenes::VEHICLE_EDITOR), engine::LoadSceneMode::Single);
    co_await editor;
    if (!editor->succeeded())
        engine::Log::Error("GameController.LoadVehicleEditor: the scene \"" +
                           std::string(Constants::Scenes::VEHICLE_EDITOR) + "\" cannot be loaded" + SEE_ABOVE);
    // Reached even when the editor scene did not load, so the loading window is closed and the
    // time scale reset either way.
    FinishLoading();
}

// The common first step of level and editor changes. It runs twice when a level fails, so its
// steps have to bear repeating within one change.
engine::Routine GameController::LoadEmptyScene() {
    if (_uiModule) {
        _uiModule->Open<LoadingWindow>(Constants::UI::Stages::LOADING);
        _uiModule->CloseAll(0);
    }
    // Saves before the current scene is replaced, so progress is handed to storage ahead of the
    // load.
    if (_gameDataStorage) _gameDataStorage->Save();
    co_await engine::Runtime::Get().LoadScene(std::string(Constants::Scenes::EMPTY), engine::LoadSceneMode::Single);
}

engine::Routine GameController::ShowInterstitial() {
    Advertisement::IAdvertisementModule* ads = _advertisementModule;
    if (!ads) co_return;
    ads->ShowInterstitial();
    // Holds the level load back until the advertisement ends; Failed counts as an end too, or a
    // failed one would block the level. The condition captures the module pointer and not this.
    co_await engine::WaitUntil([ads] {
        InterstitialState state = ads->interstitialState();
        return state == InterstitialState::Closed || state == InterstitialState::Failed;
    });
}

void GameController::FinishLoading() {
    if (_uiModule) _uiModule->Close<LoadingWindow>(Constants::UI::Stages::LOADING);
    // Time runs at normal speed after every change, whatever scale was set before it.
    engine::Time::SetTimeScale(1);
}

// ---- Advertisement states ----------------------------------------------------------

void GameController::OnInterstitialStateChanged(InterstitialState state) {
    engine::Log::Debug("GameController.OnInterstitialStateChanged, state: " + std::string(ToString(state)));
    if (state == InterstitialState::Opened)
        MuteForAdvertisement();
    else if (state == InterstitialState::Closed || state == InterstitialState::Failed)
        RestoreVolumes();
}

// Follows the same rule as the interstitial handler: mute on Opened, restore on Closed or Failed.
// Other states leave the volumes alone.
void GameController::OnRewardedStateChanged(RewardedState state) {
    engine::Log::Debug("GameController.OnRewardedStateChanged, state: " + std::string(ToString(state)));
    if (state == RewardedState::Opened)
        MuteForAdvertisement();
    else if (state == RewardedState::Closed || state == RewardedState::Failed)
        RestoreVolumes();
}

void GameController::MuteForAdvertisement() {
    if (!_audioModule) return;
    _audioModule->SetMusicVolume(0);
    _audioModule->SetSoundsVolume(0);
}

// Takes the volumes from the saved settings, not from what was playing before, so music that is
// switched off stays at 0. Running it without a preceding mute, as after a failure to open, just
// sets the same values again.
void GameController::RestoreVolumes() {
    if (!_audioModule || !_gameDataStorage) return;
    _audioModule->SetMusicVolume(VolumeFor(_gameDataStorage->isMusicEnabled()));
    _audioModule->SetSoundsVolume(VolumeFor(_gameDataStorage->isSoundsEnabled()));
}

}  // namespace Tavelic::Haulstead
