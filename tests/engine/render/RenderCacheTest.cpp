// The decoded pixels and textures of sprites are a bounded cache: few
// levels per sprite, rasters no larger than the target needs, and nothing
// kept that has not been drawn for a while; what was dropped is decoded
// again, and looks the same.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/TextureCache.hpp"

using namespace engine;
using engine::testing::Near;
using engine::testing::PixelAt;
using engine::testing::RenderData;
using engine::testing::RenderFixture;
using engine::testing::Rgba;
using namespace engine::testing::colours;
using engine::testing::SurfacePtr;

namespace {

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(RasterSizeTest, LevelsScaleTheNaturalSizeWithinTheLimit) {
    auto sprite = Sprite::Load(RenderData("corner_pivot.svg"));  // 96 x 66.67
    ASSERT_TRUE(sprite);
    struct Case {
        int level, maxSide, w, h;
    } cases[] = {
        {0, Sprite::MAX_TEXTURE_SIZE, 96, 67},
        {1, Sprite::MAX_TEXTURE_SIZE, 192, 133},
        {-1, Sprite::MAX_TEXTURE_SIZE, 48, 33},
        {3, Sprite::MAX_TEXTURE_SIZE, 768, 533},
        {3, 400, 400, 278},
        {9, 100000, 768, 533},  // levels and limits clamp
        {0, 48, 48, 33},
    };
    for (const Case& c : cases) {
        auto [w, h] = sprite->RasterSize(c.level, c.maxSide);
        EXPECT_EQ(w, c.w) << c.level << " " << c.maxSide;
        EXPECT_EQ(h, c.h) << c.level << " " << c.maxSide;
        SDL_Surface* pixels = sprite->Pixels(c.level, c.maxSide);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->w, c.w);
        EXPECT_EQ(pixels->h, c.h);
    }
    Sprite::ClearCache();
}

TEST(TextureCacheTest, TheRasterLimitIsTwiceTheTargetWithinTheSpriteLimit) {
    EXPECT_EQ(TextureCache::RasterLimitFor(1280, 720), 2560);
    EXPECT_EQ(TextureCache::RasterLimitFor(720, 1280), 2560);
    EXPECT_EQ(TextureCache::RasterLimitFor(3840, 2160), Sprite::MAX_TEXTURE_SIZE);
    EXPECT_EQ(TextureCache::RasterLimitFor(1, 1), 64);
}

TEST(SpritePixelsTest, ASpriteKeepsTheLevelsOfThisFrameAndOneOtherAndOldOnesGo) {
    auto sprite = Sprite::Create(RenderData("quadrants.svg"), 100, {0.5f, 0.5f});
    ASSERT_TRUE(sprite);
    std::uint64_t frame = 1000;
    // One level a frame, up and down the whole range.
    for (int round = 0; round < 3; ++round) {
        for (int level = Sprite::MIN_LEVEL; level <= Sprite::MAX_LEVEL; ++level) {
            Sprite::BeginFrame(++frame);
            ASSERT_NE(sprite->Pixels(level), nullptr);
            EXPECT_LE(sprite->decodedLevels(), 1 + Sprite::KEEP_OTHER_LEVELS) << level;
        }
    }
    // Several levels in one frame all stay (no decoding twice in a frame).
    Sprite::BeginFrame(++frame);
    for (int level = 0; level <= 3; ++level) ASSERT_NE(sprite->Pixels(level), nullptr);
    EXPECT_EQ(sprite->decodedLevels(), 4u);
    SDL_Surface* kept = sprite->Pixels(2);
    EXPECT_EQ(sprite->decodedLevels(), 4u);
    EXPECT_EQ(kept, sprite->Pixels(2));

    // Not used for long enough: freed, then decoded again, the same.
    Sprite::BeginFrame(frame + Sprite::KEEP_FRAMES);
    EXPECT_EQ(sprite->decodedLevels(), 4u);
    Sprite::BeginFrame(frame + Sprite::KEEP_FRAMES + 1);
    EXPECT_EQ(sprite->decodedLevels(), 0u);
    SDL_Surface* again = sprite->Pixels(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, 100);
    EXPECT_TRUE(Near(PixelAt(again, 25, 75), RED));
    EXPECT_TRUE(Near(PixelAt(again, 75, 25), YELLOW));
    Sprite::BeginFrame(0);
}

TEST(SpritePixelsTest, PixelsMadeInCodeAreNeverDropped) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    auto sprite = Sprite::FromSurface(s);
    ASSERT_TRUE(sprite);
    Sprite::BeginFrame(1);
    Sprite::BeginFrame(1 + 10 * Sprite::KEEP_FRAMES);
    sprite->ReleasePixels();
    ASSERT_EQ(sprite->Pixels(0), s);
    EXPECT_TRUE(Near(PixelAt(s, 1, 1), GREEN, 0));
    Sprite::BeginFrame(0);
}

// Many scenes of sprites, each shown at many zooms: what is cached stays
// within what one scene's sprites can need, and a sprite shown again after
// it was dropped is drawn exactly as before.
class RenderCacheTest : public RenderFixture {
protected:
    ~RenderCacheTest() override { Sprite::BeginFrame(0); }
    void Frames(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) runtime.Frame(1.0f / 60);
    }
    std::size_t CachedBytes() const { return Sprite::cachedRasterBytes() + render->cachedTextureBytes(); }
};

TEST_F(RenderCacheTest, ManyScenesAndZoomsStayWithinABoundAndDropsAreDecodedAgain) {
    constexpr int SPRITES = 4;
    constexpr float ZOOMS[] = {8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.1f, 0.05f, 0.5f, 2.0f};
    // 200 x 100 screen: rasters at most 400 pixels a side, 4 bytes a pixel.
    constexpr std::size_t MOST_PER_RASTER = 400 * 400 * 4;
    // Per sprite: this level and one other, as textures, or as pixels
    // where it is drawn cut and magnified (the farthest zooms).
    constexpr std::size_t MOST_RASTERS = 2 * SPRITES * (1 + Sprite::KEEP_OTHER_LEVELS);
    constexpr std::size_t BOUND = MOST_RASTERS * MOST_PER_RASTER;
    const char* files[] = {"quadrants.svg", "circle.svg", "rounded_box.svg", "arrow.svg"};

    SurfacePtr first(nullptr, &SDL_FreeSurface);
    for (int scene = 0; scene < 12; ++scene) {
        std::vector<SceneObject*> objects;
        for (int i = 0; i < SPRITES; ++i) {
            // Unshared sprites: each scene brings sprites never seen before.
            SceneObject& o = runtime.CreateObject("Sprite");
            o.transform().SetPosition({static_cast<float>(i) * 0.3f - 0.45f, 0, 0});
            auto* r = o.AddComponent<SpriteRenderer>();
            r->SetSprite(Sprite::Create(RenderData(files[i]), 100, {0.5f, 0.5f}));
            objects.push_back(&o);
        }
        for (float zoom : ZOOMS) {
            camera->SetOrthographicSize(zoom);
            Frames(1);
            SurfacePtr frame = Capture();
            ASSERT_TRUE(frame);
            EXPECT_LE(Sprite::cachedRasterCount() + render->cachedTextureCount(), MOST_RASTERS)
                << "scene " << scene << " zoom " << zoom;
            EXPECT_LE(CachedBytes(), BOUND) << "scene " << scene << " zoom " << zoom;
        }
        for (SceneObject* o : objects) runtime.DestroyImmediate(*o);
        // The next scene comes after the old sprites have aged out.
        Frames(Sprite::KEEP_FRAMES + 1);
    }
    SurfacePtr empty = Capture();
    EXPECT_EQ(Sprite::cachedRasterCount(), 0u);
    EXPECT_EQ(render->cachedTextureCount(), 0u);

    // A shared sprite drawn, dropped, and drawn again at the same zoom.
    SpriteRenderer* r = AddSprite("Quadrants", "quadrants.svg");
    camera->SetOrthographicSize(0.8f);
    Frames(1);
    SurfacePtr before = Capture();
    ASSERT_TRUE(before);
    EXPECT_EQ(r->sprite()->decodedLevels() + render->cachedTextureCount(), 1u);
    r->SetEnabled(false);
    Frames(Sprite::KEEP_FRAMES + 1);
    SurfacePtr hidden = Capture();
    EXPECT_EQ(r->sprite()->decodedLevels(), 0u);
    EXPECT_EQ(render->cachedTextureCount(), 0u);
    r->SetEnabled(true);
    Frames(1);
    SurfacePtr after = Capture();
    ASSERT_TRUE(after);
    EXPECT_TRUE(SamePixels(before.get(), after.get()));
    EXPECT_TRUE(Near(PixelAt(after.get(), 80, 70), RED));
    EXPECT_TRUE(Near(PixelAt(after.get(), 120, 30), YELLOW));
}

TEST_F(RenderCacheTest, ASpriteFarLargerThanTheScreenIsRasterisedAtTheLimitAndHeldOnce) {
    // Zoomed in 40 times: the level asks for 8 x 100 pixels, the limit of a
    // 200 x 100 target is 400. Upright, it is copied from its texture;
    // turned, cut and magnified, the software renderer draws it from its
    // pixels and makes no texture. Either way one copy is held.
    struct Case {
        const char* name;
        float angle;
        std::size_t textures, rasters;
    } cases[] = {{"upright", 0, 1, 0}, {"turned", 30, 0, 1}};
    for (const Case& c : cases) {
        SpriteRenderer* r = AddSprite(c.name, "quadrants.svg");
        r->transform().SetLocalEulerAngles({0, 0, c.angle});
        camera->SetOrthographicSize(0.025f);
        Frames(1);
        SurfacePtr zoomed = Capture();
        ASSERT_TRUE(zoomed);
        EXPECT_EQ(render->cachedTextureCount(), c.textures) << c.name;
        EXPECT_EQ(Sprite::cachedRasterCount(), c.rasters) << c.name;
        EXPECT_EQ(CachedBytes(), 400u * 400u * 4u) << c.name;
        if (c.angle == 0) {
            // The centre of the screen is where the four quadrants meet.
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 20, 80), RED));
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 180, 80), GREEN));
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 20, 20), BLUE));
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 180, 20), YELLOW));
        } else {
            // Turned a twelfth left, the quadrants' edges run at 30 and 120 degrees.
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 60, 73), RED)) << c.name;      // 150 degrees
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 112, 95), GREEN)) << c.name;   // 75 degrees
            EXPECT_TRUE(Near(PixelAt(zoomed.get(), 190, 50), YELLOW)) << c.name;  // 0 degrees
        }

        // Wholly on the screen it is drawn from a texture, its pixels freed.
        camera->SetOrthographicSize(1.0f);
        Frames(Sprite::KEEP_FRAMES + 1);
        SurfacePtr whole = Capture();
        ASSERT_TRUE(whole);
        EXPECT_EQ(Sprite::cachedRasterCount(), 0u) << c.name;
        EXPECT_EQ(render->cachedTextureCount(), 1u) << c.name;
        if (c.angle == 0) {
            EXPECT_TRUE(Near(PixelAt(whole.get(), 90, 60), RED));
            EXPECT_TRUE(Near(PixelAt(whole.get(), 110, 40), YELLOW));
        }
        runtime.DestroyImmediate(r->sceneObject());
        Frames(Sprite::KEEP_FRAMES + 1);
        SurfacePtr none = Capture();
        EXPECT_EQ(CachedBytes(), 0u) << c.name;
    }
}

}  // namespace
