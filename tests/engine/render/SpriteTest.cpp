/*
 * Covers how sprites get their size and settings from a file header, and how their pixels are
 * decoded later on request. The SVG cases call the header parser directly with text; the rest go
 * through Sprite::Load and its static cache, where a repeated load returns the same object and a
 * failed one is remembered. Tests that load sprites clear that cache at the end, so none depends
 * on what ran before. decodedLevels tells whether pixels have been produced yet.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/io/TempDir.hpp"
#include "engine/render/ImageInfo.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/Sprite.hpp"

using namespace engine;
using engine::testing::RenderData;
using engine::testing::TempDir;

namespace {

struct SvgCase {
    const char* name;
    const char* text;
    float width, height;
    float pixelsPerUnit;  // 0: not given
    Vector2 pivot;        // (-1, -1): not given
};

TEST(SvgInfoTest, ReadsSizeAndSpriteSettingsFromTheRootElement) {
    // Sizes come out in pixels at 96 per inch: 1in is 96, and 72pt is also one inch. In the
    // percent case only the width falls back to the viewBox, giving 10, while the height keeps its
    // own 50. The tag inside the comment would give 1 x 1 if it were not skipped.
    const SvgCase cases[] = {
        {"plain", R"(<svg width="120" height="40"></svg>)", 120, 40, 0, {-1, -1}},
        {"units", R"(<svg xmlns="x" width="1in" height="72pt">)", 96, 96, 0, {-1, -1}},
        {"viewBox only", R"(<svg viewBox="0 0 300, 150">)", 300, 150, 0, {-1, -1}},
        {"percent falls back to viewBox", R"(<svg width="100%" height="50" viewBox="0 0 10 20">)", 10, 50, 0, {-1, -1}},
        {"after declaration and comment",
         "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<svg\n width='64' height='32'\n "
         "data-pixels-per-unit='32' data-pivot='0.25 1'>",
         64,
         32,
         32,
         {0.25f, 1}},
        {"data names are not confused with size", R"(<svg data-width="5" width="8" height="9">)", 8, 9, 0, {-1, -1}},
    };
    for (const SvgCase& c : cases) {
        std::string error;
        auto info = detail::ParseSvgInfo(c.text, error);
        ASSERT_TRUE(info) << c.name << ": " << error;
        EXPECT_NEAR(info->width, c.width, 1e-3f) << c.name;
        EXPECT_NEAR(info->height, c.height, 1e-3f) << c.name;
        // Checked in both directions: a setting the file leaves out must be reported as absent,
        // not filled in with a default here.
        EXPECT_EQ(info->pixelsPerUnit.has_value(), c.pixelsPerUnit > 0) << c.name;
        if (c.pixelsPerUnit > 0) {
            EXPECT_FLOAT_EQ(*info->pixelsPerUnit, c.pixelsPerUnit) << c.name;
        }
        EXPECT_EQ(info->pivot.has_value(), c.pivot.x >= 0) << c.name;
        // Both conditions are needed so that an unexpected or absent pivot is reported once above
        // and never dereferenced.
        if (info->pivot && c.pivot.x >= 0) {
            EXPECT_EQ(*info->pivot, c.pivot) << c.name;
        }
    }
}

TEST(SvgInfoTest, RejectsFilesWithoutAUsableRoot) {
    // In turn: no text, another root, no size at all, a zero width, a tag name that merely starts
    // with svg, and a tag that is never closed.
    const char* bad[] = {"",
                         "<html></html>",
                         "<svg>",
                         R"(<svg width="0" height="10">)",
                         R"(<svgx width="1" height="1">)",
                         "<svg width=\"1\" height=\"1\""};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(detail::ParseSvgInfo(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SpriteTest, SizePivotAndPixelsPerUnitComeFromTheFile) {
    auto s = Sprite::Load(RenderData("corner_pivot.svg"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVector());
    EXPECT_NEAR(s->width(), 96, 1e-3f);
    EXPECT_NEAR(s->height(), 66.6667f, 1e-3f);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 48);
    EXPECT_EQ(s->pivot(), Vector2(0, 0));
    // 96 pixels at 48 per unit are 2 units.
    EXPECT_NEAR(s->size().x, 2.0f, 1e-5f);
    EXPECT_EQ(s->localMin(), Vector2(0, 0));

    auto centred = Sprite::Load(RenderData("white.svg"));
    ASSERT_TRUE(centred);
    EXPECT_FLOAT_EQ(centred->pixelsPerUnit(), Sprite::DEFAULT_PIXELS_PER_UNIT);
    // With no pivot in the file it is the centre, so a one-unit sprite reaches half a unit each
    // way.
    EXPECT_EQ(centred->localMin(), Vector2(-0.5f, -0.5f));
    EXPECT_EQ(centred->localMax(), Vector2(0.5f, 0.5f));
    // Loading reads the header only.
    EXPECT_EQ(centred->decodedLevels(), 0u);
    Sprite::ClearCache();
}

TEST(SpriteTest, TheSameFileGivesTheSameSprite) {
    auto a = Sprite::Load(RenderData("circle.svg"));
    auto b = Sprite::Load(RenderData("circle.svg"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Sprite::Load(RenderData("white.svg")));
    Sprite::ClearCache();
    // Holding on to the old sprite keeps its address in use, so a different pointer proves the
    // file was loaded anew.
    EXPECT_NE(a, Sprite::Load(RenderData("circle.svg")));
    Sprite::ClearCache();
}

TEST(SpriteTest, MissingOrBrokenFilesAreLoggedOnceAndGiveNoSprite) {
    TempDir dir;
    { std::ofstream(dir / "broken.svg") << "<svg width=\"10\">"; }
    { std::ofstream(dir / "short.png") << "\x89PNG\r\n\x1a\n"; }
    LogCapture log;
    // Three rounds against one expected log entry per file: the failure itself is cached, so a
    // sprite asked for every frame does not flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sprite::Load(dir / "missing.svg"), nullptr);
        EXPECT_EQ(Sprite::Load(dir / "broken.svg"), nullptr);
        EXPECT_EQ(Sprite::Load(dir / "short.png"), nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "missing.svg"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.svg"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "short.png"), 1u);
    Sprite::ClearCache();
}

TEST(SpriteTest, PngSizeComesFromItsHeaderAndPixelsDecodeOnDemand) {
    TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "tile.png").c_str()), 0);
    SDL_FreeSurface(s);

    auto sprite = Sprite::Load(dir / "tile.png");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->isVector());
    EXPECT_FLOAT_EQ(sprite->width(), 30);
    EXPECT_FLOAT_EQ(sprite->height(), 20);
    EXPECT_EQ(sprite->decodedLevels(), 0u);
    // A bitmap has one resolution only, so any scale maps to level 0, and asking for level 2 below
    // still gives the 30 pixel image.
    EXPECT_EQ(sprite->LevelFor(5.0f), 0);
    SDL_Surface* pixels = sprite->Pixels(2);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, 30);
    // PNG is lossless and the tile is one flat colour, so no tolerance is allowed.
    EXPECT_TRUE(Near(engine::testing::PixelAt(pixels, 0, 0), {10, 20, 30, 255}, 0));
    Sprite::ClearCache();
}

TEST(SpriteTest, VectorSpritesRasteriseAtPowerOfTwoLevels) {
    auto sprite = Sprite::Load(RenderData("white.svg"));
    ASSERT_TRUE(sprite);
    struct Case {
        float scale;
        int level;
    } cases[] = {{1.0f, 0},
                 {0.9f, 0},
                 {1.01f, 1},
                 {2.0f, 1},
                 {0.3f, -1},
                 {100.0f, Sprite::MAX_LEVEL},
                 {0.001f, Sprite::MIN_LEVEL},
                 {0.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(sprite->LevelFor(c.scale), c.level) << c.scale;
    SDL_Surface* doubled = sprite->Pixels(1);
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->w, 200);
    EXPECT_EQ(doubled->h, 200);
    // The same pointer comes back and the count stays at 1, so a level is rasterised once and then
    // kept by the sprite.
    EXPECT_EQ(sprite->Pixels(1), doubled);
    EXPECT_EQ(sprite->decodedLevels(), 1u);
    Sprite::ClearCache();
}

}  // namespace
