#pragma once
// The declared members of an enumeration. C++ cannot list them by itself, so
// each enumeration that needs it specialises EnumMembers next to its own
// declaration:
//
//   template <> struct Tavelic::EnumMembers<Fruit> {
//       static constexpr std::array values{Fruit::Apple, Fruit::Pear};
//   };

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Tavelic {

/// Lists the declared members of an enumeration in declaration order.
template <typename T>
struct EnumMembers;

template <typename T>
concept ListedEnumeration = std::is_enum_v<T> && requires {
    {EnumMembers<T>::values.begin()};
    {EnumMembers<T>::values.end()};
};

}  // namespace Tavelic

namespace Tavelic::Helpers {

class EnumHelper {
public:
    EnumHelper() = delete;

    /// One entry per declared member, ascending by the value read as an
    /// unsigned number: negative members come after all others, and members
    /// of equal value keep their declaration order.
    template <typename T>
        requires std::is_enum_v<T>
    static std::vector<T> GetValues() {
        static_assert(ListedEnumeration<T>, "specialise Tavelic::EnumMembers for this enumeration");
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<T>>;
        std::vector<T> values(EnumMembers<T>::values.begin(), EnumMembers<T>::values.end());
        std::stable_sort(values.begin(), values.end(),
                         [](T a, T b) { return static_cast<Unsigned>(a) < static_cast<Unsigned>(b); });
        return values;
    }
};

}  // namespace Tavelic::Helpers
