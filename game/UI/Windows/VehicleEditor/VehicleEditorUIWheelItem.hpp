#pragma once
// A wheel item of the panel.

#include "engine/core/Event.hpp"
#include "game/Static/WheelType.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class VehicleEditorUIWheelItem : public VehicleEditorUIItemBase {
public:
    /// A drag on an affordable wheel item began up or down.
    static inline engine::Event<VehicleEditorUIWheelItem*> dragStarted;

    static void DescribeFields(engine::FieldTable<VehicleEditorUIWheelItem>& fields);

    Static::WheelType wheelType() const { return _wheelType; }

    void Initialize(Static::WheelType wheelType);

protected:
    void FireVerticalDragStartedEvent() override;

private:
    Static::WheelType _wheelType = Static::WheelType::Small;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
