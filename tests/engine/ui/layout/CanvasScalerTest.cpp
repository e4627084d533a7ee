/*
 * Checks the factor that fits a canvas to the screen, first as a bare calculation and then through
 * its effect on a live canvas. The table test passes a screen size straight to ComputeScaleFactor,
 * while the later tests let the canvas pick up the real screen size and read the resulting
 * rectangles. A change of screen size reaches the canvas with the next frame, so Frame() has to
 * run before the new values are read.
 */
#include "engine/ui/layout/CanvasScaler.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UITestSupport.hpp"

namespace engine::testing {
namespace {

using CanvasScalerTest = UITest;
using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

// One row of the table: the scaler's settings, the screen handed to it and the factor expected.
struct ScaleCase {
    const char* name;
    Mode mode;
    Match match;
    float matchWidthOrHeight;
    Vector2 reference;
    Vector2 screen;
    float factor;
};

TEST_F(CanvasScalerTest, FactorFollowsTheScreenAsConfigured) {
    // On the wide screen the width ratio is 2400 / 1920 = 1.25 and the height ratio 1080 / 1080 =
    // 1. Match 0 takes the first, match 1 the second, and 0.5 gives sqrt(1.25 * 1), about 1.118.
    // Expand takes the smaller ratio and Shrink the larger.
    const ScaleCase cases[] = {
        {"reference screen", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1920, 1080}, {1920, 1080}, 1},
        {"half size", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1920, 1080}, {960, 540}, 0.5f},
        {"wide, match width",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {1920, 1080},
         {2400, 1080},
         1.25f},
        {"wide, match height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, {1920, 1080}, {2400, 1080}, 1},
        {"wide, halfway (geometric mean)",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0.5f,
         {1920, 1080},
         {2400, 1080},
         std::sqrt(1.25f)},
        {"match outside 0..1 is clamped",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         7,
         {1920, 1080},
         {2400, 1080},
         1},
        {"expand", Mode::ScaleWithScreenSize, Match::Expand, 0, {1920, 1080}, {2400, 1080}, 1},
        {"shrink", Mode::ScaleWithScreenSize, Match::Shrink, 0, {1920, 1080}, {2400, 1080}, 1.25f},
        {"constant pixel size", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, {1920, 1080}, {2400, 1080}, 1},
        {"empty reference counts as 1",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {0, 0},
         {800, 600},
         800},
        {"empty screen counts as 1",
         Mode::ScaleWithScreenSize,
         Match::MatchWidthOrHeight,
         0,
         {1920, 1080},
         {0, 0},
         1.0f / 1920},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto* scaler = canvas.sceneObject().AddComponent<CanvasScaler>();
    // One scaler serves the whole table, so each pass sets all four properties and nothing carries
    // over from the row before.
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->SetUIScaleMode(c.mode);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        scaler->SetReferenceResolution(c.reference);
        float k = scaler->ComputeScaleFactor(c.screen);
        EXPECT_TRUE(std::isfinite(k));
        // The tolerance grows with factors above 1, because float error does too: 0.008 for a
        // factor of 800, but 0.00001 for 1 / 1920.
        EXPECT_NEAR(k, c.factor, 1e-5f * std::fmax(1.0f, c.factor));
    }
}

// Reference 1600 x 1200 on the 800 x 600 screen: a canvas unit is half a pixel.
TEST_F(CanvasScalerTest, TheRootCanvasCoversTheScreenInCanvasUnits) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto* scaler = canvas.sceneObject().AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1600, 1200});
    // Both ratios are one half, 800 / 1600 and 600 / 1200, so the result does not depend on how
    // width and height are matched.
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    Rect r = canvas.rectTransform().rect();
    EXPECT_FLOAT_EQ(r.width, 1600);
    EXPECT_FLOAT_EQ(r.height, 1200);

    // Pinned 50 units in from the upper-right corner.
    RectTransform& badge = MakeRect("Badge", canvas.transform(), {-50, -50}, {100, 100}, {1, 1}, {1, 1});
    // The badge's centre is 50 units, or 25 pixels, in from (800, 600), and half its size is 25
    // pixels too. It therefore spans 750 to 800 and 550 to 600, touching the screen's corner.
    // Corner 0 is the lower left and corner 2 the upper right.
    auto c = badge.GetWorldCorners();
    EXPECT_NEAR(c[0].x, 750, 1e-3);
    EXPECT_NEAR(c[0].y, 550, 1e-3);
    EXPECT_NEAR(c[2].x, 800, 1e-3);
    EXPECT_NEAR(c[2].y, 600, 1e-3);

    // The screen doubles: one unit is a pixel again, from the next frame on.
    Application::SetScreenSize(1600, 1200);
    Frame();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    // At one pixel per unit the badge is 100 pixels wide and still ends at the corner, so its left
    // edge is at 1600 - 100 = 1500.
    c = badge.GetWorldCorners();
    EXPECT_NEAR(c[0].x, 1500, 1e-3);
    EXPECT_NEAR(c[2].y, 1200, 1e-3);
}

TEST_F(CanvasScalerTest, ANestedCanvasIsNotDrivenByTheScreen) {
    Canvas& root = MakeCanvas("Root");
    RectTransform& holder = MakeRect("Holder", root.transform(), {10, 10}, {200, 100});
    auto* nested = holder.sceneObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), &root);
    // A frame is when a root canvas takes on the screen's size; the nested one must come through
    // it with its own size and position.
    Frame();
    EXPECT_EQ(holder.sizeDelta(), (Vector2{200, 100}));
    EXPECT_EQ(holder.anchoredPosition(), (Vector2{10, 10}));
}

}  // namespace
}  // namespace engine::testing
