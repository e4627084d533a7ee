// Both sprite users (the world's SpriteRenderer and the UI's Image) keep
// their sprite through one binding; these cases run against each.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/graphics/Image.hpp"

using namespace engine;
using engine::testing::RenderData;

namespace {

template <typename T>
class SpriteBindingTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetRoot(std::string(HAULSTEAD_TEST_DATA) + "/render"); }
    void TearDown() override { Assets::SetRoot(std::string(Assets::DEFAULT_ROOT)); }

    /// Writes the reference the way scene and template loading does.
    void WriteReference(T& user, const std::string& sprite) {
        ReadContext ctx("test");
        FieldsOf<T>().ReadObject(&user, JSON{{"_sprite", {{"sprite", sprite}}}}, ctx, JSONPath());
    }

    Runtime runtime;
    T& user = *runtime.CreateObject("User").template AddComponent<T>();
};

using SpriteUsers = ::testing::Types<SpriteRenderer, Image>;
TYPED_TEST_SUITE(SpriteBindingTest, SpriteUsers);

TYPED_TEST(SpriteBindingTest, TheSpriteFollowsTheReferenceTheLoadersWrite) {
    EXPECT_EQ(this->user.sprite(), nullptr);
    this->WriteReference(this->user, "circle");
    ASSERT_NE(this->user.sprite(), nullptr);
    EXPECT_EQ(this->user.sprite()->assetPath(), "circle");
    // Over a sprite set in code too: the newer reference wins.
    this->user.SetSprite(Sprite::Load(RenderData("white.svg")));
    this->WriteReference(this->user, "arrow");
    ASSERT_NE(this->user.sprite(), nullptr);
    EXPECT_EQ(this->user.sprite()->assetPath(), "arrow");
}

TYPED_TEST(SpriteBindingTest, ASpriteSetInCodeIsKeptAndNamesItsFile) {
    std::shared_ptr<Sprite> file = Sprite::Load(SpriteRef::Load("quadrants"));
    ASSERT_NE(file, nullptr);
    this->user.SetSprite(file);
    EXPECT_EQ(this->user.sprite(), file);
    // Cloning copies fields only: the reference must name the same file.
    JSON written;
    WriteContext ctx;
    FieldsOf<TypeParam>().WriteObject(&this->user, written, ctx);
    EXPECT_EQ(written["_sprite"]["sprite"], "quadrants");

    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    std::shared_ptr<Sprite> made = Sprite::FromSurface(pixels);
    ASSERT_NE(made, nullptr);
    this->user.SetSprite(made);
    EXPECT_EQ(this->user.sprite(), made);  // no file to reload from, and none is looked for
    this->user.SetSprite(nullptr);
    EXPECT_EQ(this->user.sprite(), nullptr);
}

}  // namespace
