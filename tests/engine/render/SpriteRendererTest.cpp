/*
 * Renders small scenes without a window and compares single pixels, world bounds and draw counts
 * with values worked out by hand. The tests build on a fixture with a 200 x 100 screen at 50
 * pixels per unit, so world (0, 0) lands on screen pixel (100, 50) and a one-unit sprite there
 * covers x 75..125, y 25..75. Drawing tests take a frame directly with Capture, while the
 * screenshot tests schedule a file and then step the runtime, because the file appears only once
 * its frame has run. Asset root, sprite cache and screen size are shared static state, so a test
 * that changes the root puts it back itself.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/io/TempDir.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::RenderData;
using engine::testing::RenderFixture;
using engine::testing::Rgba;
using namespace engine::testing::colours;
using engine::testing::TempDir;

namespace {

// ---------------------------------------------------------------- bounds

struct BoundsCase {
    const char* name;
    Vector3 parentScale;
    Vector3 position;  // local, under the parent
    float zAngle;
    Vector3 scale;
    bool flipX;
    Vector3 min, max;
};

class SpriteBoundsTest : public RenderFixture {};

// The arrow is 1 x 0.5 units with its pivot at the left middle.
TEST_F(SpriteBoundsTest, BoundsFollowTheWholeWorldMatrix) {
    // With the pivot at (1, 1) the plain arrow covers x 1..2 and y 0.75..1.25. A scale of (2, 3)
    // gives x 1..3 and y 1 - 0.75 to 1 + 0.75. After a quarter turn the length points up, so x is
    // 0.75..1.25 and y 1..2; the parent's y scale of -1 then turns that into y -2..-1, with min
    // and max still in order.
    const BoundsCase cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 0}, 0, {1, 1, 1}, false, {1, 0.75f, 0}, {2, 1.25f, 0}},
        {"turned a quarter", {1, 1, 1}, {1, 1, 0}, 90, {1, 1, 1}, false, {0.75f, 1, 0}, {1.25f, 2, 0}},
        {"flipped about the pivot", {1, 1, 1}, {1, 1, 0}, 0, {1, 1, 1}, true, {0, 0.75f, 0}, {1, 1.25f, 0}},
        {"scaled", {1, 1, 1}, {1, 1, 0}, 0, {2, 3, 1}, false, {1, 0.25f, 0}, {3, 1.75f, 0}},
        {"turned under a mirrored parent", {1, -1, 1}, {1, 1, 0}, 90, {1, 1, 1}, false, {0.75f, -2, 0}, {1.25f, -1, 0}},
    };
    for (const BoundsCase& c : cases) {
        SceneObject& parent = runtime.CreateObject("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        SceneObject& o = runtime.CreateObject(c.name, &parent.transform());
        // Local setters are needed here: the parent's mirroring must still act on the position,
        // which a world position would cancel out.
        o.transform().SetLocalPosition(c.position);
        o.transform().SetLocalEulerAngles({0, 0, c.zAngle});
        o.transform().SetLocalScale(c.scale);
        auto* r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Load(RenderData("arrow.svg")));
        r->SetFlipX(c.flipX);
        Bounds b = r->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            // Minimum in slots 0 to 2 and maximum in 3 to 5, so axis + 3 picks the matching
            // maximum.
            float got[] = {b.min().x, b.min().y, b.min().z, b.max().x, b.max().y, b.max().z};
            float want[] = {c.min.x, c.min.y, c.min.z, c.max.x, c.max.y, c.max.z};
            EXPECT_NEAR(got[axis], want[axis], 1e-5f) << c.name << " min axis " << axis;
            EXPECT_NEAR(got[axis + 3], want[axis + 3], 1e-5f) << c.name << " max axis " << axis;
        }
        runtime.DestroyImmediate(parent);
    }
}

TEST_F(SpriteBoundsTest, WithoutASpriteTheBoundsAreThePosition) {
    SceneObject& o = runtime.CreateObject("Empty");
    o.transform().SetPosition({3, 4, 1});
    auto* r = o.AddComponent<SpriteRenderer>();
    // A box of no size at the object's position, so callers get a usable value even when there is
    // no sprite.
    EXPECT_EQ(r->bounds(), Bounds({3, 4, 1}, {}));
    EXPECT_FALSE(r->isVisible());
}

// ---------------------------------------------------------------- drawing

class SpriteDrawingTest : public RenderFixture {};

TEST_F(SpriteDrawingTest, OrientationIsYUpAndMirroringFlipsTheImage) {
    // Left of centre as authored; right of centre mirrored by the object's scale.
    AddSprite("Plain", "quadrants.svg", {-1, 0, 0});
    SpriteRenderer* mirrored = AddSprite("Mirrored", "quadrants.svg", {1, 0, 0});
    // A negative scale mirrors about the pivot, here screen x 150, so red moves from the left half
    // (x 135) to the right half (x 165).
    mirrored->transform().SetLocalScale({-1, 1, 1});
    auto shot = Capture();
    ASSERT_TRUE(shot);
    // The plain sprite spans x 25..75, y 25..75 in screen pixels.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 35, 65), RED));  // top-left stays on top
    EXPECT_TRUE(Near(PixelAt(shot.get(), 65, 65), GREEN));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 35, 35), BLUE));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 65, 35), YELLOW));
    // The mirrored one (x 125..175) has red at the top right.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 165, 65), RED));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 135, 65), GREEN));
    // The gap between the sprites, which end at x 75 and start at x 125, shows the background.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 50), BLACK));
    EXPECT_EQ(render->spritesDrawn(), 2);
}

TEST_F(SpriteDrawingTest, FlipsAndRotationMoveTheQuadrants) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        float zAngle;
        // The colour expected at screen (85, 65), inside the upper left quarter of a sprite that
        // covers 75..125 by 25..75. Unflipped that is red, with green top right, blue bottom left
        // and yellow bottom right. A counter-clockwise quarter turn carries the top right quarter
        // there, hence green.
        Rgba topLeft;
    } cases[] = {
        {"flip x", true, false, 0, GREEN},
        {"flip y", false, true, 0, BLUE},
        {"both", true, true, 0, YELLOW},
        {"quarter turn counter-clockwise", false, false, 90, GREEN},
    };
    SpriteRenderer* r = AddSprite("Quadrants", "quadrants.svg");
    for (const Case& c : cases) {
        // Both flips and the angle are set for each case, so nothing carries over from the case
        // before on the shared renderer.
        r->SetFlipX(c.flipX);
        r->SetFlipY(c.flipY);
        r->transform().SetEulerAngles({0, 0, c.zAngle});
        auto shot = Capture();
        EXPECT_TRUE(Near(PixelAt(shot.get(), 85, 65), c.topLeft)) << c.name;
    }
}

TEST_F(SpriteDrawingTest, ThePivotIsAtTheObjectsPosition) {
    // Corner pivot, 2 x 1.39 units: from the origin up and to the right.
    AddSprite("Corner", "corner_pivot.svg");
    auto shot = Capture();
    EXPECT_TRUE(Near(PixelAt(shot.get(), 102, 52), {0, 255, 255, 255}));
    // Two units are 100 pixels, so the image reaches from x 100 to x 200 and 195 is still inside.
    // The two black checks below sit 3 pixels left of and below the pivot.
    EXPECT_TRUE(Near(PixelAt(shot.get(), 195, 52), {0, 255, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 97, 52), BLACK));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 102, 47), BLACK));
}

struct SortCase {
    const char* name;
    int redOrder;
    float redZ;
    int blueOrder;
    float blueZ;
    Rgba onTop;
};

// Red is created before blue; both cover the centre.
TEST_F(SpriteDrawingTest, SortingOrderThenDepthThenCreationOrder) {
    // The camera stands at z -10, so a smaller z is nearer. In "order beats depth" red is farther
    // away at z 5 than blue at z -5, yet its order of 1 against 0 puts it on top.
    const SortCase cases[] = {
        {"higher order on top", 1, 0, 0, 0, RED},
        {"lower order below", 0, 0, 1, 0, BLUE},
        {"order beats depth", 1, 5, 0, -5, RED},
        {"nearer on top at equal order", 0, -1, 0, 1, RED},
        {"farther below at equal order", 0, 2, 0, 1, BLUE},
        {"later created on top when all equal", 3, 0, 3, 0, BLUE},
    };
    SpriteRenderer* red = AddSprite("Red", "white.svg");
    SpriteRenderer* blue = AddSprite("Blue", "white.svg");
    red->SetColor({1, 0, 0, 1});
    blue->SetColor({0, 0, 1, 1});
    for (const SortCase& c : cases) {
        red->SetSortingOrder(c.redOrder);
        red->transform().SetPosition({0, 0, c.redZ});
        blue->SetSortingOrder(c.blueOrder);
        blue->transform().SetPosition({0, 0, c.blueZ});
        auto shot = Capture();
        EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 50), c.onTop)) << c.name;
        // What is drawn first ends up underneath, so blue on top means red comes first.
        bool redFirst = c.onTop == BLUE;
        EXPECT_EQ(SpriteRenderer::DrawsBefore(*red, *blue), redFirst) << c.name;
        // Asked both ways round, exactly one answer may be true. Even the all-equal case must give
        // a strict order, or sorting could not settle which sprite is on top.
        EXPECT_EQ(SpriteRenderer::DrawsBefore(*blue, *red), !redFirst) << c.name;
    }
}

TEST_F(SpriteDrawingTest, TintMultipliesTheImage) {
    struct Case {
        const char* file;
        Color tint;
        // Each channel is the image times the tint: 255 x 0.5 is about 128 and 255 x 0.25 about
        // 64. Alpha then blends over the opaque black background, so white at half alpha gives 128
        // grey while the screen's own alpha stays 255.
        Rgba expected;
    } cases[] = {
        {"white.svg", {1, 0.5f, 0.25f, 1}, {255, 128, 64, 255}},
        {"white.svg", {1, 1, 1, 0.5f}, {128, 128, 128, 255}},  // half over black
        {"white.svg", {0, 0, 0, 0}, BLACK},
        {"quadrants.svg", {0.5f, 1, 1, 1}, {128, 0, 0, 255}},  // the red quadrant
    };
    SpriteRenderer* r = AddSprite("Tinted", "white.svg");
    for (const auto& c : cases) {
        r->SetSprite(Sprite::Load(RenderData(c.file)));
        r->SetColor(c.tint);
        auto shot = Capture();
        // Pixel (90, 60) is up and left of the centre, which puts it in the red quadrant when the
        // quadrants image is used.
        EXPECT_TRUE(Near(PixelAt(shot.get(), 90, 60), c.expected, 4))
            << c.file << " tint " << c.tint.r << "," << c.tint.g << "," << c.tint.b << "," << c.tint.a;
    }
}

TEST_F(SpriteDrawingTest, OnlyVisibleRenderersOnCulledInLayersAreDrawn) {
    SpriteRenderer* r = AddSprite("Sprite", "white.svg");
    auto centre = [&] {
        auto shot = Capture();
        return PixelAt(shot.get(), 100, 50);
    };
    EXPECT_TRUE(Near(centre(), {255, 255, 255, 255}));
    r->sceneObject().SetLayer(3);
    // Every layer except 3, so the sprite vanishes; the next mask has layer 3 alone and brings it
    // back.
    camera->SetCullingMask(~(1 << 3));
    EXPECT_TRUE(Near(centre(), BLACK));
    camera->SetCullingMask(1 << 3);
    EXPECT_TRUE(Near(centre(), {255, 255, 255, 255}));
    r->SetEnabled(false);
    EXPECT_TRUE(Near(centre(), BLACK));
    r->SetEnabled(true);
    r->sceneObject().SetActive(false);
    EXPECT_TRUE(Near(centre(), BLACK));
    r->sceneObject().SetActive(true);
    // A new background colour shows that the frame was really cleared again and is not left over
    // from the black one before.
    camera->SetBackgroundColor({0, 0, 1, 1});
    // Ten units are 500 pixels right of the centre, far past the 200 pixel screen. The renderer is
    // enabled, active and in the mask again, so the count of 0 below means sprites out of view are
    // skipped, not drawn outside the screen.
    r->transform().SetPosition({10, 0, 0});  // off screen
    EXPECT_TRUE(Near(centre(), BLUE));
    EXPECT_EQ(render->spritesDrawn(), 0);
}

TEST_F(SpriteDrawingTest, OverlaysDrawAfterTheSpritesInAscendingOrder) {
    AddSprite("Sprite", "white.svg");
    std::vector<int> calls;
    auto fill = [&](int tag, SDL_Color c) {
        // The tag and colour are copied because they are parameters of fill and are gone when the
        // callback runs; calls outlives the captures and is shared by reference.
        return [&calls, tag, c](SDL_Renderer* r) {
            calls.push_back(tag);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_FRect rect{90, 40, 20, 20};  // screen pixels, y down from the top
            SDL_RenderFillRectF(r, &rect);
        };
    };
    // Added out of order on purpose. The two overlays at order 5 run in the order they were added,
    // which is why 5 comes before 6 in the expected list.
    render->AddOverlay(10, fill(10, {0, 255, 0, 255}));
    auto removed = render->AddOverlay(5, fill(5, {255, 0, 0, 255}));
    render->AddOverlay(-1, fill(-1, {0, 0, 255, 255}));
    render->AddOverlay(5, [&](SDL_Renderer*) {
        // Recorded before throwing, so the list shows that this overlay was reached. Overlay 10
        // must still run after it: one failing overlay is logged and does not end the frame.
        calls.push_back(6);
        throw std::runtime_error("a broken canvas");
    });
    LogCapture log;
    auto shot = Capture();
    EXPECT_EQ(calls, (std::vector<int>{-1, 5, 6, 10}));
    EXPECT_TRUE(Near(PixelAt(shot.get(), 100, 50), GREEN));
    EXPECT_EQ(log.Count(LogLevel::Error, "a broken canvas"), 1u);
    // The token removes just its own overlay; the other one at order 5 stays.
    render->RemoveOverlay(removed);
    calls.clear();
    Capture();
    EXPECT_EQ(calls, (std::vector<int>{-1, 6, 10}));
}

TEST_F(SpriteDrawingTest, ABrokenSpriteFileIsLoggedOnceAndDrawsNothing) {
    TempDir assets;
    std::filesystem::create_directories(assets / "Sprites");
    { std::ofstream(assets / "Sprites/Broken.svg") << "<svg>not an image"; }
    // The reference "Sprites/Broken" is resolved against the asset root, so the root has to point
    // at the temporary folder before the sprite is looked up.
    Assets::SetRoot(assets.path());
    SceneObject& o = runtime.CreateObject("Broken");
    auto* r = o.AddComponent<SpriteRenderer>();
    JSON fields = JSON::parse(R"({"_sprite": {"sprite": "Sprites/Broken"}, "_color": [1, 0, 0, 1], "_sortingOrder": 4,
                                  "_flipX": true})");
    ReadContext ctx("test");
    FieldsOf<SpriteRenderer>().ReadObject(r, fields, ctx, JSONPath());
    EXPECT_EQ(r->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(r->sortingOrder(), 4);
    EXPECT_TRUE(r->flipX());

    // Capturing starts after the fields are read and still sees the error, so reading the
    // reference does not yet load the file.
    LogCapture log;
    // A headless frame draws only when a screenshot is due, so this makes the first frame really
    // meet the broken sprite. The second frame and the sprite() call below must not log the error
    // again.
    render->ScheduleScreenshot(1, assets / "shot.png");
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    EXPECT_EQ(r->sprite(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken.svg"), 1u);
    EXPECT_TRUE(std::filesystem::exists(assets / "shot.png"));
    // The root is static and would otherwise still name the temporary folder in later tests.
    Assets::SetRoot(std::string(Assets::DEFAULT_ROOT));
}

// ------------------------------------------------------------- screenshots

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, HeadlessScreenshotWritesAPngOfTheScreenInItsFrame) {
    TempDir dir;
    SpriteRenderer* r = AddSprite("Sprite", "white.svg", {1.5f, 0.5f, 0});
    r->SetColor({1, 0.5f, 0, 1});
    camera->SetBackgroundColor({0, 0, 1, 1});
    // Two files for the same frame must both be written. The one for frame 50 is never reached and
    // should be the single screenshot still pending at the end.
    render->ScheduleScreenshot(2, dir / "two.png");
    render->ScheduleScreenshot(2, dir / "also-two.png");
    render->ScheduleScreenshot(50, dir / "never.png");

    runtime.Frame(0.1f);
    EXPECT_FALSE(std::filesystem::exists(dir / "two.png"));
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    EXPECT_TRUE(std::filesystem::exists(dir / "also-two.png"));
    EXPECT_EQ(render->pendingScreenshotCount(), 1u);

    SDL_Surface* png = IMG_Load((dir / "two.png").c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 200);
    EXPECT_EQ(png->h, 100);
    // World (1.5, 0.5) is screen (175, 75): the upper right quarter.
    EXPECT_TRUE(Near(PixelAt(png, 175, 75), {255, 128, 0, 255}));
    // The sprite covers x 150..200 and y 50..100, so this point lies below it and the next one to
    // its left; both show the background.
    EXPECT_TRUE(Near(PixelAt(png, 175, 20), BLUE));
    EXPECT_TRUE(Near(PixelAt(png, 20, 75), BLUE));
    SDL_FreeSurface(png);
}

TEST_F(ScreenshotTest, HeadlessFramesWithoutAScreenshotDecodeNothing) {
    SpriteRenderer* r = AddSprite("Sprite", "circle.svg");
    for (int i = 0; i < 3; ++i) runtime.Frame(0.1f);
    // With no screenshot due there is nothing to draw, so the pixels are never decoded.
    EXPECT_EQ(r->sprite()->decodedLevels(), 0u);
    EXPECT_FLOAT_EQ(r->bounds().size().x, 1.0f);  // sizes are known all the same
}

TEST_F(ScreenshotTest, AnUnwritablePathIsLogged) {
    AddSprite("Sprite", "white.svg");
    render->ScheduleScreenshot(1, "/nonexistent-folder/shot.png");
    // The path is tried only when its frame runs, so capturing from here is early enough. The
    // failure becomes a log entry and the frame finishes.
    LogCapture log;
    runtime.Frame(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error, "nonexistent-folder"), 1u);
}

TEST_F(ScreenshotTest, TheScreenshotFollowsTheScreenSize) {
    TempDir dir;
    AddSprite("Sprite", "white.svg");
    // Draws once at 200 x 100 so that a renderer of the old size exists; without it there would be
    // nothing to release after the resize.
    Capture();
    int released = 0;
    EventToken token = render->rendererReleased.Subscribe([&](SDL_Renderer*) { ++released; });
    Application::SetScreenSize(64, 48);
    render->ScheduleScreenshot(1, dir / "small.png");
    runtime.Frame(0.1f);
    SDL_Surface* png = IMG_Load((dir / "small.png").c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 64);
    EXPECT_EQ(png->h, 48);
    EXPECT_EQ(released, 1);  // the old size's renderer, with its textures
    // The callback refers to a local counter, while the render system lives on in the fixture, so
    // the subscription has to end before this body does.
    render->rendererReleased.Unsubscribe(token);
    // 48 pixels show 2 units: the 1-unit sprite covers the middle half.
    EXPECT_TRUE(Near(PixelAt(png, 32, 24), {255, 255, 255, 255}));
    // At 24 pixels per unit the sprite covers y 12..36, so row 4 is background below it.
    EXPECT_TRUE(Near(PixelAt(png, 32, 4), BLACK));
    SDL_FreeSurface(png);
}

}  // namespace
