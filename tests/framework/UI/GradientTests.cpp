/*
 * These tests check how Gradient tints the vertices of a mesh according to their place in the
 * rectangle. The fixture builds an object with a rectangle and a gradient, and the tests pass
 * small meshes to ModifyMesh and compare the resulting colours. Two tests call the static geometry
 * functions directly, to check the aspect correction and the matrix by their numbers.
 */
#include "framework/UI/Components/Gradient.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::UI::Components {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;

const Color32 WHITE{255, 255, 255, 255};
const Color32 BLACK{0, 0, 0, 255};

/// A 200 x 100 rectangle centred on its pivot, with a white-to-black
/// gradient; the mesh holds its four corners and its centre.
class GradientTest : public ::testing::Test {
protected:
    // The fixture keeps plain pointers to the two components and does not delete them.
    GradientTest() {
        engine::SceneObject& o = engine::CreateSceneObject("image");
        rect = o.ReplaceTransform<engine::RectTransform>();
        rect->SetSizeDelta({200, 100});
        gradient = o.AddComponent<Gradient>();
        gradient->SetColors(Color::white(), Color::black());
    }

    /// bottom-left, top-left, top-right, bottom-right, centre
    engine::VertexHelper Mesh(Color32 colour = WHITE) const {
        // Positions are relative to the centred pivot, and their order is the index order of every
        // expected array.
        engine::VertexHelper vh;
        for (Vector2 p : {Vector2(-100, -50), Vector2(-100, 50), Vector2(100, 50), Vector2(100, -50), Vector2(0, 0)})
            vh.AddVert({p.x, p.y, 0}, colour, {0, 0});
        return vh;
    }
    static std::array<Color32, 5> Colours(const engine::VertexHelper& vh) {
        std::array<Color32, 5> out;
        for (int i = 0; i < 5; ++i) out[static_cast<std::size_t>(i)] = vh.vertices()[static_cast<std::size_t>(i)].color;
        return out;
    }
    // The angle stays set on the gradient, but each call builds a fresh mesh, so tints do not
    // multiply up from one call to the next.
    std::array<Color32, 5> Apply(float angle, Color32 colour = WHITE) {
        gradient->SetAngle(angle);
        engine::VertexHelper vh = Mesh(colour);
        gradient->ModifyMesh(vh);
        return Colours(vh);
    }

    // Declared as a member, so it exists before the constructor body creates the scene object.
    engine::Runtime runtime;
    engine::RectTransform* rect = nullptr;
    Gradient* gradient = nullptr;
};

TEST_F(GradientTest, TheAngleDecidesWhichEdgeGetsWhichColour) {
    const Color32 HALF{128, 128, 128, 255};  // 127.5 rounds to the even 128
    struct Case {
        float angle;
        std::array<Color32, 5> expected;  // BL, TL, TR, BR, centre
    };
    const Case cases[] = {
        {0, {WHITE, BLACK, BLACK, WHITE, HALF}},    // first colour at the bottom
        {90, {WHITE, WHITE, BLACK, BLACK, HALF}},   // first colour at the left
        {180, {BLACK, WHITE, WHITE, BLACK, HALF}},  // reverse of 0
        {270, {BLACK, BLACK, WHITE, WHITE, HALF}},  // reverse of 90
    };
    for (const Case& c : cases) {
        auto colours = Apply(c.angle);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(colours[i], c.expected[i]) << "angle " << c.angle << ", vertex " << i;
    }
}

TEST_F(GradientTest, ItMultipliesTheColoursAlreadyThere) {
    // Equal ends give every vertex the same tint, whatever its position. Green becomes 255 * 0.5 =
    // 127.5, rounded to 128, and the other channels are multiplied by 1.
    gradient->SetColors(Color(1, 0.5f, 1, 1), Color(1, 0.5f, 1, 1));
    auto colours = Apply(0, Color32{200, 255, 100, 128});
    for (const Color32& c : colours) EXPECT_EQ(c, (Color32{200, 128, 100, 128}));
}

TEST_F(GradientTest, ADirectionCorrectedForTheAspectIsNormalised) {
    // At 45 degrees both components are equal. Height over width is 0.5, which halves x against y,
    // and (1, 2) scaled to length 1 is (0.4472, 0.8944).
    Vector2 d = Gradient::CompensateAspectRatio(engine::Rect(0, 0, 200, 100), Gradient::RotationDir(45));
    EXPECT_NEAR(d.x, 0.4472f, 1e-4f);
    EXPECT_NEAR(d.y, 0.8944f, 1e-4f);
    // With no width that ratio has no finite value, so the result is the zero vector.
    EXPECT_EQ(Gradient::CompensateAspectRatio(engine::Rect(0, 0, 0, 100), {1, 0}), Vector2(0, 0));
}

TEST_F(GradientTest, TheMatrixPlacesThePointInTheTurnedUnitSquare) {
    const engine::Rect r(-100, -50, 200, 100);
    const Vector2 dir = Gradient::RotationDir(30);
    const Gradient::Matrix2x3 m = Gradient::LocalPositionMatrix(r, dir);
    for (Vector2 p : {Vector2(-100, -50), Vector2(37, 12), Vector2(100, 50)}) {
        // The point is first expressed as an offset from the centre of the unit square, then
        // turned by dir and moved back by 0.5. For (37, 12) that is u = 0.185 and v = 0.12, which
        // at 30 degrees lands near (0.600, 0.696).
        float u = (p.x - r.x) / r.width - 0.5f, v = (p.y - r.y) / r.height - 0.5f;
        Vector2 q = m * p;
        EXPECT_NEAR(q.x, 0.5f + dir.x * u - dir.y * v, 1e-5f);
        EXPECT_NEAR(q.y, 0.5f + dir.y * u + dir.x * v, 1e-5f);
    }
}

TEST_F(GradientTest, ADegenerateDirectionGivesTheMiddleColourEverywhere) {
    rect->SetSizeDelta({200000, 1});  // angle 0 corrected: (1 / 200000, 0)
    gradient->SetIgnoreRatio(false);
    gradient->SetAngle(0);
    engine::VertexHelper vh;
    // Opposite corners, which would get different colours from a usable direction. A vector as
    // short as 0.000005 counts as zero when normalised, and a zero direction maps every point to
    // 0.5, the middle of the gradient.
    for (Vector2 p : {Vector2(-100000, -0.5f), Vector2(100000, 0.5f)}) vh.AddVert({p.x, p.y, 0}, WHITE, {0, 0});
    gradient->ModifyMesh(vh);
    for (const auto& v : vh.vertices()) EXPECT_EQ(v.color, (Color32{128, 128, 128, 255}));
}

TEST_F(GradientTest, NothingChangesWhenDisabledOrWithoutAnArea) {
    gradient->SetEnabled(false);
    for (const Color32& c : Apply(0)) EXPECT_EQ(c, WHITE);

    gradient->SetEnabled(true);
    // Only the rectangle loses its width; the mesh keeps its five points, so unchanged colours
    // show that the gradient skipped them.
    rect->SetSizeDelta({0, 100});
    for (const Color32& c : Apply(0)) EXPECT_EQ(c, WHITE);
}

TEST_F(GradientTest, ANonFiniteAngleGivesTheMiddleColourRatherThanGarbage) {
    // Converting NaN to a colour byte is undefined in C++, so it must be replaced by a finite
    // position before the colours are computed.
    for (const Color32& c : Apply(NAN)) EXPECT_EQ(c, (Color32{128, 128, 128, 255}));
}

}  // namespace
}  // namespace Tavelic::UI::Components
