/*
 * Runs the layout components against a live engine runtime and compares the resulting sizes or
 * anchors with values worked out by hand. The fixture builds rectangles in code and resets the
 * application's static state after each test. Grid fitting is driven by a table of cases, while
 * the scale, safe area and screen position tests step through a few settings in one body. One
 * scale test lets a frame trigger the fix before calling it directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Extensions/UIRectExtensions.hpp"
#include "framework/UI/Components/GridSizeFitter.hpp"
#include "framework/UI/Components/ResolutionDependedScaleFixer.hpp"
#include "framework/UI/Components/SafeAreaFitter.hpp"

namespace Tavelic::UI::Components {
namespace {

using engine::RectTransform;
using engine::Vector2;

class LayoutWidgetsTest : public ::testing::Test {
protected:
    // Screen size and safe area are set through static calls, so they would carry over into the
    // next test without this. The body runs before the members are destroyed, so the runtime still
    // exists during Reset.
    ~LayoutWidgetsTest() override { engine::Application::Reset(); }

    static RectTransform& MakeRect(const char* name, Vector2 size, engine::Transform* parent = nullptr) {
        engine::SceneObject& o = engine::CreateSceneObject(name, parent);
        auto* rect = o.ReplaceTransform<RectTransform>();
        rect->SetSizeDelta(size);
        return *rect;
    }

    engine::Runtime runtime;
};

// ---- GridSizeFitter -------------------------------------------------------------

struct FitCase {
    const char* name;
    Vector2 cell;
    float width;
    bool fitHorizontal;
    int columns;
    bool fitVertical;
    int rows;
    bool square;
    Vector2 expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // struct's raw bytes.
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

class GridSizeFitterTest : public LayoutWidgetsTest, public ::testing::WithParamInterface<FitCase> {};

// The rectangle is width x 500; padding 10 + 10 across and 5 + 5 down;
// spacing 20 across and 10 down.
TEST_P(GridSizeFitterTest, SetsTheCellSize) {
    const FitCase& c = GetParam();
    RectTransform& rect = MakeRect("grid", {c.width, 500});
    auto* grid = rect.sceneObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(c.cell);
    grid->SetSpacing({20, 10});
    grid->SetPadding(engine::RectOffset{10, 10, 5, 5});
    auto* fitter = rect.sceneObject().AddComponent<GridSizeFitter>();
    fitter->SetFitHorizontal(c.fitHorizontal)
        .SetHorizontalCellsCount(c.columns)
        .SetFitVertical(c.fitVertical)
        .SetVerticalCellsCount(c.rows)
        .SetForcedSquare(c.square)
        .Fit();
    EXPECT_NEAR(grid->cellSize().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(grid->cellSize().y, c.expected.y, 1e-3f);
}

// Four columns: 1000 - 20 padding - 3 * 20 spacing = 920, and 920 / 4 = 230 wide; the 2:1 cell
// makes that 115 high. Three rows: 500 - 10 - 2 * 10 = 470, so 470 / 3 high and twice that wide.
// With both fits on, the row result wins. Counts of 0 and -3 act as 1, giving 980 wide and 490
// high. At width 0 the padding and gaps exceed the space, so the cell stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Fits, GridSizeFitterTest,
    ::testing::Values(
        FitCase{"FourAcrossKeepsTheAspect", {100, 50}, 1000, true, 4, false, 1, false, {230, 115}},
        FitCase{"FourAcrossSquare", {100, 50}, 1000, true, 4, false, 1, true, {230, 230}},
        FitCase{"ThreeDown", {100, 50}, 1000, false, 1, true, 3, false, {940.0f / 3, 470.0f / 3}},
        FitCase{"ThreeDownSquare", {100, 50}, 1000, false, 1, true, 3, true, {470.0f / 3, 470.0f / 3}},
        FitCase{"BothFitsTheVerticalDecides", {100, 50}, 1000, true, 4, true, 3, false, {940.0f / 3, 470.0f / 3}},
        FitCase{"SquareWithoutFitsTakesTheLargerSide", {80, 120}, 1000, false, 1, false, 1, true, {120, 120}},
        FitCase{"CountsBelowOneCountAsOne", {100, 50}, 1000, true, 0, false, -3, false, {980, 490}},
        FitCase{"ARectangleTooSmallLeavesTheCells", {100, 50}, 0, true, 4, false, 1, false, {100, 50}},
        FitCase{"ACellWithoutSidesLeavesTheCells", {0, 0}, 1000, true, 4, false, 1, false, {0, 0}}),
    [](const auto& p) { return p.param.name; });

TEST_F(LayoutWidgetsTest, RepeatedFitsKeepTheTemplateAspect) {
    RectTransform& rect = MakeRect("grid", {1000, 500});
    auto* grid = rect.sceneObject().AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    auto* fitter = rect.sceneObject().AddComponent<GridSizeFitter>();
    fitter->SetFitHorizontal(true).SetHorizontalCellsCount(5).Fit();
    // The first fit gives 1000 / 5 = 200 by 100. At half the width the second gives 500 / 5 = 100,
    // and the 2:1 shape brings the height back to 50.
    rect.SetSizeDelta({500, 500});
    fitter->Fit();
    EXPECT_NEAR(grid->cellSize().x, 100, 1e-3f);
    EXPECT_NEAR(grid->cellSize().y, 50, 1e-3f);
}

// ---- ResolutionDependedScaleFixer ---------------------------------------------------

TEST_F(LayoutWidgetsTest, ScaleComparesLongOverShortSidesAndDividesByTheReferenceHeight) {
    auto& o = engine::CreateSceneObject("canvas");
    o.AddComponent<engine::Canvas>();
    auto* scaler = o.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    struct Case {
        int width, height;
        float expected;
    };
    // The reference ratio is 1920 / 1080, about 1.78. A screen with a smaller long-to-short ratio
    // scales by its height: 2048 x 1536 is 1.33, giving 1536 / 1920. An equal or larger ratio
    // scales by the width: 1080 x 2400 is 2.22, giving 1080 / 1920. The divisor is 1920 either
    // way.
    for (Case c : {Case{1536, 2048, 2048.0f / 1920}, Case{1080, 2400, 1080.0f / 1920}, Case{2048, 1536, 1536.0f / 1920},
                   Case{1080, 1920, 1080.0f / 1920}}) {
        engine::Application::SetScreenSize(c.width, c.height);
        EXPECT_FLOAT_EQ(ResolutionDependedScaleFixer::GetScale(*scaler), c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(LayoutWidgetsTest, FixOnTheFirstFrameFindsTheScalerAboveAndResizesByTheInverse) {
    engine::Application::SetScreenSize(1080, 2400);  // scale 0.5625
    auto& canvasObject = engine::CreateSceneObject("canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    RectTransform& rect = MakeRect("panel", {450, 900}, &canvasObject.transform());
    auto* fixer = rect.sceneObject().AddComponent<ResolutionDependedScaleFixer>();
    // The first flag turns on the height, the second the width: 900 / 0.5625 = 1600, while the
    // width stays at 450. No scaler or rectangle is assigned, so the fixer has to find both
    // itself.
    fixer->SetFix(true, false);
    fixer->SetAutoFixOnStart(true);
    runtime.Frame(0.016f);
    EXPECT_NEAR(rect.rect().height, 1600.0f, 1e-2f);
    EXPECT_NEAR(rect.rect().width, 450.0f, 1e-3f);

    fixer->SetFix(false, true);
    fixer->Fix();
    EXPECT_NEAR(rect.rect().width, 800.0f, 1e-2f);
}

TEST_F(LayoutWidgetsTest, FixKeepsSidesAtLeastOneAndIgnoresAReferenceWithoutSize) {
    engine::Application::SetScreenSize(1536, 2048);  // scale 2048 / 1920
    auto& o = engine::CreateSceneObject("canvas");
    o.AddComponent<engine::Canvas>();
    auto* scaler = o.AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    RectTransform& rect = MakeRect("dot", {1, 1}, &o.transform());
    auto* fixer = rect.sceneObject().AddComponent<ResolutionDependedScaleFixer>();
    fixer->SetScaler(scaler);
    fixer->SetUIRect(&rect);
    fixer->SetFix(true, true);
    // Dividing by 2048 / 1920 would shrink each side to 0.9375, so the lower limit of 1 takes
    // effect.
    fixer->Fix();
    EXPECT_FLOAT_EQ(rect.rect().width, 1.0f);
    EXPECT_FLOAT_EQ(rect.rect().height, 1.0f);

    rect.SetSizeDelta({300, 300});
    // A zero reference yields no usable scale, so Fix must leave the 300 alone.
    scaler->SetReferenceResolution({0, 0});
    fixer->Fix();
    EXPECT_FLOAT_EQ(rect.rect().width, 300.0f);
}

// ---- SafeAreaFitter --------------------------------------------------------------

TEST_F(LayoutWidgetsTest, SafeAreaBecomesTheAnchors) {
    engine::Application::SetScreenSize(1080, 2340);
    engine::Application::SetSafeArea({0, 0, 1080, 2250});
    RectTransform& rect = MakeRect("safe", {0, 0});
    rect.SetOffsetMin({4, 4});
    rect.sceneObject().AddComponent<SafeAreaFitter>()->Fit();
    EXPECT_EQ(rect.anchorMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 2250.0f / 2340.0f);

    // The area is x, y, width, height, so the upper anchors come from sums: (100 + 880) / 1080 and
    // (50 + 2240) / 2340.
    engine::Application::SetSafeArea({100, 50, 880, 2240});
    rect.sceneObject().GetComponent<SafeAreaFitter>()->Fit();
    EXPECT_FLOAT_EQ(rect.anchorMin().x, 100.0f / 1080);
    EXPECT_FLOAT_EQ(rect.anchorMin().y, 50.0f / 2340);
    EXPECT_FLOAT_EQ(rect.anchorMax().x, 980.0f / 1080);
    EXPECT_FLOAT_EQ(rect.anchorMax().y, 2290.0f / 2340);
}

// ---- UIRectExtensions -----------------------------------------------------------

TEST_F(LayoutWidgetsTest, ScreenPositionIsTheCentreOfTheCorners) {
    RectTransform& rect = MakeRect("r", {100, 50});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({10, 20});
    // Turning about a pivot in the corner moves the centre, so at 30 degrees a result that ignored
    // rotation would miss the mean of the corners.
    for (float angle : {0.0f, 30.0f}) {
        rect.SetLocalEulerAngles({0, 0, angle});
        auto corners = rect.GetWorldCorners();
        engine::Vector3 mean = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        engine::Vector3 centre = Extensions::UIRectExtensions::GetScreenPosition(rect);
        EXPECT_NEAR(centre.x, mean.x, 1e-3f) << angle;
        EXPECT_NEAR(centre.y, mean.y, 1e-3f) << angle;
    }
    rect.SetLocalEulerAngles({0, 0, 0});
    engine::Vector3 centre = Extensions::UIRectExtensions::GetScreenPosition(rect);
    // From the corner at (10, 20), half of 100 x 50 gives (10 + 50, 20 + 25).
    EXPECT_NEAR(centre.x, 60.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace Tavelic::UI::Components
