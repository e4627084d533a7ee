/*
 * Arranges children in equal cells and reports how much room the grid wants. CellCountLimits turns
 * the constraint or the current rectangle into column and row limits, which CellCounts and
 * SetCellsAlongAxis then cut down to the number of children. The horizontal pass places nothing:
 * the vertical pass sets both axes and then records the arrangement. Row counts of a flexible grid
 * depend on the current width, so the width must be settled before the vertical totals are asked
 * for.
 */
#include "engine/ui/layout/GridLayoutGroup.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

void GridLayoutGroup::DescribeFields(FieldTable<GridLayoutGroup>& fields) {
    LayoutGroup::DescribeFields(fields.Base<LayoutGroup>());
    fields.Add("_startCorner", &GridLayoutGroup::_startCorner)
        .Add("_startAxis", &GridLayoutGroup::_startAxis)
        .Add("_cellSize", &GridLayoutGroup::_cellSize)
        .Add("_spacing", &GridLayoutGroup::_spacing)
        .Add("_constraint", &GridLayoutGroup::_constraint)
        .Add("_constraintCount", &GridLayoutGroup::_constraintCount);
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
    _startCorner = corner;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis axis) {
    _startAxis = axis;
    SetDirty();
}
void GridLayoutGroup::SetCellSize(Vector2 size) {
    _cellSize = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    _spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    _constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    _constraintCount = std::max(1, count);
    SetDirty();
}

namespace {

/// ceil(a / b) for a >= 0, b >= 1.
int CeilDiv(int a, int b) { return a <= 0 ? 0 : a / b + (a % b != 0 ? 1 : 0); }

/// How many cells of `cell` with `spacing` between them fit in `space`
/// (at least 1; without limit when a cell takes no room).
int FitCount(float space, float cell, float spacing) {
    float step = cell + spacing;
    // The negated test also catches a NaN step, which would pass a plain "step <= 0".
    if (!(step > 0)) return INT_MAX;
    // n cells have only n - 1 gaps, so one spacing is added to the space first. Space 320 with
    // cell 100 and spacing 10 gives 330.001 / 110, so 3 cells; the 0.001 keeps a rounding error
    // from losing the last one.
    float fit = std::floor((space + spacing + 0.001f) / step);
    if (!std::isfinite(fit)) return fit > 0 ? INT_MAX : 1;
    return std::max(1, SaturatingTruncate(fit));
}

}  // namespace

void GridLayoutGroup::CellCountLimits(int childCount, int& countX, int& countY) const {
    int k = std::max(1, _constraintCount);
    RectOffset pad = padding();
    Vector2 size = rectTransform().RawSize();
    countX = 1;
    countY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        countX = k;
        // The open side grows only when the children overflow the fixed one: 7 children in 3
        // columns need CeilDiv(7, 3) = 3 rows, while 2 children stay at 1 row.
        if (childCount > countX) countY = CeilDiv(childCount, countX);
    } else if (_constraint == Constraint::FixedRowCount) {
        countY = k;
        if (childCount > countY) countX = CeilDiv(childCount, countY);
    } else {
        countX = FitCount(size.x - static_cast<float>(pad.horizontal()), _cellSize.x, _spacing.x);
        countY = FitCount(size.y - static_cast<float>(pad.vertical()), _cellSize.y, _spacing.y);
    }
}

Vector2Int GridLayoutGroup::CellCounts() const {
    int n = static_cast<int>(rectChildren().size());
    // Leaving early keeps the clamps below valid, since their upper bound would be 0 with no
    // children, under the lower bound of 1.
    if (n == 0) return {0, 0};
    int countX, countY;
    CellCountLimits(n, countX, countY);
    if (_startAxis == Axis::Horizontal) {
        int x = std::clamp(countX, 1, n);
        return {x, std::clamp(countY, 1, CeilDiv(n, countX))};
    }
    int y = std::clamp(countY, 1, n);
    return {std::clamp(countX, 1, CeilDiv(n, countY)), y};
}

LayoutGroup::Totals GridLayoutGroup::CalculateTotals(int axis) const {
    int n = static_cast<int>(rectChildren().size());
    int k = std::max(1, _constraintCount);
    RectOffset pad = padding();
    // Never below 0: cells of negative size must not make a fitter turn the group inside out.
    auto extent = [](int count, float cell, float spacing) {
        // Each cell brings a spacing and the surplus last one is taken off: 3 cells of 100 with
        // spacing 10 give 3 * 110 - 10 = 320.
        return count > 0 ? std::max(0.0f, static_cast<float>(count) * (cell + spacing) - spacing) : 0.0f;
    };
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (_constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = k;
        } else if (_constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, k);
        } else {
            minColumns = n > 0 ? 1 : 0;
            // A flexible grid prefers a roughly square shape: 10 children ask for ceil(3.16) = 4
            // columns, though the minimum is a single column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        float padH = static_cast<float>(pad.horizontal());
        // The flexible total of -1 means "not set", so the grid itself makes no claim on spare
        // room.
        return {padH + extent(minColumns, _cellSize.x, _spacing.x),
                padH + extent(preferredColumns, _cellSize.x, _spacing.x), -1};
    }
    int rows = 0;
    if (_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, k);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = k;
    } else {
        // Uses the real width, not the preferred column count, so the height asked for matches the
        // columns that fit now.
        float width = rectTransform().RawSize().x;
        int columns = FitCount(width - static_cast<float>(pad.horizontal()), _cellSize.x, _spacing.x);
        rows = CeilDiv(n, columns);
    }
    float v = static_cast<float>(pad.vertical()) + extent(rows, _cellSize.y, _spacing.y);
    return {v, v, -1};
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Both axes are placed in the vertical pass, once the width is known.
    if (axis == 0) return;
    std::vector<RectTransform*> children = rectChildren();
    int n = static_cast<int>(children.size());
    if (n > 0) {
        int countX, countY;
        CellCountLimits(n, countX, countY);
        // The corner's number holds two flags: the remainder by 2 says right, the quotient says
        // lower. LowerLeft is 2, giving cornerX 0 and cornerY 1.
        int cornerX = static_cast<int>(_startCorner) % 2;
        int cornerY = static_cast<int>(_startCorner) / 2;
        int perMainAxis, actualX, actualY;
        if (_startAxis == Axis::Horizontal) {
            perMainAxis = countX;
            // A limit can be as large as INT_MAX when cells take no room, so it is clamped to the
            // child count before it enters the block size.
            actualX = std::clamp(countX, 1, n);
            actualY = std::clamp(countY, 1, CeilDiv(n, perMainAxis));
        } else {
            perMainAxis = countY;
            actualY = std::clamp(countY, 1, n);
            actualX = std::clamp(countX, 1, CeilDiv(n, perMainAxis));
        }
        Vector2 required{static_cast<float>(actualX) * _cellSize.x + static_cast<float>(actualX - 1) * _spacing.x,
                         static_cast<float>(actualY) * _cellSize.y + static_cast<float>(actualY - 1) * _spacing.y};
        Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
        for (int i = 0; i < n; ++i) {
            int posX, posY;
            if (_startAxis == Axis::Horizontal) {
                posX = i % perMainAxis;
                posY = i / perMainAxis;
            } else {
                posX = i / perMainAxis;
                posY = i % perMainAxis;
            }
            // Mirrors within the block's own columns, not the column limit, so the block stays
            // where GetStartOffset put it. With 3 columns, column 0 becomes 2 and column 1 stays.
            if (cornerX == 1) posX = actualX - 1 - posX;
            if (cornerY == 1) posY = actualY - 1 - posY;
            RectTransform& child = *children[static_cast<std::size_t>(i)];
            SetChildAlongAxis(child, 0, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(posX), _cellSize.x);
            SetChildAlongAxis(child, 1, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(posY), _cellSize.y);
        }
    }
    // Runs even without children, so that an emptied group is recorded as arranged too.
    RememberArrangement();
}

}  // namespace engine
