/*
 * Keeps a text in step with the stored soft currency: the start handler looks up the storage and
 * subscribes, and each later change arrives with the new balance. Without a storage the text is
 * left as it was.
 */
#include "game/UI/Components/SoftCurrencyPanel.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::UI::Components {

void SoftCurrencyPanel::DescribeFields(engine::FieldTable<SoftCurrencyPanel>& fields) {
    fields.Add("_text", &SoftCurrencyPanel::_text);
}

void SoftCurrencyPanel::OnStart() {
    _gameDataStorage = GameContext::Get<GameData::GameDataStorage>();
    if (!_gameDataStorage) return;
    _softCurrencyChangedToken =
        _gameDataStorage->softCurrencyChanged().Subscribe([this](int value) { OnSoftCurrencyChanged(value); });
    // The subscription reports only later changes, so the current balance is pushed once by hand.
    OnSoftCurrencyChanged(_gameDataStorage->softCurrency());
}

void SoftCurrencyPanel::OnSoftCurrencyChanged(int value) {
    if (engine::Text* text = _text.Get()) text->SetText(std::to_string(value));
}

// A null pointer here means that no storage was found at start, so there is no subscription to
// remove.
void SoftCurrencyPanel::OnDestroyed() {
    // Only a store that is still registered is known to be alive.
    if (_gameDataStorage && GameContext::Get<GameData::GameDataStorage>() == _gameDataStorage)
        _gameDataStorage->softCurrencyChanged().Unsubscribe(_softCurrencyChangedToken);
    _gameDataStorage = nullptr;
}

}  // namespace Tavelic::Haulstead::UI::Components
