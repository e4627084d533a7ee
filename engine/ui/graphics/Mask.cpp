/*
 * Lists Mask's one setting, whether its graphic shows, as a field.
 */
#include "engine/ui/graphics/Mask.hpp"

#include "engine/assets/FieldTable.hpp"

namespace engine {

void Mask::DescribeFields(FieldTable<Mask>& fields) { fields.Add("_showMaskGraphic", &Mask::_showMaskGraphic); }

}  // namespace engine
