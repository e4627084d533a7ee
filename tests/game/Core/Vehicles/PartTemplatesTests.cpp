#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"
#include "game/GameComponents.hpp"
#include "tests/game/Core/Vehicles/VehicleTestParts.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {
namespace {

class PartTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::UseTestTemplates(); }
    void TearDown() override { Testing::StopUsingTestTemplates(); }
    engine::Runtime runtime;
};

// The field names the templates use reach the components, and a block made
// from a template numbers its points over what the file stored.
TEST_F(PartTemplatesTest, BlockFromTemplateHasItsTypeAndNumberedPoints) {
    auto hub = engine::TemplateRef<BlockBase>::Load("Templates/Test/Hub");
    BlockBase* block = engine::Instantiate(hub);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->blockType(), Static::BlockType::Hub);
    ASSERT_EQ(block->blockConnectionPoints().size(), 2u);
    ASSERT_EQ(block->wheelConnectionPoints().size(), 1u);
    EXPECT_EQ(block->blockConnectionPoints()[0]->index(), 0);
    EXPECT_EQ(block->blockConnectionPoints()[1]->index(), 1);
    EXPECT_EQ(block->blockConnectionPoints()[1]->block(), block);
    EXPECT_EQ(block->wheelConnectionPoints()[0]->block(), block);

    // Each copy has points of its own.
    BlockBase* other = engine::Instantiate(hub);
    EXPECT_NE(other->blockConnectionPoints()[0].Get(), block->blockConnectionPoints()[0].Get());
    EXPECT_EQ(other->blockConnectionPoints()[0]->block(), other);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Vehicles
