/*
 * Holds what block, wheel and remover items share: a price checked against the player's soft
 * currency, and the sorting of drags into sideways and vertical ones. OnCreated fetches the
 * services and subscribes to balance changes; SetCost and each later change both go through
 * OnSoftCurrencyChanged, which keeps _canBuy and the text colour in step. OnBeginDrag then uses
 * _canBuy to decide whether a vertical drag may start, handing over to virtual methods that
 * subclasses override.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"

#include <cmath>
#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

void VehicleEditorUIItemBase::DescribeFields(engine::FieldTable<VehicleEditorUIItemBase>& fields) {
    fields.Add("_icon", &VehicleEditorUIItemBase::_icon)
        .Add("_costText", &VehicleEditorUIItemBase::_costText)
        .Add("_defaultCostTextColor", &VehicleEditorUIItemBase::_defaultCostTextColor)
        .Add("_notEnoughCostTextColor", &VehicleEditorUIItemBase::_notEnoughCostTextColor);
}

engine::Image* VehicleEditorUIItemBase::icon() const { return _icon.Get(); }
engine::Text* VehicleEditorUIItemBase::costText() const { return _costText.Get(); }

void VehicleEditorUIItemBase::OnCreated() {
    _gameAssetsProvider = GameContext::Get<GameAssets::GameAssetsProvider>();
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    if (_gameDataStorage)
        _softCurrencyToken =
            _gameDataStorage->softCurrencyChanged().Subscribe([this](int value) { OnSoftCurrencyChanged(value); });
}

void VehicleEditorUIItemBase::OnDestroyed() {
    // The storage is a service and outlives every item; the fetched pointer
    // is the one subscribed to.
    if (_gameDataStorage) _gameDataStorage->softCurrencyChanged().Unsubscribe(_softCurrencyToken);
    _softCurrencyToken = 0;
}

void VehicleEditorUIItemBase::SetCost(int value) {
    _cost = value;
    if (engine::Text* text = _costText.Get()) text->SetText(std::to_string(value));
    // Run after _cost is stored, since the test compares against it. Without a storage the balance
    // counts as 0, so only a price of 0 or less is affordable.
    OnSoftCurrencyChanged(_gameDataStorage ? _gameDataStorage->softCurrency() : 0);
}

void VehicleEditorUIItemBase::OnSoftCurrencyChanged(int value) {
    // A price equal to the balance is affordable: cost 50 with 50 in hand passes, 51 does not.
    _canBuy = _cost <= value;
    if (engine::Text* text = _costText.Get()) text->SetColor(_canBuy ? _defaultCostTextColor : _notEnoughCostTextColor);
}

void VehicleEditorUIItemBase::OnBeginDrag(engine::PointerEventData& eventData) {
    // The begin-drag delta is the whole movement since the press, so a slow
    // finger is classified by where it went, not by its last pixel.
    const engine::Vector2 delta = eventData.delta;
    // Strictly sideways only: (5, 2) scrolls, while a tie such as (3, -3) counts as vertical. An
    // unaffordable item can still scroll the panel, but its vertical drag raises no start event.
    if (std::fabs(delta.y) < std::fabs(delta.x)) {
        FireHorizontalDragStartedEvent(eventData);
    } else if (_canBuy) {
        FireVerticalDragStartedEvent();
    }
}

// Raised without regard to how the drag was classified, so listeners must cope with steps and ends
// of drags whose start was not announced.
void VehicleEditorUIItemBase::OnDrag(engine::PointerEventData& eventData) { dragging.Raise(this, eventData); }

void VehicleEditorUIItemBase::OnEndDrag(engine::PointerEventData& eventData) { dragEnded.Raise(this, eventData); }

void VehicleEditorUIItemBase::OnPointerDown(engine::PointerEventData&) {}

void VehicleEditorUIItemBase::OnPointerUp(engine::PointerEventData&) {}

void VehicleEditorUIItemBase::FireHorizontalDragStartedEvent(engine::PointerEventData& eventData) {
    horizontalDragStarted.Raise(this, eventData);
}

void VehicleEditorUIItemBase::FireVerticalDragStartedEvent() {}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
