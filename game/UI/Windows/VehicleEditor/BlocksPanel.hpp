#pragma once
// The strip of the editor window from which parts are taken: one slot per
// unlocked block type (in unlock order), then one per unlocked wheel type.
// Any drag that begins on an item closes every open extra menu.

#include <vector>

#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace engine {
template <typename T>
class FieldTable;
class SceneObject;
class Transform;
}  // namespace engine

namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class VehicleEditorUIItemBase;
class VehicleEditorUIBlockItem;
class VehicleEditorUIWheelItem;

class BlocksPanel : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<BlocksPanel>& fields);

    /// Every item built: block items first, then wheel items. Entries are
    /// handles, so an item that has been destroyed tests false.
    const std::vector<engine::Handle<VehicleEditorUIItemBase>>& items() const { return _items; }
    const std::vector<engine::Handle<VehicleEditorUIBlockItem>>& blocks() const { return _blocks; }
    const std::vector<engine::Handle<VehicleEditorUIWheelItem>>& wheels() const { return _wheels; }

    /// Builds the items; the window calls it once.
    void Initialize();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void CloseAllExtraMenus();

    std::vector<engine::Handle<VehicleEditorUIItemBase>> _items;
    engine::TemplateRef<engine::SceneObject> _slotTemplate;
    engine::TemplateRef<VehicleEditorUIBlockItem> _blockItemItemTemplate;
    engine::TemplateRef<VehicleEditorUIWheelItem> _wheelItemItemTemplate;
    engine::Handle<engine::Transform> _container;
    std::vector<engine::Handle<VehicleEditorUIBlockItem>> _blocks;
    std::vector<engine::Handle<VehicleEditorUIWheelItem>> _wheels;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    engine::EventToken _horizontalDragStartedToken = 0;
    engine::EventToken _blockDragStartedToken = 0;
    engine::EventToken _wheelDragStartedToken = 0;
    engine::EventToken _removerDragStartedToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
