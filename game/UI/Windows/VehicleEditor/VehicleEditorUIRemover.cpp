/*
 * Announces the remover tool on pointer down and hides its picture until pointer up. It bypasses
 * the price check that OnBeginDrag applies, and the inherited drag events are still raised for it,
 * so listeners that scroll have to filter this item out.
 */
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

void VehicleEditorUIRemover::DescribeFields(engine::FieldTable<VehicleEditorUIRemover>& fields) {
    VehicleEditorUIItemBase::DescribeFields(fields.Base<VehicleEditorUIItemBase>());
    fields.Add("_view", &VehicleEditorUIRemover::_view);
}

engine::SceneObject* VehicleEditorUIRemover::view() const { return _view.Get(); }

void VehicleEditorUIRemover::OnPointerDown(engine::PointerEventData&) {
    if (engine::SceneObject* picture = _view.Get()) picture->SetActive(false);
    dragStarted.Raise(this);
}

void VehicleEditorUIRemover::OnPointerUp(engine::PointerEventData&) {
    if (engine::SceneObject* picture = _view.Get()) picture->SetActive(true);
}

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
