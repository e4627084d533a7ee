/*
 * Checks the conversion of a layer index or layer name into a 32-bit mask with a single bit set.
 * Input that matches no layer must give 0, which selects nothing, together with one logged error,
 * so each test watches the log beside the result.
 */
#include "framework/Helpers/LayerHelper.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"

namespace Tavelic::Helpers {
namespace {

class LayerHelperTest : public ::testing::Test {
protected:
    // Resetting beforehand too keeps the tests independent of names that other code in the same
    // process has left behind.
    void SetUp() override { engine::LayerMask::ResetNames(); }
    void TearDown() override { engine::LayerMask::ResetNames(); }
};

TEST_F(LayerHelperTest, IndexGivesOneBit) {
    struct Case {
        std::int32_t index;
        std::int32_t mask;
    };
    // Index 5 gives 1 shifted by 5, which is 32. Index 31 lands on the sign bit, so its mask is
    // the smallest int32 value.
    const Case cases[] = {
        {0, 1},
        {5, 32},
        {30, 1 << 30},
        {31, std::numeric_limits<std::int32_t>::min()},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(LayerHelper::ConvertIndexToMask(c.index), c.mask);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LayerHelperTest, IndexOutsideTheLayersGivesNoBitAndAnError) {
    // Shifting by 32 or more, or by a negative count, is undefined in C++; hardware that uses only
    // the low five bits would turn 33 into layer 1. The range must therefore be checked before the
    // shift.
    for (std::int32_t index : {32, 33, 64, -1, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(index);
        // A fresh capture for each index keeps the expected count at exactly one.
        engine::LogCapture log;
        EXPECT_EQ(LayerHelper::ConvertIndexToMask(index), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::to_string(index)), 1u);
    }
}

TEST_F(LayerHelperTest, NameIsLookedUpInTheLayerTable) {
    engine::LayerMask::SetLayerName(31, "Vehicle");
    engine::LogCapture log;
    EXPECT_EQ(LayerHelper::ConvertNameToMask("UI"), 1 << engine::UI_LAYER);
    EXPECT_EQ(LayerHelper::ConvertNameToMask("Default"), 1);
    EXPECT_EQ(LayerHelper::ConvertNameToMask("Vehicle"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LayerHelperTest, UnknownNameGivesNoBitAndAnError) {
    for (const char* name : {"NoSuchLayer", ""}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        EXPECT_EQ(LayerHelper::ConvertNameToMask(name), 0);
        // The name is searched for with its quotes, so even an empty name is visible in the
        // message.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("\"") + name + "\""), 1u);
    }
}

}  // namespace
}  // namespace Tavelic::Helpers
