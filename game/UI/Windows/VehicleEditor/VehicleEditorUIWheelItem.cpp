/*
 * Shows one wheel type in the panel and announces when it is pulled out vertically. Price,
 * affordability and drag sorting come from the base class, so dragStarted is raised only after the
 * base has found the wheel affordable.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

void VehicleEditorUIWheelItem::DescribeFields(engine::FieldTable<VehicleEditorUIWheelItem>& fields) {
    VehicleEditorUIItemBase::DescribeFields(fields.Base<VehicleEditorUIItemBase>());
}

void VehicleEditorUIWheelItem::Initialize(Static::WheelType wheelType) {
    _wheelType = wheelType;
    // Needs the provider fetched in OnCreated; with no provider or no icon reference, the image
    // gets a null sprite.
    if (engine::Image* image = _icon.Get()) {
        const engine::SpriteRef icon =
            _gameAssetsProvider ? _gameAssetsProvider->GetWheelIcon(wheelType) : engine::SpriteRef();
        image->SetSprite(icon ? engine::Sprite::Load(icon) : nullptr);
    }
}

void VehicleEditorUIWheelItem::FireVerticalDragStartedEvent() { dragStarted.Raise(this); }

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
