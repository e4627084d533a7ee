/*
 * Derives a grid's cell size from the rectangle around it. Fit starts from the current cell size,
 * replaces it by the horizontal and then the vertical fit, squares it if asked, and writes it back
 * only when both sides are usable. The setters return the object for chaining and leave the grid
 * alone until Fit runs, which happens at creation only if _fitOnAwake is set.
 */
#include "framework/UI/Components/GridSizeFitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {

namespace {
// Keeps the divisors in Fit at 1 or more.
int AtLeastOne(int value) { return value < 2 ? 1 : value; }
bool IsSize(float v) { return std::isfinite(v) && v >= 0.0f; }
}  // namespace

void GridSizeFitter::DescribeFields(engine::FieldTable<GridSizeFitter>& fields) {
    fields.Add("_fitOnAwake", &GridSizeFitter::_fitOnAwake)
        .Add("_forcedSquare", &GridSizeFitter::_forcedSquare)
        .Add("_fitHorizontal", &GridSizeFitter::_fitHorizontal)
        .Add("_horizontalCellsCount", &GridSizeFitter::_horizontalCellsCount)
        .Add("_fitVertical", &GridSizeFitter::_fitVertical)
        .Add("_verticalCellsCount", &GridSizeFitter::_verticalCellsCount);
}

GridSizeFitter& GridSizeFitter::SetForcedSquare(bool value) {
    _forcedSquare = value;
    return *this;
}
GridSizeFitter& GridSizeFitter::SetFitHorizontal(bool value) {
    _fitHorizontal = value;
    return *this;
}
GridSizeFitter& GridSizeFitter::SetHorizontalCellsCount(int value) {
    _horizontalCellsCount = AtLeastOne(value);
    return *this;
}
GridSizeFitter& GridSizeFitter::SetFitVertical(bool value) {
    _fitVertical = value;
    return *this;
}
GridSizeFitter& GridSizeFitter::SetVerticalCellsCount(int value) {
    _verticalCellsCount = AtLeastOne(value);
    return *this;
}

void GridSizeFitter::OnCreated() {
    if (_fitOnAwake) Fit();
}

void GridSizeFitter::Fit() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!rect || !grid) return;

    const engine::Rect area = rect->rect();
    const engine::Vector2 cell = grid->cellSize();
    const engine::Vector2 spacing = grid->spacing();
    const engine::RectOffset padding = grid->padding();

    // The aspect of the current cells, so repeated fits keep the template's.
    const float ratio = cell.x / cell.y;
    // With neither fit on, these values carry through unchanged unless squared.
    float x = cell.x;
    float y = cell.y;
    if (_fitHorizontal) {
        // Counts from a template are not filtered by the setters.
        const int n = AtLeastOne(_horizontalCellsCount);
        // n cells have n - 1 gaps between them. Width 340, padding 20, spacing 10 and 3 cells give
        // (340 - 20 - 20) / 3 = 100; with a ratio of 2 the height becomes 50.
        x = (area.width - static_cast<float>(padding.horizontal()) - spacing.x * static_cast<float>(n - 1)) /
            static_cast<float>(n);
        y = x / ratio;
    }
    // Runs second and overwrites both sides, so the order of the two blocks is what lets the
    // vertical fit win.
    if (_fitVertical) {
        const int m = AtLeastOne(_verticalCellsCount);
        y = (area.height - static_cast<float>(padding.vertical()) - spacing.y * static_cast<float>(m - 1)) /
            static_cast<float>(m);
        x = ratio * y;
    }
    // Without a fit the larger side is used: 80 by 60 becomes 80 by 80.
    if (_forcedSquare) {
        if (_fitHorizontal)
            y = x;
        else if (_fitVertical)
            x = y;
        else
            x = y = std::max(x, y);
    }
    // Padding and gaps wider than the rectangle make a side negative, and a zero cell width makes
    // the height infinite under a horizontal fit that is not squared.
    if (!IsSize(x) || !IsSize(y)) return;
    grid->SetCellSize({x, y});
}

}  // namespace Tavelic::UI::Components
