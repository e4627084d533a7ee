#pragma once
// Owns every scene change of the run: to the first scene after start-up,
// from the editor to a level, back to the editor and the restart of a level.
// It lives on a persistent scene object, so its routines go on while the
// scene that asked for the change is unloaded.
//
// Every change runs behind the loading window (stage 99): stage-0 windows
// closed, the player data saved, "Empty" loaded. A level then optionally
// shows an interstitial, loads "Level", adds its own scene "Level{N}", and
// runs that scene's LevelController::Initialize before the loading window
// closes and the time scale goes back to 1. The editor goes to
// "VehicleEditor" instead.
//
// Every wait is a frame, operation or state wait, never scaled time, so a
// change asked for at time scale 0 (restart or exit from a paused level)
// still runs. A level that cannot be loaded, or that has no active
// LevelController once loaded, is logged and the editor is loaded instead.
//
// While an advertisement is open the music and sound volumes are 0; when it
// closes or fails they follow the stored switches again.

#include <memory>
#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Routine.hpp"
#include "framework/Advertisement/InterstitialState.hpp"
#include "framework/Advertisement/RewardedState.hpp"

namespace Tavelic::Advertisement {
class IAdvertisementModule;
}
namespace Tavelic::Audio {
class IAudioModule;
}
namespace Tavelic::UI {
class IUIModule;
}
namespace Tavelic::Haulstead::Analytics {
class IAnalyticsProvider;
}
namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead {

class GameController : public engine::Behaviour {
public:
    /// The key of a level's own scene: "Level{0}" with the 1-based number.
    static std::string LevelSceneKey(int levelNumber);

    static void DescribeFields(engine::FieldTable<GameController>& fields);

    /// Sends "level_start", then loads the level behind the loading window,
    /// with an interstitial first when asked. A number outside 1..campaign
    /// length is logged and ignored (no event).
    void LoadLevel(int levelNumber, bool withInterstitial);
    /// The first level not yet completed.
    void LoadCurrentLevel(bool withInterstitial);
    void LoadVehicleEditor();

    /// True from the start of a scene change until its loading window closes.
    /// A change asked for meanwhile is ignored with a warning.
    bool isLoading() const { return *_isLoading; }

protected:
    /// Takes the services from GameContext and follows the advertisement states.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    /// Clears the loading mark when the change ends, however it ends.
    struct LoadingScope;

    /// False, with a warning, while a change runs.
    bool CanBeginLoading(const char* caller) const;
    engine::Routine LoadLevelInternal(int levelNumber, bool withInterstitial);
    engine::Routine LoadVehicleEditorInternal();
    engine::Routine LoadEditorScenes();
    engine::Routine LoadEmptyScene();
    engine::Routine ShowInterstitial();
    void FinishLoading();

    void OnInterstitialStateChanged(Advertisement::InterstitialState state);
    void OnRewardedStateChanged(Advertisement::RewardedState state);
    void MuteForAdvertisement();
    void RestoreVolumes();

    GameData::GameDataStorage* _gameDataStorage = nullptr;
    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    Advertisement::IAdvertisementModule* _advertisementModule = nullptr;
    Analytics::IAnalyticsProvider* _analyticsProvider = nullptr;
    Audio::IAudioModule* _audioModule = nullptr;
    ::Tavelic::UI::IUIModule* _uiModule = nullptr;

    engine::EventToken _interstitialToken = 0;
    engine::EventToken _rewardedToken = 0;
    // Shared with the running change, whose frame may outlive this object
    // by a moment when both are torn down together.
    std::shared_ptr<bool> _isLoading = std::make_shared<bool>(false);
};

}  // namespace Tavelic::Haulstead
