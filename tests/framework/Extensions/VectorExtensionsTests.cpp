/*
 * Checks the vector helpers that replace single components or convert between vector types. The
 * setters return a new vector, and the conversions to whole numbers must give a defined result for
 * each float, including values beyond the int range, infinities and NaN.
 */
#include "framework/Extensions/VectorExtensions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Tavelic::Extensions {
namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

TEST(VectorExtensionsTest, SettersReplaceOnlyTheNamedComponents) {
    // Three different values, so that a swapped or wrongly copied component shows up.
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::SetX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::SetY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::SetZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(VectorExtensions::SetXY(v, 8, 9), Vector3(8, 9, 3));
    EXPECT_EQ(VectorExtensions::SetXZ(v, 8, 9), Vector3(8, 2, 9));
    EXPECT_EQ(VectorExtensions::SetYZ(v, 8, 9), Vector3(1, 8, 9));
    EXPECT_EQ(VectorExtensions::ToVector2XY(v), Vector2(1, 2));
    EXPECT_EQ(VectorExtensions::ToVector2XZ(v), Vector2(1, 3));
    EXPECT_EQ(VectorExtensions::ToVector2YZ(v), Vector2(2, 3));
    EXPECT_EQ(VectorExtensions::ToVector2(Vector2Int(-4, 7)), Vector2(-4, 7));
}

TEST(VectorExtensionsTest, IntegerConversionsTruncateTowardZeroAndSaturate) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    struct Case {
        Vector2 in;
        Vector2Int expected;
    };
    // The fraction is dropped, so -1.9 gives -1 and not -2. 3e9 lies above the int maximum of
    // 2147483647 and ends there; NaN has no nearest integer and gives 0. A bare cast would be
    // undefined behaviour for these last values.
    const Case cases[] = {
        {{1.9f, -1.9f}, {1, -1}},    {{2.75f, -0.5f}, {2, 0}},  {{-0.0f, 0.99f}, {0, 0}},
        {{3e9f, -3e9f}, {max, min}}, {{inf, -inf}, {max, min}}, {{std::nanf(""), 5.0f}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.x) + ", " + std::to_string(c.in.y));
        EXPECT_EQ(VectorExtensions::ToVector2Int(c.in), c.expected);
        const Vector3 v3 = VectorExtensions::ToVector3(c.in);
        // ToVector3 must agree with ToVector2Int, and it leaves z at 0.
        EXPECT_EQ(v3, Vector3(static_cast<float>(c.expected.x), static_cast<float>(c.expected.y), 0));
        // Whole numbers come out positive zero, never -0.
        EXPECT_FALSE(std::signbit(v3.y) && v3.y == 0.0f);
    }
}

}  // namespace
}  // namespace Tavelic::Extensions
