#pragma once
// A block item of the panel. Turnable types carry an extra menu whose rotate
// and flip buttons set the quarter turns and mirror that following takes
// from this item give their blocks; the icon shows them.

#include <cstdint>

#include "engine/assets/References.hpp"
#include "engine/core/Event.hpp"
#include "game/Static/BlockType.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"

namespace engine {
class RectTransform;
}

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class ExtraMenu;

class VehicleEditorUIBlockItem : public VehicleEditorUIItemBase {
public:
    /// A drag on an affordable block item began up or down.
    static inline engine::Event<VehicleEditorUIBlockItem*> dragStarted;

    static void DescribeFields(engine::FieldTable<VehicleEditorUIBlockItem>& fields);

    Static::BlockType blockType() const { return _blockType; }
    /// Quarter turns, 0..3.
    std::int32_t rotation() const { return _rotation; }
    bool isFlipped() const { return _isFlipped; }
    ExtraMenu* extraMenu() const;

    void Initialize(Static::BlockType blockType);
    void CloseExtraMenu();

protected:
    void OnDestroyed() override;
    void FireHorizontalDragStartedEvent(engine::PointerEventData& eventData) override;
    void FireVerticalDragStartedEvent() override;
    void CreateExtraMenu(bool rotate, bool flip);

private:
    void OnRotateButtonClicked();
    void OnFlipButtonClicked();

    Static::BlockType _blockType = Static::BlockType::Hub;
    std::int32_t _rotation = 0;
    bool _isFlipped = false;
    engine::Handle<engine::RectTransform> _iconRect;
    engine::TemplateRef<ExtraMenu> _extraMenuTemplate;
    engine::Handle<ExtraMenu> _extraMenu;
    engine::EventToken _rotatedToken = 0;
    engine::EventToken _flippedToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
