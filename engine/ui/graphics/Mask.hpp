#pragma once
// Clipping for scroll views and panels: what lies below the object is
// drawn, and takes pointer hits, only inside the object's rectangle (its
// screen-aligned bounds; masks nest by intersecting). The object's own
// graphic is not clipped.
//
// RectMask2D only clips. Mask also decides whether its own graphic shows
// (showMaskGraphic); the graphic still takes hits when hidden.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

template <typename T>
class FieldTable;

class RectMask2D : public Behaviour {
public:
};

class Mask : public Behaviour {
public:
    static void DescribeFields(FieldTable<Mask>& fields);

    bool showMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value) { _showMaskGraphic = value; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
