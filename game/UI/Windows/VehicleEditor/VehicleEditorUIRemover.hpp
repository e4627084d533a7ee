#pragma once
// The remover item of the editor window: the tool starts the moment the
// pointer goes down on it, without any drag, and its picture hides while
// it is pressed. Its drags never scroll the panel.

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIItemBase.hpp"

namespace engine {
class SceneObject;
}

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class VehicleEditorUIRemover : public VehicleEditorUIItemBase {
public:
    /// The pointer went down on the remover item.
    static inline engine::Event<VehicleEditorUIRemover*> dragStarted;

    static void DescribeFields(engine::FieldTable<VehicleEditorUIRemover>& fields);

    engine::SceneObject* view() const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    engine::Handle<engine::SceneObject> _view;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
