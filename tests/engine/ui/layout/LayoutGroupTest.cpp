/*
 * Checks where grid and row layouts put their children, what sizes they give them, and that
 * degenerate input never yields NaN or infinity. A test builds a container at the world origin,
 * configures a layout group on it, adds children and reads their world corners without running a
 * frame, so layout has to be up to date whenever it is read. Expected positions are measured from
 * the container's upper-left corner with y pointing down, whereas world y points up. The table
 * tests use a new container for each row and destroy it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/LayoutElement.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UITest {
protected:
    /// A container whose lower-left corner is the world origin.
    RectTransform& Container(Vector2 size) {
        // The container has no parent and its pivot is its lower-left corner, so world coordinates
        // of its children can be read as distances from that corner.
        SceneObject& o = runtime.CreateObject("Container");
        auto* r = o.ReplaceTransform<RectTransform>();
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        return *r;
    }
    std::vector<RectTransform*> Children(RectTransform& parent, int n, Vector2 size = {10, 10}) {
        std::vector<RectTransform*> out;
        // The children all ask for the same place at (0, 0); where they end up is left to the
        // layout group on the parent.
        for (int i = 0; i < n; ++i) out.push_back(&MakeRect("Child" + std::to_string(i), parent, {0, 0}, size));
        return out;
    }
    /// Upper-left corner measured from the container's upper-left corner, y down.
    static Vector2 FromTopLeft(const RectTransform& child, float containerHeight) {
        // Corner 1 is the upper left. World y points up, so it is subtracted from the height: in a
        // container 150 high, a corner at y = 144 lies 6 below the top.
        Vector3 tl = child.GetWorldCorners()[1];
        return {tl.x, containerHeight - tl.y};
    }
    static bool Finite(const RectTransform& r) {
        // Looks at x and y alone; z plays no part in these layouts.
        for (const Vector3& c : r.GetWorldCorners())
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) return false;
        return true;
    }
};

// One grid setup with the expected places of its five cells in child order. A count of 0 means
// that the constraint count is left at its default.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    Vector2 cells[5];  // upper-left corners from the container's upper-left, y down
};

// Container 200 x 150, padding l5 r5 t6 b4, cells 50 x 40, spacing 10 x 5, five children.
TEST_F(LayoutGroupTest, GridPlacesCellsByConstraintCornerAxisAndAlignment) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // The inner width is 200 - 5 - 5 = 190. Three columns take 3 * 50 + 2 * 10 = 170 and a fourth
    // would need 230, so three fit. Columns step by 60 from x = 5 and rows by 45 from y = 6.
    // Starting at the lower right reverses the filling order but leaves the block at the upper
    // left. Centred, two columns and three rows take 110 x 130 of the inner 190 x 140, which
    // shifts them by 40 and 5, to (45, 11).
    const GridCase cases[] = {
        {"as many columns as fit",
         C::Flexible,
         0,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{5, 6}, {65, 6}, {125, 6}, {5, 51}, {65, 51}}},
        {"two columns",
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{5, 6}, {65, 6}, {5, 51}, {65, 51}, {5, 96}}},
        {"two rows, down first",
         C::FixedRowCount,
         2,
         K::UpperLeft,
         A::Vertical,
         TextAnchor::UpperLeft,
         {{5, 6}, {5, 51}, {65, 6}, {65, 51}, {125, 6}}},
        {"from the lower-right corner",
         C::Flexible,
         0,
         K::LowerRight,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{125, 51}, {65, 51}, {5, 51}, {125, 6}, {65, 6}}},
        {"two columns centred",
         C::FixedColumnCount,
         2,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::MiddleCenter,
         {{45, 11}, {105, 11}, {45, 56}, {105, 56}, {45, 101}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& box = Container({200, 150});
        auto* grid = box.sceneObject().AddComponent<GridLayoutGroup>();
        grid->SetPadding({5, 5, 6, 4});
        grid->SetCellSize({50, 40});
        grid->SetSpacing({10, 5});
        grid->SetConstraint(c.constraint);
        if (c.count > 0) grid->SetConstraintCount(c.count);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.alignment);
        auto children = Children(box, 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            // Reading the corners here, with no frame in between, also requires the grid to have
            // placed children that were added after it was configured.
            Vector2 at = FromTopLeft(*children[static_cast<std::size_t>(i)], 150);
            EXPECT_NEAR(at.x, c.cells[i].x, 1e-3);
            EXPECT_NEAR(at.y, c.cells[i].y, 1e-3);
            EXPECT_EQ(children[static_cast<std::size_t>(i)]->rect().size(), (Vector2{50, 40}));
        }
        // Every row builds its own container at the same origin, so the old one is removed before
        // the next is made.
        Destroy(box.sceneObject());
        Frame();
    }
}

TEST_F(LayoutGroupTest, GridSurvivesDegenerateSizesAndCounts) {
    struct Degenerate {
        const char* name;
        Vector2 container, cell, spacing;
        int constraintCount;
        int children;
    };
    // A cell plus its spacing is the natural divisor when counting how many fit. It is 0 in two of
    // these rows, once as 0 + 0 and once as -10 + 10, and must not turn into an infinite or
    // undefined count.
    const Degenerate cases[] = {
        {"no children", {200, 150}, {50, 40}, {10, 5}, 2, 0},
        {"empty container", {0, 0}, {50, 40}, {10, 5}, 2, 4},
        {"cells of no size", {200, 150}, {0, 0}, {0, 0}, 2, 4},
        {"cells cancelled by spacing", {200, 150}, {-10, -10}, {10, 10}, 2, 4},
        {"constraint count 0", {200, 150}, {50, 40}, {10, 5}, 0, 4},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        // The three constraints arrive at their columns and rows in different ways, so each set of
        // bad values goes through all of them.
        for (auto constraint : {GridLayoutGroup::Constraint::Flexible, GridLayoutGroup::Constraint::FixedColumnCount,
                                GridLayoutGroup::Constraint::FixedRowCount}) {
            RectTransform& box = Container(c.container);
            auto* grid = box.sceneObject().AddComponent<GridLayoutGroup>();
            grid->SetCellSize(c.cell);
            grid->SetSpacing(c.spacing);
            grid->SetConstraint(constraint);
            grid->SetConstraintCount(c.constraintCount);
            // A count of 0 is raised to at least 1 when it is set, so later arithmetic can divide
            // by it.
            EXPECT_GE(grid->constraintCount(), 1);
            auto children = Children(box, c.children);
            // Without children this loop does nothing, and the preferred sizes below are what that
            // row checks.
            for (RectTransform* child : children) EXPECT_TRUE(Finite(*child));
            EXPECT_TRUE(std::isfinite(grid->preferredWidth()));
            EXPECT_TRUE(std::isfinite(grid->preferredHeight()));
            EXPECT_GE(grid->preferredWidth(), 0);
            Destroy(box.sceneObject());
            Frame();
        }
    }
}

// One row setup with the expected left edge, width and top distance of its three children.
struct RowCase {
    const char* name;
    bool controlWidth, expandWidth;
    TextAnchor alignment;
    float x[3];      // left edges
    float width[3];  // widths
    float top[3];    // distance of the top edges below the container's top
};

// Container 300 x 100, padding 10 left and right, 5 top and bottom,
// spacing 10; children of 50 x 20, 80 x 30 and 40 x 40.
TEST_F(LayoutGroupTest, HorizontalLayoutPlacesAndSizesChildrenInARow) {
    // The width for each of three equal children: 300 less 20 of padding and two gaps of 10 leaves
    // 260, about 86.67 apiece.
    const float third = 260.0f / 3;
    // Packed, the children and gaps take 50 + 80 + 40 + 20 = 190 of the inner 280. Centring puts
    // half of the spare 90 in front, so the first starts at 10 + 45 = 55; its top is at 5 + (90 -
    // 20) / 2 = 40. When expanding without control of the widths, each child's slot gains 30 and
    // the child stays at the slot's left: 10, then 10 + 80 + 10 = 100, then 100 + 110 + 10 = 220.
    const RowCase cases[] = {
        {"packed left", false, false, TextAnchor::UpperLeft, {10, 70, 160}, {50, 80, 40}, {5, 5, 5}},
        {"packed in the middle", false, false, TextAnchor::MiddleCenter, {55, 115, 205}, {50, 80, 40}, {40, 35, 30}},
        {"sizes shared out",
         true,
         true,
         TextAnchor::UpperLeft,
         {10, 20 + third, 30 + 2 * third},
         {third, third, third},
         {5, 5, 5}},
        {"spread, sizes kept", false, true, TextAnchor::UpperLeft, {10, 100, 220}, {50, 80, 40}, {5, 5, 5}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& box = Container({300, 100});
        auto* row = box.sceneObject().AddComponent<HorizontalLayoutGroup>();
        row->SetPadding({10, 10, 5, 5});
        row->SetSpacing(10);
        row->SetChildControlWidth(c.controlWidth);
        row->SetChildForceExpandWidth(c.expandWidth);
        row->SetChildAlignment(c.alignment);
        RectTransform* kids[3] = {&MakeRect("A", box, {}, {50, 20}), &MakeRect("B", box, {}, {80, 30}),
                                  &MakeRect("C", box, {}, {40, 40})};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Corners 1 and 2 are the upper left and upper right, so their difference in x is the
            // width.
            auto corners = kids[i]->GetWorldCorners();
            EXPECT_NEAR(corners[1].x, c.x[i], 1e-3);
            EXPECT_NEAR(corners[2].x - corners[1].x, c.width[i], 1e-3);
            EXPECT_NEAR(100 - corners[1].y, c.top[i], 1e-3);
        }
        Destroy(box.sceneObject());
        Frame();
    }
}

TEST_F(LayoutGroupTest, HorizontalLayoutTakesHeightsFromLayoutElementsAndSurvivesNothing) {
    RectTransform& box = Container({300, 100});
    auto* row = box.sceneObject().AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 10, 5, 5});
    row->SetChildControlHeight(true);
    RectTransform& a = MakeRect("A", box, {}, {50, 20});
    a.sceneObject().AddComponent<LayoutElement>()->SetPreferredHeight(25);
    RectTransform& b = MakeRect("B", box, {}, {50, 20});
    b.sceneObject().AddComponent<LayoutElement>()->SetFlexibleHeight(1);
    // The preferred height is honoured as it stands: without a flexible height the child is not
    // stretched, even with 90 units available.
    EXPECT_FLOAT_EQ(a.rect().height, 25);
    EXPECT_FLOAT_EQ(b.rect().height, 90);  // flexible: the whole inner height

    // An ignored child keeps its place and size.
    RectTransform& loose = MakeRect("Loose", box, {7, 7}, {5, 5});
    // The flag is set after the child has joined the row, so the row must not have overwritten the
    // child's own position by then.
    loose.sceneObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    EXPECT_EQ(loose.anchoredPosition(), (Vector2{7, 7}));

    // Nothing to lay out in no room: no NaN anywhere.
    box.SetSizeDelta({0, 0});
    // The padding of 10 on both sides is now wider than the box, which leaves an inner width of
    // -20 to share out.
    row->SetChildControlWidth(true);
    row->SetChildForceExpandWidth(true);
    for (RectTransform* r : {&a, &b}) EXPECT_TRUE(Finite(*r));
    RectTransform& empty = Container({0, 0});
    auto* none = empty.sceneObject().AddComponent<HorizontalLayoutGroup>();
    none->SetPadding({3, 4, 0, 0});
    // With no children the preferred width is the padding alone, 3 + 4.
    EXPECT_EQ(none->preferredWidth(), 7);
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsARowWithItsChildren) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Anchor and pivot are both at the left edge's middle, so the row grows to the right and its
    // left edge stays at x = 0.
    RectTransform& content = MakeRect("Content", canvas.transform(), {0, 0}, {0, 100}, {0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    auto* row = content.sceneObject().AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({10, 10, 0, 0});
    row->SetSpacing(5);
    content.sceneObject().AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) MakeRect("Item", content, {}, {60, 60});
    // The fitter takes over the row's preferred width, here 20 + 240 + 15 = 275, in place of the 0
    // the content was made with.
    EXPECT_FLOAT_EQ(content.rect().width, 20 + 4 * 60 + 3 * 5);

    // Deactivating one child takes it out of the row.
    content.GetChild(1)->sceneObject().SetActive(false);
    // The inactive child gives up its gap as well as its width: 20 + 180 + 10 = 210.
    EXPECT_FLOAT_EQ(content.rect().width, 20 + 3 * 60 + 2 * 5);
    // The inactive child still counts as index 1, so index 2 is now the second one shown and
    // starts one width and one gap after the padding, at 75.
    auto third = static_cast<RectTransform*>(content.GetChild(2))->GetWorldCorners();
    EXPECT_NEAR(third[0].x, 10 + 65, 1e-3);  // the content starts at the screen's left edge
}

}  // namespace
}  // namespace engine::testing
