#pragma once
// The root of a running level. The scene flow waits until one exists after
// adding the level's scene and runs Initialize(levelNumber) to its end:
//   first frame: services, follow mode for the camera, cargos and unload
//     zone collected, the stored vehicle rebuilt at the spawn point and
//     lifted so that its lowest block edge is not below the spawn height,
//     the level window (and the first-level hint while that tutorial step
//     is open) opened and handed this controller;
//   end of that frame: physics and keyboard driving on.
// From its first frame on it turns taps on actuators into selections and
// drives the sky resizer and the camera controller. When a cargo enters the
// unload zone and every cargo of the level is in it, it opens the
// level-completed window, once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"

namespace engine {
class Camera;
class FollowCamera;
}  // namespace engine

namespace Tavelic::UI {
class IUIModule;
}
namespace Tavelic::Audio {
class IAudioModule;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Core::Common {
class CameraController;
}
namespace Tavelic::Haulstead::Core::VehicleTree {
class VehicleTreeData;
}

namespace Tavelic::Haulstead::Core::Levels {

class SkyResizer;

class LevelController : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<LevelController>& fields);

    /// The level start; see the class comment. A stored vehicle that cannot
    /// be read or assembled is logged and replaced by the balance's start
    /// vehicle, so the level stays playable.
    engine::Routine Initialize(int levelNumber);

    // Read by the level's windows; set by Initialize.
    std::int32_t levelNumber() const { return _levelNumber; }
    Vehicles::VehicleController* currentVehicle() const { return _currentVehicle.Get(); }
    /// Every cargo of the loaded scenes, inactive ones included.
    const std::vector<engine::Handle<Cargo>>& cargos() const { return _cargos; }
    /// The first active unload zone, or null.
    UnloadZone* unloadZone() const { return _unloadZone.Get(); }
    /// The sky scaled with the zoom: the scene's, else the level's first.
    SkyResizer* skyResizer() const;
    /// True once the second step has run: physics and keyboard driving on.
    bool isStarted() const { return _isStarted; }
    /// The first frame in which the level could be played (started, the
    /// loading window gone), or 0 before it; logged once when it comes.
    std::uint64_t playableFrame() const { return _playableFrame; }
    /// True once the level-completed window has been asked for.
    bool isCompleted() const { return _isCompleted; }

    // Handlers of the level window's events.
    void OnSelectDynamicBlock();
    void OnMoveChanged(float direction);
    void OnApplyChanged(float direction);
    /// The win test: once every cargo is in the zone, the level-completed
    /// window opens (once per level).
    void OnCargoUnloadZoneEnter(Cargo* cargo);

    // For levels built in code.
    void SetVehicleTemplate(engine::TemplateRef<Vehicles::VehicleController> vehicleTemplate);
    void SetCamera(engine::Camera* camera);
    void SetFollowCamera(engine::FollowCamera* followCamera);
    void SetCameraController(Common::CameraController* cameraController);
    void SetSkyResizer(SkyResizer* skyResizer);

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void CollectCargos();
    std::string StoredVehicleText() const;
    Vehicles::VehicleController* BuildVehicle(const VehicleTree::VehicleTreeData* data, engine::Vector3 position,
                                              engine::Quaternion rotation);
    void SpawnVehicle();
    void LiftVehicle();
    void OpenWindows();
    void HandleTap();
    void UnsubscribeCargos();
    void AnnouncePlayable();

    engine::TemplateRef<Vehicles::VehicleController> _vehicleTemplate;
    engine::Handle<engine::FollowCamera> _followCamera;
    engine::Handle<engine::Camera> _camera;
    engine::Handle<Common::CameraController> _cameraController;
    engine::Handle<SkyResizer> _skyResizer;

    GameData::GameDataStorage* _gameDataStorage = nullptr;
    ::Tavelic::UI::IUIModule* _uiModule = nullptr;
    ::Tavelic::Audio::IAudioModule* _audioModule = nullptr;

    std::int32_t _levelNumber = 0;
    engine::Handle<Vehicles::VehicleController> _currentVehicle;
    std::vector<engine::Handle<Cargo>> _cargos;
    engine::Handle<UnloadZone> _unloadZone;
    struct CargoSubscription {
        engine::Handle<Cargo> cargo;
        engine::EventToken token = 0;
    };
    std::vector<CargoSubscription> _cargoSubscriptions;
    bool _isStarted = false;
    bool _isCompleted = false;
    std::uint64_t _playableFrame = 0;
};

}  // namespace Tavelic::Haulstead::Core::Levels
