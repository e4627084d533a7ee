#pragma once
// Children in a grid of equal cells. The grid fills from startCorner,
// along startAxis first; the number of columns (or rows) is fixed by the
// constraint, or else as many as fit the rectangle's width (height). The
// block of used cells is placed by childAlignment inside the padding.
// Counts below 1 count as 1; a cell plus spacing of 0 or less fits
// without limit along that axis.

#include <string_view>

#include "engine/ui/layout/LayoutGroup.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    static void DescribeFields(FieldTable<GridLayoutGroup>& fields);

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner);
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis);
    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    Constraint constraint() const { return _constraint; }
    void SetConstraint(Constraint constraint);
    int constraintCount() const { return _constraintCount; }
    /// Values below 1 are stored as 1.
    void SetConstraintCount(int count);

    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    /// Columns and rows the current children occupy in the current rectangle.
    Vector2Int CellCounts() const;

protected:
    Totals CalculateTotals(int axis) const override;

private:
    void SetCellsAlongAxis(int axis);
    /// Cells per row and per column before clamping to the child count.
    void CellCountLimits(int childCount, int& countX, int& countY) const;

    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Vector2 _cellSize{100, 100};
    Vector2 _spacing{0, 0};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
