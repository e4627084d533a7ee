/*
 * Checks that Approximately scales its tolerance with the size of its arguments. A difference of
 * 0.0005 passes at 1000, while 0.000002 already fails at 1. Next to zero, just the smallest
 * denormal steps count as equal.
 */
#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(MathTest, ApproximatelyIsRelativeWithATinyFloorNearZero) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0f + 5e-7f, true},
        {1.0f, 1.0f + 2e-6f, false},
        {1000.0f, 1000.0005f, true},
        {1000.0f, 1000.01f, false},
        {-3.5f, -3.5f, true},
        {1.7777778f, 1.7777777f, true},  // two screen ratios a rounding apart
        {1.7777778f, 1.7785f, false},
        {0.0f, 0.0f, true},
        {0.0f, 1e-6f, false},  // no fixed tolerance near zero
        {0.0f, 1e-30f, false},
        {0.0f, tiny, true},
        {0.0f, 8 * tiny, false},
        {std::numeric_limits<float>::infinity(), 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // The result must not depend on which argument sets the scale, so the table runs in both
        // directions.
        EXPECT_EQ(Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a << " (swapped)";
    }
}

}  // namespace
}  // namespace engine
