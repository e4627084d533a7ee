#pragma once
// Compile-time questions about types.

#include <string>
#include <type_traits>

namespace Tavelic::Helpers {

class TypeHelper {
public:
    TypeHelper() = delete;

    /// True for bool, the character types, every signed and unsigned integer
    /// type, float, double and std::string (const or volatile or not); false
    /// for everything else: long double, enumerations, pointers, other classes.
    template <typename T>
    static constexpr bool IsPrimitiveOrString() {
        using U = std::remove_cv_t<T>;
        return std::is_integral_v<U> || std::is_same_v<U, float> || std::is_same_v<U, double> ||
               std::is_same_v<U, std::string>;
    }
};

}  // namespace Tavelic::Helpers
