/*
 * Checks how anchors, pivot, anchored position and size turn into world corners, and how these
 * follow when a parent, a pivot or the transform itself changes. CornersAre carries most of the
 * checks by comparing the four world corners with an expected rectangle. No test runs a frame, so
 * a change to a parent has to show in its children at the next read. The last test loads a
 * template from the test data and expects instantiated objects to be laid out by the time
 * Instantiate returns.
 */
#include "engine/ui/layout/RectTransform.hpp"

#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/ui/UITestSupport.hpp"

namespace engine::testing {
namespace {

using RectTransformTest = UITest;

::testing::AssertionResult CornersAre(const RectTransform& r, Vector2 bottomLeft, Vector2 topRight) {
    auto c = r.GetWorldCorners();
    // World corners run clockwise from the lower left: lower left, upper left, upper right, lower
    // right. Two opposite corners give the other two, so this works for rectangles that are not
    // rotated. The first corner off by more than 0.001 in x or y is reported.
    Vector2 want[4] = {bottomLeft, {bottomLeft.x, topRight.y}, topRight, {topRight.x, bottomLeft.y}};
    for (int i = 0; i < 4; ++i)
        if (std::fabs(c[i].x - want[i].x) > 1e-3f || std::fabs(c[i].y - want[i].y) > 1e-3f)
            return ::testing::AssertionFailure() << "corner " << i << " is (" << c[i].x << ", " << c[i].y << "), want ("
                                                 << want[i].x << ", " << want[i].y << ")";
    return ::testing::AssertionSuccess();
}

// One child's settings, together with the lower-left and upper-right world corners they should
// give.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 scale;
    Vector2 bottomLeft, topRight;
};

// Parent: 400 x 200 with its lower-left corner at the world origin.
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheWorldCorners) {
    // The size is the span between the anchors plus sizeDelta, and the pivot sits at
    // anchoredPosition from the anchor. Stretched over 400 x 200 with (-20, -10), the child is 380
    // x 190 and leaves margins of 10 and 5. With the anchor at (100, 150) and the pivot at the
    // lower right, a 20 x 10 child reaches left and up, from (80, 150) to (100, 160). Doubling the
    // scale of a centred 100 x 50 child gives 200 x 100 around the same middle.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1, 1}, {150, 75}, {250, 125}},
        {"lower-left pin", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {1, 1, 1}, {10, 20}, {40, 60}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {1, 1, 1}, {10, 5}, {390, 195}},
        {"upper-right pin", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {1, 1, 1}, {345, 175}, {395, 195}},
        {"stretched along x", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, 30}, {1, 1, 1}, {0, 110}, {400, 140}},
        {"pivot at lower-right",
         {0.25f, 0.75f},
         {0.25f, 0.75f},
         {1, 0},
         {0, 0},
         {20, 10},
         {1, 1, 1},
         {80, 150},
         {100, 160}},
        {"scaled about the pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {2, 2, 1},
         {100, 50},
         {300, 150}},
    };
    SceneObject& parentObject = runtime.CreateObject("Parent");
    auto* parent = parentObject.ReplaceTransform<RectTransform>();
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 200});
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& r =
            MakeRect(c.name, *parent, c.anchoredPosition, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
        r.SetLocalScale(c.scale);
        EXPECT_TRUE(CornersAre(r, c.bottomLeft, c.topRight));
        // The scale was set after placing, and neither it nor the anchors may alter the anchored
        // position that was given.
        EXPECT_EQ(r.anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, ResizingAParentMovesItsChildrenAtOnce) {
    SceneObject& parentObject = runtime.CreateObject("Parent");
    auto* parent = parentObject.ReplaceTransform<RectTransform>();
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 200});
    RectTransform& stretched = MakeRect("Stretched", *parent, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    // Corner is a grandchild of the resized object, so the change must pass through Stretched to
    // reach it.
    RectTransform& corner = MakeRect("Corner", stretched, {-5, -5}, {10, 10}, {1, 1}, {1, 1}, {1, 1});
    RectTransform& pinned = MakeRect("Pinned", *parent, {0, 0}, {10, 10}, {0.5f, 0.5f}, {0.5f, 0.5f});

    parent->SetSizeDelta({600, 300});
    // The new width is 600 - 20 = 580, from 10 to 590. Corner keeps its upper-right point 5 in
    // from there, at (585, 285), and Pinned stays around the middle, (300, 150).
    EXPECT_TRUE(CornersAre(stretched, {10, 10}, {590, 290}));
    EXPECT_TRUE(CornersAre(corner, {575, 275}, {585, 285}));
    EXPECT_TRUE(CornersAre(pinned, {295, 145}, {305, 155}));
    EXPECT_EQ(corner.anchoredPosition(), (Vector2{-5, -5}));

    // A new pivot keeps the anchored position of the parent, so it moves;
    // its children keep their places in it.
    parent->SetPivot({0.5f, 0.5f});
    // The parent's anchored position is still (0, 0), but that point is now its middle and no
    // longer its lower-left corner.
    EXPECT_TRUE(CornersAre(*parent, {-300, -150}, {300, 150}));
    EXPECT_TRUE(CornersAre(pinned, {-5, -5}, {5, 5}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredPositionUnlessTheWorldPoseIsKept) {
    SceneObject& a = runtime.CreateObject("A");
    auto* left = a.ReplaceTransform<RectTransform>();
    left->SetPivot({0, 0});
    left->SetSizeDelta({100, 100});
    SceneObject& b = runtime.CreateObject("B");
    auto* right = b.ReplaceTransform<RectTransform>();
    right->SetPivot({0, 0});
    right->SetSizeDelta({300, 300});
    right->SetPosition({1000, 0, 0});

    RectTransform& item = MakeRect("Item", *left, {0, 0}, {20, 20}, {1, 1}, {1, 1}, {1, 1});
    EXPECT_TRUE(CornersAre(item, {80, 80}, {100, 100}));

    item.SetParent(right, false);  // kept at its anchor: the new parent's upper-right corner
    EXPECT_EQ(item.anchoredPosition(), (Vector2{0, 0}));
    // The new parent starts at x = 1000 and is 300 wide, so its upper-right corner is (1300, 300).
    EXPECT_TRUE(CornersAre(item, {1280, 280}, {1300, 300}));

    item.SetParent(left, true);  // kept where it is in the world
    EXPECT_TRUE(CornersAre(item, {1280, 280}, {1300, 300}));
    // Keeping the world pose has to change the anchored position: the pivot at (1300, 300) less
    // the anchor at (100, 100) is (1200, 200).
    EXPECT_EQ(item.anchoredPosition(), (Vector2{1200, 200}));
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyUpdatesTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& r = MakeRect("R", canvas.transform(), {0, 0}, {100, 100});
    r.SetPosition({100, 100, 0});  // screen pixels: the canvas is centred at (400, 300)
    // The anchored position is recomputed from the new place: (100, 100) less the canvas centre
    // (400, 300).
    EXPECT_EQ(r.anchoredPosition(), (Vector2{-300, -200}));
    EXPECT_TRUE(CornersAre(r, {50, 50}, {150, 150}));
}

TEST_F(RectTransformTest, SizeAndEdgeSetters) {
    SceneObject& p = runtime.CreateObject("Parent");
    auto* parent = p.ReplaceTransform<RectTransform>();
    parent->SetPivot({0, 0});
    parent->SetSizeDelta({400, 200});

    RectTransform& stretched = MakeRect("Stretched", *parent, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(stretched.rect().width, 100);
    // The anchors still span 400, so a width of 100 has to be stored as 100 - 400 = -300.
    EXPECT_FLOAT_EQ(stretched.sizeDelta().x, -300);

    RectTransform& top = MakeRect("Top", *parent, {0, 0}, {50, 50});
    top.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    // Insetting from the top edge also moves both vertical anchors to that edge, so the distance
    // will hold when the parent's height changes.
    EXPECT_EQ(top.anchorMin().y, 1);
    EXPECT_EQ(top.anchorMax().y, 1);
    auto c = top.GetWorldCorners();
    EXPECT_FLOAT_EQ(c[1].y, 190);  // 10 below the parent's top
    EXPECT_FLOAT_EQ(c[0].y, 160);

    RectTransform& offsets = MakeRect("Offsets", *parent, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    offsets.SetOffsetMin({10, 20});
    offsets.SetOffsetMax({-30, -40});
    // Offsets run from the matching anchor corner to the rectangle's corner: the upper right is
    // (400 - 30, 200 - 40) = (370, 160).
    EXPECT_TRUE(CornersAre(offsets, {10, 20}, {370, 160}));
    EXPECT_EQ(offsets.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(offsets.offsetMax(), (Vector2{-30, -40}));
}

class RectTransformAssetTest : public RectTransformTest {
protected:
    void SetUp() override {
        RegisterUIComponents();
        Assets::SetRoot(std::string(HAULSTEAD_TEST_DATA) + "/ui");
    }
    // The asset root is static and outlives the test, so it is put back for whatever runs next in
    // the same process.
    void TearDown() override { Assets::SetRoot(std::string(Assets::DEFAULT_ROOT)); }
};

// The panel template: a 300 x 200 panel pinned to the upper-right corner,
// holding a label anchored at its bottom.
TEST_F(RectTransformAssetTest, AnInstantiatedTemplateIsLaidOutBeforeInstantiateReturns) {
    Canvas& canvas = MakeCanvas("Canvas");
    SceneObject& panel = Instantiate(*Assets::LoadTemplate("Templates/Panel"), &canvas.transform());
    auto* rect = dynamic_cast<RectTransform*>(&panel.transform());
    // Stops the test here if the template's root has no RectTransform, since the pointer is
    // dereferenced next.
    ASSERT_NE(rect, nullptr);
    // The panel's upper-right corner lies 20 in from that of the 800 x 600 screen, at (780, 580).
    EXPECT_TRUE(CornersAre(*rect, {480, 380}, {780, 580}));
    auto* label = dynamic_cast<RectTransform*>(panel.transform().Find("Label"));
    ASSERT_NE(label, nullptr);
    // Inside the panel the label keeps 10 from the left, right and bottom edges and is 40 high.
    EXPECT_TRUE(CornersAre(*label, {490, 390}, {770, 430}));

    // A copy of the live object under another parent sits at its anchors there.
    RectTransform& other = MakeRect("Other", canvas.transform(), {0, 0}, {400, 400});
    SceneObject& copy = Instantiate(panel, &other);
    // Other is centred on the canvas and spans (200, 100) to (600, 500). The same inset of 20 from
    // its upper-right corner puts the copy's corner at (580, 480).
    EXPECT_TRUE(CornersAre(static_cast<RectTransform&>(copy.transform()), {280, 280}, {580, 480}));
}

}  // namespace
}  // namespace engine::testing
