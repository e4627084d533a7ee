#pragma once
// Computes the cell size of the grid layout on its object so that a given
// number of cells fills the rectangle's width or height, keeping the aspect
// of the template's cells (or making them square).

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::UI::Components {

class GridSizeFitter : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<GridSizeFitter>& fields);

    // Setters change the settings only; call Fit afterwards.
    GridSizeFitter& SetForcedSquare(bool value);
    GridSizeFitter& SetFitHorizontal(bool value);
    /// Values below 2 are stored as 1.
    GridSizeFitter& SetHorizontalCellsCount(int value);
    GridSizeFitter& SetFitVertical(bool value);
    /// Values below 2 are stored as 1.
    GridSizeFitter& SetVerticalCellsCount(int value);

    /// Sets the grid's cell size. With both fits the vertical one decides.
    /// Without a rectangle or grid, or when the result would not be a size
    /// (a template cell with a zero side, a rectangle smaller than its
    /// padding and spacing), the cell size is left as it is.
    void Fit();

protected:
    void OnCreated() override;

private:
    bool _fitOnAwake = false;
    bool _forcedSquare = false;
    bool _fitHorizontal = false;
    int _horizontalCellsCount = 1;
    bool _fitVertical = false;
    int _verticalCellsCount = 1;
};

}  // namespace Tavelic::UI::Components
