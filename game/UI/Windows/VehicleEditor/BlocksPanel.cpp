/*
 * Fills the editor's strip with draggable part items and closes their extra menus as soon as a
 * drag begins. OnCreated has to come first: it fetches the two services that Initialize depends on
 * and subscribes to the class-level drag events. Initialize then makes a slot for each unlocked
 * type, puts an item into it and records that item in both its typed list and the common one. The
 * drag events all lead to CloseAllExtraMenus, and OnDestroyed cancels the subscriptions.
 */
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

void BlocksPanel::DescribeFields(engine::FieldTable<BlocksPanel>& fields) {
    fields.Add("_slotTemplate", &BlocksPanel::_slotTemplate)
        .Add("_blockItemItemTemplate", &BlocksPanel::_blockItemItemTemplate)
        .Add("_wheelItemItemTemplate", &BlocksPanel::_wheelItemItemTemplate)
        .Add("_container", &BlocksPanel::_container);
}

void BlocksPanel::OnCreated() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    _gameBalanceProvider = GameContext::Get<GameBalance::GameBalanceProvider>();
    // The events are static and the handlers capture this, so the tokens are kept for OnDestroyed;
    // a subscription left behind would call into a destroyed panel.
    _horizontalDragStartedToken = VehicleEditorUIItemBase::horizontalDragStarted.Subscribe(
        [this](VehicleEditorUIItemBase*, engine::PointerEventData&) { CloseAllExtraMenus(); });
    _blockDragStartedToken =
        VehicleEditorUIBlockItem::dragStarted.Subscribe([this](VehicleEditorUIBlockItem*) { CloseAllExtraMenus(); });
    _wheelDragStartedToken =
        VehicleEditorUIWheelItem::dragStarted.Subscribe([this](VehicleEditorUIWheelItem*) { CloseAllExtraMenus(); });
    _removerDragStartedToken =
        VehicleEditorUIRemover::dragStarted.Subscribe([this](VehicleEditorUIRemover*) { CloseAllExtraMenus(); });
}

void BlocksPanel::OnDestroyed() {
    VehicleEditorUIItemBase::horizontalDragStarted.Unsubscribe(_horizontalDragStartedToken);
    VehicleEditorUIBlockItem::dragStarted.Unsubscribe(_blockDragStartedToken);
    VehicleEditorUIWheelItem::dragStarted.Unsubscribe(_wheelDragStartedToken);
    VehicleEditorUIRemover::dragStarted.Unsubscribe(_removerDragStartedToken);
}

// Builds nothing when either service is absent. The lists are only appended to, so a second call
// would add a second set of slots and items.
void BlocksPanel::Initialize() {
    if (!_gameDataStorage || !_gameBalanceProvider) return;
    engine::Transform* container = _container.Get();
    for (Static::BlockType blockType : _gameDataStorage->unlockedBlocks()) {
        engine::SceneObject* slot = engine::Instantiate(_slotTemplate, container);
        // The item is parented to the slot rather than the container because a block item attaches
        // its extra menu to its own parent; item and menu thus share one slot.
        VehicleEditorUIBlockItem* item = engine::Instantiate(_blockItemItemTemplate, &slot->transform());
        item->Initialize(blockType);
        item->SetCost(_gameBalanceProvider->GetBlockCost(blockType));
        _blocks.emplace_back(item);
        _items.emplace_back(item);
    }
    for (Static::WheelType wheelType : _gameDataStorage->unlockedWheels()) {
        engine::SceneObject* slot = engine::Instantiate(_slotTemplate, container);
        VehicleEditorUIWheelItem* item = engine::Instantiate(_wheelItemItemTemplate, &slot->transform());
        item->Initialize(wheelType);
        item->SetCost(_gameBalanceProvider->GetWheelCost(wheelType));
        _wheels.emplace_back(item);
        _items.emplace_back(item);
    }
}

// Wheel items have no extra menu, so walking the block list is enough.
void BlocksPanel::CloseAllExtraMenus() {
    for (const auto& item : _blocks)
        if (item) item->CloseExtraMenu();
}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
