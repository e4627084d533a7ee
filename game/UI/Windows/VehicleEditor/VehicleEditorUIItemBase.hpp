#pragma once
// A part item of the editor's block panel. A drag that begins on it is
// classified by its first movement: sideways scrolls the panel (the window
// listens to horizontalDragStarted), up or down takes the part out when the
// player can afford it (the subclasses' dragStarted). Items, panel, window
// and controller know each other only through these class-level events.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/events/EventData.hpp"

namespace engine {
template <typename T>
class FieldTable;
class Image;
class Text;
}  // namespace engine

namespace Tavelic::Haulstead::GameAssets {
class GameAssetsProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class VehicleEditorUIItemBase : public engine::Behaviour,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
public:
    using ItemEvent = engine::Event<VehicleEditorUIItemBase*, engine::PointerEventData&>;

    /// A drag on any item began sideways.
    static inline ItemEvent horizontalDragStarted;
    /// Every drag step on any item, whichever way the drag began.
    static inline ItemEvent dragging;
    /// The end of every drag on any item.
    static inline ItemEvent dragEnded;

    static void DescribeFields(engine::FieldTable<VehicleEditorUIItemBase>& fields);

    /// The current soft currency covers the price.
    bool canBuy() const { return _canBuy; }
    int cost() const { return _cost; }
    engine::Image* icon() const;
    engine::Text* costText() const;

    /// Shows the price and re-tests it against the current balance.
    void SetCost(int value);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    virtual void FireHorizontalDragStartedEvent(engine::PointerEventData& eventData);
    virtual void FireVerticalDragStartedEvent();

    engine::Handle<engine::Image> _icon;
    engine::Handle<engine::Text> _costText;
    GameAssets::GameAssetsProvider* _gameAssetsProvider = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    int _cost = 0;

private:
    void OnSoftCurrencyChanged(int value);

    engine::Color _defaultCostTextColor = engine::Color::white();
    engine::Color _notEnoughCostTextColor{1, 0.3f, 0.25f, 1};
    bool _canBuy = false;
    engine::EventToken _softCurrencyToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
