#include "engine/render/GeometryClip.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::RenderFixture;
using engine::testing::Rgba;
using namespace engine::testing::colours;

namespace {

SDL_Vertex V(float x, float y, Uint8 r = 255, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = {x, y};
    out.color = {r, 0, 0, 255};
    out.tex_coord = {u, v};
    return out;
}

// ------------------------------------------------------- the clipper alone

TEST(ClipTrianglesTest, InsideTrianglesPassAsTheyAreAndOutsideOnesGo) {
    const GeometryClipRect clip{0, 0, 100, 100};
    std::vector<SDL_Vertex> in = {V(10, 10),   V(90, 10),   V(50, 90),    // inside
                                  V(200, 10),  V(300, 10),  V(250, 90),   // right of the rectangle
                                  V(-50, -50), V(-10, -60), V(-30, -5)};  // above and left
    std::vector<SDL_Vertex> out;
    std::vector<int> indices;
    ASSERT_TRUE(ClipTriangles(in, {}, clip, out, indices));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(out[2].position.x, 50);

    // Nothing inside: nothing left.
    EXPECT_FALSE(ClipTriangles(std::span(in).subspan(3), {}, clip, out, indices));
    EXPECT_TRUE(indices.empty());
}

TEST(ClipTrianglesTest, CutPointsInterpolatePositionColourAndTextureCoordinates) {
    // One triangle, its right corner far beyond the rectangle's right edge.
    const GeometryClipRect clip{0, 0, 100, 100};
    std::vector<SDL_Vertex> in = {V(0, 0, 0, 0, 0), V(1000, 0, 250, 1, 0), V(0, 100, 0, 0, 1)};
    std::vector<SDL_Vertex> out;
    std::vector<int> indices;
    ASSERT_TRUE(ClipTriangles(in, {}, clip, out, indices));
    ASSERT_EQ(indices.size() % 3, 0u);
    bool sawCut = false;
    for (int i : indices) {
        const SDL_Vertex& v = out[static_cast<std::size_t>(i)];
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 100);
        EXPECT_GE(v.position.y, 0);
        EXPECT_LE(v.position.y, 100);
        // Everything is an affine function of x and y here: u = x / 1000,
        // v = y / 100, red = x / 4.
        EXPECT_NEAR(v.tex_coord.x, v.position.x / 1000, 1e-5f);
        EXPECT_NEAR(v.tex_coord.y, v.position.y / 100, 1e-5f);
        EXPECT_NEAR(v.color.r, v.position.x / 4, 0.51f);
        if (v.position.x == 100 && v.position.y == 0) sawCut = true;
    }
    EXPECT_TRUE(sawCut) << "the bottom edge is cut where it leaves the rectangle";
}

TEST(ClipTrianglesTest, ABigTriangleAroundTheRectangleBecomesTheRectangle) {
    const GeometryClipRect clip{0, 0, 100, 50};
    std::vector<SDL_Vertex> in = {V(-1e6f, -1e6f), V(1e6f, -1e6f), V(0, 1e6f)};
    std::vector<SDL_Vertex> out;
    std::vector<int> indices;
    ASSERT_TRUE(ClipTriangles(in, {}, clip, out, indices));
    double area = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const SDL_FPoint& a = out[static_cast<std::size_t>(indices[t])].position;
        const SDL_FPoint& b = out[static_cast<std::size_t>(indices[t + 1])].position;
        const SDL_FPoint& c = out[static_cast<std::size_t>(indices[t + 2])].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    EXPECT_NEAR(area, 100 * 50, 1e-2);
}

TEST(ClipTrianglesTest, BadIndicesAndNonFiniteCornersAreDropped) {
    const GeometryClipRect clip{0, 0, 100, 100};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<SDL_Vertex> in = {V(10, 10), V(90, 10), V(50, 90), V(nan, 10)};
    std::vector<int> indices = {0, 1, 2, 0, 1, 7, 0, 1, 3, 0, -1, 2};
    std::vector<SDL_Vertex> out;
    std::vector<int> kept;
    ASSERT_TRUE(ClipTriangles(in, indices, clip, out, kept));
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2}));
}

// ------------------------------------------- drawing through the software renderer

class LargeGeometryTest : public RenderFixture {};

struct Probe {
    int x, y;
    Rgba colour;
};

// Far larger than the screen (tens of thousands of pixels and more): SDL's
// software renderer used to read out of bounds and crash. The quadrants
// must still meet at the sprite's centre, at (102.5, 47.5) on the screen.
TEST_F(LargeGeometryTest, SpritesFarLargerThanTheScreenDrawTheRightPixels) {
    // Forty pixels from the centre, more than a texel clear of the borders
    // (which upright copies filter): on the diagonals for upright sprites,
    // on the axes for ones turned an eighth.
    const std::vector<Probe> upright = {{62, 87, RED}, {142, 87, GREEN}, {62, 8, BLUE}, {142, 8, YELLOW}};
    const std::vector<Probe> eighth = {{62, 48, RED}, {103, 88, GREEN}, {143, 47, YELLOW}, {102, 7, BLUE}};
    const std::vector<Probe> mirrored = {{62, 87, GREEN}, {142, 87, RED}, {62, 8, YELLOW}, {142, 8, BLUE}};
    struct Case {
        const char* name;
        float scale;
        float zAngle;
        bool flipX;
        const std::vector<Probe>& probes;
    } cases[] = {
        {"upright, 400 times", 400, 0, false, upright},
        {"mirrored, 400 times", 400, 0, true, mirrored},
        {"turned an eighth, 400 times", 400, 45, false, eighth},
        {"turned an eighth, 20 times", 20, 45, false, eighth},
        {"upright, 100000 times", 1e5f, 0, false, upright},
        {"turned a little, 100000 times", 1e5f, 10, false, upright},
    };
    SpriteRenderer* r = AddSprite("Huge", "quadrants.svg");
    for (const Case& c : cases) {
        r->transform().SetPosition({0.05f, -0.05f, 0});
        r->transform().SetLocalScale({c.scale, c.scale, 1});
        r->transform().SetEulerAngles({0, 0, c.zAngle});
        r->SetFlipX(c.flipX);
        auto shot = Capture();
        ASSERT_TRUE(shot) << c.name;
        EXPECT_EQ(render->spritesDrawn(), 1) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(PixelAt(shot.get(), p.x, p.y), p.colour)) << c.name << " at " << p.x << ", " << p.y;
        // The screen's corners are covered too.
        EXPECT_FALSE(Near(PixelAt(shot.get(), 0, 0), BLACK)) << c.name;
        EXPECT_FALSE(Near(PixelAt(shot.get(), 199, 99), BLACK)) << c.name;
    }
}

TEST_F(LargeGeometryTest, SpritesPartlyOffScreenKeepTheirVisiblePart) {
    // 1 x 1 unit (50 pixels), centred on the left edge: its right half
    // (green over yellow) shows at x 0..25.
    SpriteRenderer* edge = AddSprite("Edge", "quadrants.svg", {-2, 0, 0});
    // 200 pixels, centred at (225, 125) beyond the top-right corner: its
    // lower-left quadrant (blue) shows at x 125..200, y 25..100.
    SpriteRenderer* corner = AddSprite("Corner", "quadrants.svg", {2.5f, 1.5f, 0});
    corner->transform().SetLocalScale({4, 4, 1});
    // 50 times magnified and turned an eighth, centred below the bottom
    // edge and under the others: red, green and yellow show above it.
    SpriteRenderer* below = AddSprite("Below", "quadrants.svg", {0, -1.5f, 0});
    below->transform().SetLocalScale({50, 50, 1});
    below->transform().SetEulerAngles({0, 0, 45});
    below->SetSortingOrder(-1);
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 5, 65), GREEN));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 20, 35), YELLOW));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 80), BLUE));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 199, 99), BLUE));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 10, 5), RED));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 55), GREEN));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 190, 5), YELLOW));
    EXPECT_EQ(render->spritesDrawn(), 3);

    // Off the screen altogether (the bounds of the turned one still reach
    // the screen, its pixels do not): nothing drawn.
    edge->transform().SetPosition({-2.6f, 0, 0});
    corner->transform().SetPosition({6, 5, 0});
    below->transform().SetPosition({0, -1000, 0});
    below->transform().SetLocalScale({1, 1, 1});
    corner->transform().SetEulerAngles({0, 0, 45});
    corner->transform().SetPosition({2 + 2.1f, 1 + 2.1f, 0});
    shot = Capture();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 2, 50), BLACK));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 199, 99), BLACK));
    EXPECT_EQ(render->spritesDrawn(), 0);
}

// A sprite inside a large software screen: 800 texels over 1024 pixels made
// SDL's 32-bit texel-times-area products overflow, reading past the texture.
TEST_F(LargeGeometryTest, UprightSpritesOnALargeSoftwareScreenDraw) {
    Application::SetScreenSize(2048, 2048);
    AddSprite("Quadrants", "quadrants.svg");
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 600, 1400), RED));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 1400, 1400), GREEN));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 600, 600), BLUE));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 1400, 600), YELLOW));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 200, 1024), BLACK));
}

TEST_F(LargeGeometryTest, ACameraZoomedFarInOnASpriteDrawsIt) {
    AddSprite("Part", "quadrants.svg", {0.01f, 0.01f, 0});
    camera->SetOrthographicSize(0.002f);  // the sprite is 250 screens high
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 50, 25), BLUE));
}

}  // namespace
