/*
 * Gives the four sides of a RectOffset their names in a field table, one entry per side.
 */
#include "engine/ui/UITypes.hpp"

#include "engine/assets/FieldTable.hpp"

namespace engine {

void RectOffset::DescribeFields(FieldTable<RectOffset>& fields) {
    fields.Add("left", &RectOffset::left)
        .Add("right", &RectOffset::right)
        .Add("top", &RectOffset::top)
        .Add("bottom", &RectOffset::bottom);
}

}  // namespace engine
