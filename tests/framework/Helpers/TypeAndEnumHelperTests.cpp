/*
 * Checks two compile-time helpers: a test for plain value types and strings, and the listing of an
 * enumeration's members in sorted order. The type checks are static_asserts, so a failure stops
 * the build rather than a test run. Enumerations can be listed only through a specialization of
 * EnumMembers, which must come before the first use of that type.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Helpers/EnumHelper.hpp"
#include "framework/Helpers/TypeHelper.hpp"

namespace Tavelic::Helpers {
namespace {

// Has no EnumMembers specialization, so it also serves below as the enumeration that cannot be
// listed.
enum class Color : int { Red = 1 };
struct Plain {};

static_assert(TypeHelper::IsPrimitiveOrString<bool>());
static_assert(TypeHelper::IsPrimitiveOrString<char>());
static_assert(TypeHelper::IsPrimitiveOrString<char16_t>());
static_assert(TypeHelper::IsPrimitiveOrString<std::int8_t>());
static_assert(TypeHelper::IsPrimitiveOrString<std::uint64_t>());
static_assert(TypeHelper::IsPrimitiveOrString<std::int32_t>());
static_assert(TypeHelper::IsPrimitiveOrString<std::intptr_t>());
static_assert(TypeHelper::IsPrimitiveOrString<std::size_t>());
static_assert(TypeHelper::IsPrimitiveOrString<float>());
// Const does not change the answer.
static_assert(TypeHelper::IsPrimitiveOrString<const double>());
static_assert(TypeHelper::IsPrimitiveOrString<std::string>());
static_assert(!TypeHelper::IsPrimitiveOrString<long double>());
static_assert(!TypeHelper::IsPrimitiveOrString<Color>());
static_assert(!TypeHelper::IsPrimitiveOrString<Plain>());
// Only std::string counts as a string; views and character pointers, which do not own their text,
// are refused.
static_assert(!TypeHelper::IsPrimitiveOrString<std::string_view>());
static_assert(!TypeHelper::IsPrimitiveOrString<const char*>());
static_assert(!TypeHelper::IsPrimitiveOrString<int*>());

// Declared out of order, with a negative member and two members of equal value.
enum class Mixed : std::int32_t { Late = 7, Negative = -1, Early = 2, AlsoEarly = 2, Zero = 0 };
// 200 does not fit a signed byte, where it would read as -56 and sort before 100.
enum class Small : std::uint8_t { B = 200, A = 100 };

}  // namespace
}  // namespace Tavelic::Helpers

// A specialization must stand in a namespace that encloses the template, so Tavelic::Helpers is
// closed here and opened again afterwards.
template <>
struct Tavelic::EnumMembers<Tavelic::Helpers::Mixed> {
    using enum Tavelic::Helpers::Mixed;
    static constexpr std::array values{Late, Negative, Early, AlsoEarly, Zero};
};
template <>
struct Tavelic::EnumMembers<Tavelic::Helpers::Small> {
    static constexpr std::array values{Tavelic::Helpers::Small::B, Tavelic::Helpers::Small::A};
};

namespace Tavelic::Helpers {
namespace {

static_assert(ListedEnumeration<Mixed>);
static_assert(!ListedEnumeration<Color>);

TEST(EnumHelperTest, ValuesAscendByUnsignedValueKeepingDeclarationOrderOfTies) {
    // Compared as unsigned 32-bit values, -1 becomes 4294967295 and moves to the end. The two
    // members of value 2 both stay in the list, so five entries give five results.
    EXPECT_EQ(EnumHelper::GetValues<Mixed>(),
              (std::vector<Mixed>{Mixed::Zero, Mixed::Early, Mixed::AlsoEarly, Mixed::Late, Mixed::Negative}));
    EXPECT_EQ(EnumHelper::GetValues<Small>(), (std::vector<Small>{Small::A, Small::B}));
}

}  // namespace
}  // namespace Tavelic::Helpers
