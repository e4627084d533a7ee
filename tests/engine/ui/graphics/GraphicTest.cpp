/*
 * Checks UI graphics at two levels: the vertices a graphic builds and the pixels that reach the
 * screen. The mesh tests change an image's size, type or effects and read its mesh again, without
 * running a frame. The drawing tests build canvases, capture a frame from the headless renderer
 * and sample single pixels, with y counted upwards as in UI coordinates. On the 800 x 600 screen a
 * root canvas has its centre at (400, 300), so an anchored position plus that centre gives the
 * pixel to sample.
 */
#include "engine/ui/graphics/Graphic.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Mask.hpp"
#include "engine/ui/graphics/Text.hpp"

namespace engine::testing {
namespace {

/// Colours vertices above the rectangle's middle red: a stand-in for a
/// gradient, to see the mesh-modifier hook at work.
class TopRed : public BaseMeshEffect {
public:
    // Counted before the active check, so a call on a disabled effect counts as well.
    int calls = 0;
    void ModifyMesh(VertexHelper& vertices) override {
        ++calls;
        if (!IsActive()) return;
        for (int i = 0; i < vertices.currentVertCount(); ++i) {
            UIVertex v;
            // Works on a local vertex, so the change reaches the mesh only through SetUIVertex
            // below.
            vertices.PopulateUIVertex(v, i);
            // Positions are relative to the pivot, so y > 0 means the upper half only while the
            // pivot is centred, as MakeRect leaves it by default.
            if (v.position.y > 0) v.color = {255, 0, 0, 255};
            vertices.SetUIVertex(v, i);
        }
    }
};

struct Rgba {
    int r, g, b, a;
};

class GraphicTest : public UITest {
protected:
    GraphicTest() {
        render = runtime.AddSystem(RenderSystem::Headless());
        // Comes after the render system is added: the base constructor installed the UI system
        // before there was one.
        ui->SyncOverlays();
    }
    // Runs before the base class and its runtime are torn down, so images may still be holding
    // sprites at this point.
    ~GraphicTest() override { Sprite::ClearCache(); }
    /// The frame as RGBA bytes.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> Capture() {
        SDL_Surface* frame = render->CaptureFrame();
        // The conversion makes a new surface, so the captured one is freed here and the caller
        // owns only the copy. If either step fails the result is null, which callers must check
        // before reading pixels.
        SDL_Surface* rgba = frame ? SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (frame) SDL_FreeSurface(frame);
        return {rgba, &SDL_FreeSurface};
    }
    /// The pixel at (x, y), y counted up from the bottom row.
    static Rgba PixelAt(SDL_Surface* s, int x, int y) {
        // Surface rows run from the top down: with a height of 600, y = 300 is row 299. Rows are
        // pitch bytes apart, which may be more than width * 4. Nothing checks the range, so x and
        // y must lie on the surface.
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Alpha is not compared. The tolerance leaves room for rounding: 128 accepts 125 to 131.
    static bool Near(Rgba got, Rgba want, int tolerance = 3) {
        auto close = [&](int a, int b) { return a >= b - tolerance && a <= b + tolerance; };
        return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
    }
    static std::string Data(const char* name) { return std::string(HAULSTEAD_TEST_DATA) + "/ui/" + name; }

    RenderSystem* render = nullptr;
};

TEST_F(GraphicTest, MeshModifiersRewriteTheMeshOnEveryRebuild) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage("Image", canvas.transform(), {0, 0}, {100, 50}, {0, 0, 1, 1});
    auto* effect = image.sceneObject().AddComponent<TopRed>();
    const VertexHelper& mesh = image.mesh();
    ASSERT_EQ(mesh.currentVertCount(), 4);
    for (const UIVertex& v : mesh.vertices())
        EXPECT_EQ(v.color, v.position.y > 0 ? Color32(255, 0, 0, 255) : Color32(0, 0, 255, 255));

    int calls = effect->calls;
    image.rectTransform().SetSizeDelta({120, 60});  // a new size rebuilds the mesh
    // Half of the new height of 60. Reading the mesh before comparing the call count lets the test
    // hold even if a rebuild waits until the mesh is asked for.
    EXPECT_FLOAT_EQ(image.mesh().vertices()[1].position.y, 30);
    EXPECT_GT(effect->calls, calls);

    effect->SetEnabled(false);  // rebuilt without the effect's colours
    for (const UIVertex& v : image.mesh().vertices()) EXPECT_EQ(v.color, Color32(0, 0, 255, 255));
}

TEST_F(GraphicTest, SlicedImagesKeepTheirCornersAndShrinkBordersThatDoNotFit) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = MakeImage("Panel", canvas.transform(), {0, 0}, {200, 100});
    image.SetSprite(Sprite::Load(Data("panel.svg")));
    ASSERT_TRUE(image.sprite());
    image.SetType(Image::Type::Sliced);
    image.SetBorder({16, 16, 16, 16});
    const VertexHelper& mesh = image.mesh();
    // A 3 x 3 grid of pieces, each with four vertices of its own.
    EXPECT_EQ(mesh.currentVertCount(), 9 * 4);
    // The lower-left corner piece: 16 units square, a third of the image.
    const UIVertex& corner = mesh.vertices()[2];
    // Vertex 2 is the piece's inner corner, at (-84, -34). The matching uv of 16 / 48 holds for a
    // sprite 48 units wide.
    EXPECT_FLOAT_EQ(corner.position.x, -100 + 16);
    EXPECT_FLOAT_EQ(corner.position.y, -50 + 16);
    EXPECT_FLOAT_EQ(corner.uv0.x, 16.0f / 48);

    image.SetFillCenter(false);
    // Without the middle piece, 8 of the 9 remain.
    EXPECT_EQ(image.mesh().currentVertCount(), 8 * 4);

    // The borders ask for 16 + 16 = 32 units but only 20 are there. Unshrunk, they would overlap
    // or reach past the edges at -10 and 10.
    image.rectTransform().SetSizeDelta({20, 100});  // narrower than both borders
    float maxX = -1e9f;
    for (const UIVertex& v : image.mesh().vertices()) {
        EXPECT_GE(v.position.x, -10.0f - 1e-4f);
        maxX = std::max(maxX, v.position.x);
    }
    // The pieces must also reach the right edge exactly; staying inside it is not enough.
    EXPECT_FLOAT_EQ(maxX, 10);
}

TEST_F(GraphicTest, CanvasesDrawInSortingOrderAndMasksClip) {
    Canvas& low = MakeCanvas("Low", 0);
    // Covers (300, 200) to (500, 400); the blue square lies over its right part, from x = 400.
    MakeImage("Red", low.transform(), {0, 0}, {200, 200}, {1, 0, 0, 1});
    Canvas& high = MakeCanvas("High", 3);
    MakeImage("Blue", high.transform(), {50, 0}, {100, 100}, {0, 0, 1, 1});
    RectTransform& view = MakeRect("View", low.transform(), {-250, 0}, {100, 100});
    view.sceneObject().AddComponent<RectMask2D>();
    // Unmasked it would cover x 0 to 300, so the sample at x = 90 is on the image but left of the
    // mask, which starts at 100.
    MakeImage("Green", view, {0, 0}, {300, 50}, {0, 1, 0, 1});  // wider than its mask
    RectTransform& faded = MakeRect("Faded", low.transform(), {250, 0}, {100, 100});
    faded.sceneObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("White", faded, {0, 0}, {100, 100});

    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 350, 300), {255, 0, 0, 255}));  // red only
    EXPECT_TRUE(Near(PixelAt(shot.get(), 450, 300), {0, 0, 255, 255}));  // the higher canvas on top
    EXPECT_TRUE(Near(PixelAt(shot.get(), 150, 300), {0, 255, 0, 255}));  // inside the mask
    EXPECT_TRUE(Near(PixelAt(shot.get(), 90, 300), {0, 0, 0, 255}));     // clipped away
    // White at half alpha over black: 255 * 0.5 = 127.5, about 128.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 650, 300), {128, 128, 128, 255}, 4));

    high.SetSortingOrder(-1);  // now below the red square
    shot = Capture();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 450, 300), {255, 0, 0, 255}));
}

TEST_F(GraphicTest, TextsAndSpritesDraw) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& label = MakeRect("Label", canvas.transform(), {0, 100}, {400, 60});
    auto* text = label.sceneObject().AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("Привет, Grüße");
    text->SetColor({1, 1, 0, 1});
    text->SetAlignment(TextAnchor::MiddleCenter);
    Image& knob = MakeImage("Knob", canvas.transform(), {0, -100}, {64, 64});
    knob.SetSprite(Sprite::Load(Data("knob.svg")));

    auto shot = Capture();
    ASSERT_TRUE(shot);
    int lit = 0;
    // Scans the label's own rectangle, (200, 370) to (600, 430), at every second pixel each way:
    // 6000 samples. The text only has to light more than 50, so the test does not depend on exact
    // glyph shapes.
    for (int x = 200; x < 600; x += 2)
        for (int y = 370; y < 430; y += 2) {
            Rgba p = PixelAt(shot.get(), x, y);
            if (p.r > 200 && p.g > 200 && p.b < 60) ++lit;  // yellow glyph pixels
        }
    EXPECT_GT(lit, 50);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 400, 200), {255, 255, 255, 255}));  // the knob's middle
    // Inside the image's square, which starts at (368, 168), but about 42 px from its centre,
    // while a circle fitting the square has a radius of 32.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 370, 170), {0, 0, 0, 255}, 10));    // outside its circle
    EXPECT_GT(ui->graphicsDrawn(), 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The software renderer used to crash on meshes reaching far beyond the
// screen; clipped, they draw what lies on the screen.
TEST_F(GraphicTest, MeshesFarLargerThanTheScreenOrPartlyOffItDraw) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage("Huge", canvas.transform(), {0, 0}, {1e6f, 1e6f}, {0, 0, 1, 1});
    // Covers x 750 to 850, of which 750 to 799 is on the screen. It comes after the huge image in
    // the same canvas, so it draws on top.
    MakeImage("Edge", canvas.transform(), {400, 0}, {100, 100}, {1, 0, 0, 1});  // half past the right edge
    auto shot = Capture();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(PixelAt(shot.get(), 0, 0), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 400, 300), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 799, 330), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 760, 260), {255, 0, 0, 255}));
    // Ten pixels left of the red square: clipping at the screen's edge must not move or stretch
    // its visible part.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 740, 300), {0, 0, 255, 255}));
    // A graphic partly off the screen still counts as one drawn.
    EXPECT_EQ(ui->graphicsDrawn(), 2);
}

}  // namespace
}  // namespace engine::testing
