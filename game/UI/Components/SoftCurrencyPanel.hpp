#pragma once
// Shows the player's soft-currency balance and follows every change of it
// from its first frame on.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/graphics/Text.hpp"

namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Components {

class SoftCurrencyPanel : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<SoftCurrencyPanel>& fields);

    void SetText(engine::Text* text) { _text = text; }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    /// The balance in plain decimal digits, without grouping.
    void OnSoftCurrencyChanged(int value);

    engine::Handle<engine::Text> _text;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    engine::EventToken _softCurrencyChangedToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Components
