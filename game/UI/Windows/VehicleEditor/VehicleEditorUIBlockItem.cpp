/*
 * Keeps the block type, quarter turns and mirror chosen for one panel item and shows them on its
 * icon. Initialize stores the type, creates an extra menu for the types that can be turned and
 * loads the icon. The menu's events come back to the two click handlers, which update the state
 * first and then redraw it, so the state is right even without an icon rect. Starting a drag in
 * either direction closes the menu.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/UI/Windows/VehicleEditor/ExtraMenu.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

namespace {
// Which of the types Claw (3) .. HydraulicCylinder (12) offer the mirror,
// by bit (type - 3): Claw, Connector30, Bend30, Bend90. TConnector is left
// out: its placed block never takes the mirror, so the panel must not
// offer one.
constexpr unsigned FLIP_MASK = 0x35;
}  // namespace

void VehicleEditorUIBlockItem::DescribeFields(engine::FieldTable<VehicleEditorUIBlockItem>& fields) {
    VehicleEditorUIItemBase::DescribeFields(fields.Base<VehicleEditorUIItemBase>());
    fields.Add("_iconRect", &VehicleEditorUIBlockItem::_iconRect)
        .Add("_extraMenuTemplate", &VehicleEditorUIBlockItem::_extraMenuTemplate);
}

ExtraMenu* VehicleEditorUIBlockItem::extraMenu() const { return _extraMenu.Get(); }

void VehicleEditorUIBlockItem::Initialize(Static::BlockType blockType) {
    _blockType = blockType;
    const int type = static_cast<int>(blockType);
    // The range test also keeps the shift from going negative. Type 5 gives 0x35 >> 2 = 0xD, whose
    // low bit is 1, so flip is offered; type 4 gives 0x35 >> 1 = 0x1A, low bit 0, so the menu only
    // rotates. For 9 to 12 the shifted mask is 0.
    if (type >= 3 && type <= 12) CreateExtraMenu(true, ((FLIP_MASK >> (type - 3)) & 1u) != 0);
    if (engine::Image* image = _icon.Get()) {
        const engine::SpriteRef icon =
            _gameAssetsProvider ? _gameAssetsProvider->GetBlockIcon(blockType) : engine::SpriteRef();
        image->SetSprite(icon ? engine::Sprite::Load(icon) : nullptr);
    }
}

void VehicleEditorUIBlockItem::CreateExtraMenu(bool rotate, bool flip) {
    if (!_extraMenuTemplate) return;
    // The menu becomes a sibling of the item, so the item must already sit in its slot when
    // Initialize runs.
    engine::Transform* parent = transform().parent();
    ExtraMenu* menu = engine::Instantiate(_extraMenuTemplate, parent);
    if (!menu) return;
    _extraMenu = menu;
    menu->SetRotationButtonEnabled(rotate);
    menu->SetFlipButtonEnabled(flip);
    _rotatedToken = menu->rotated().Subscribe([this] { OnRotateButtonClicked(); });
    _flippedToken = menu->flipped().Subscribe([this] { OnFlipButtonClicked(); });
}

void VehicleEditorUIBlockItem::OnDestroyed() {
    // As a sibling, the menu may still exist when the item goes, and its events hold handlers that
    // capture this. If the menu went first, the handle is empty and there is nothing to cancel.
    if (ExtraMenu* menu = _extraMenu.Get()) {
        menu->rotated().Unsubscribe(_rotatedToken);
        menu->flipped().Unsubscribe(_flippedToken);
    }
    VehicleEditorUIItemBase::OnDestroyed();
}

void VehicleEditorUIBlockItem::OnRotateButtonClicked() {
    // Wraps after four clicks: 0, 1, 2, 3, 0. The icon angle is computed from the count, not
    // accumulated, so 3 gives -270 degrees and the next click gives 0.
    _rotation = (_rotation + 1) % 4;
    if (engine::RectTransform* rect = _iconRect.Get())
        rect->SetLocalEulerAngles({0, 0, -90.0f * static_cast<float>(_rotation)});
}

void VehicleEditorUIBlockItem::OnFlipButtonClicked() {
    _isFlipped = !_isFlipped;
    if (engine::RectTransform* rect = _iconRect.Get())
        rect->SetLocalScale(_isFlipped ? engine::Vector3(1, -1, 1) : engine::Vector3(1, 1, 1));
}

void VehicleEditorUIBlockItem::CloseExtraMenu() {
    if (ExtraMenu* menu = _extraMenu.Get(); menu && menu->isOpened()) menu->Close();
}

void VehicleEditorUIBlockItem::FireHorizontalDragStartedEvent(engine::PointerEventData& eventData) {
    VehicleEditorUIItemBase::FireHorizontalDragStartedEvent(eventData);
    CloseExtraMenu();
}

void VehicleEditorUIBlockItem::FireVerticalDragStartedEvent() {
    CloseExtraMenu();
    dragStarted.Raise(this);
}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
