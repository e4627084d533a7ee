#pragma once
// The first-level hint: a panel that hides on the first tap or key press.
// The level's first cargo entering the unload zone records the tutorial step
// (in memory; it reaches storage with the next save).

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Core::Levels {
class LevelController;
class Cargo;
}  // namespace Tavelic::Haulstead::Core::Levels

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

class FirstLevelDeliverCargoTutorialWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<FirstLevelDeliverCargoTutorialWindow>& fields);

    /// Watches the level's first cargo; with no cargo nothing is watched.
    void Initialize(Core::Levels::LevelController* levelController);

    engine::SceneObject* panel() const { return _panel.Get(); }

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnCargoUnloadZoneEnter(Core::Levels::Cargo* cargo);

    engine::Handle<engine::SceneObject> _panel;
    engine::Handle<Core::Levels::Cargo> _cargo;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    engine::EventToken _cargoToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
