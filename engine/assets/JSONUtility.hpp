#pragma once
// The engine's JSON utility: any class with a field table (plain records and
// configuration assets) to and from JSON text, through the same codecs as
// asset files. References to scene objects cannot be written or read here;
// asset references are written as their paths. Errors are AssetErrors whose
// message gives the JSON pointer of the bad value.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/FieldTable.hpp"

namespace engine {

class JSONUtility {
public:
    /// Compact text: one object of the fields, in declaration order.
    template <typename T>
    static std::string ToJSON(const T& value) {
        WriteContext ctx;
        JSON out;
        FieldCodec<T>::Write(value, out, ctx);
        return DumpJSON(out);
    }

    /// A new T from the text (std::unique_ptr<T> for engine objects such as
    /// configuration assets). Missing fields keep the constructor's values.
    template <typename T>
    static auto FromJSON(std::string_view text) {
        if constexpr (std::is_base_of_v<Object, T>) {
            auto out = std::make_unique<T>();
            FromJSONOverwrite(text, *out);
            return out;
        } else {
            T out{};
            FromJSONOverwrite(text, out);
            return out;
        }
    }

    /// Reads the text over an existing object: fields it names are replaced,
    /// others stay.
    template <typename T>
    static void FromJSONOverwrite(std::string_view text, T& target) {
        JSON doc = ParseJSON(text, "");
        ReadContext ctx;
        FieldCodec<T>::Read(target, doc, ctx, JSONPath());
    }
};

}  // namespace engine
