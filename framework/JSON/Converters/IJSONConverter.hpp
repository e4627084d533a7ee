#pragma once
// JSON text to and from C++ values, behind one interface so that a module can
// be handed either machinery. The typed calls are templates over the
// implementation's virtual operations on a type's table (JSONType.hpp).
//
// Errors of the machinery (malformed text, a value that does not fit the
// type) reach the caller unchanged; a converter keeps no state between calls
// and stays usable after one fails.

#include <string>
#include <string_view>
#include <type_traits>

#include "framework/JSON/Converters/JSONType.hpp"

namespace Tavelic::JSON::Converters {

class IJSONConverter {
public:
    virtual ~IJSONConverter() = default;

    /// The JSON text of the value.
    template <typename T>
    std::string SerializeObject(const T& obj) const {
        return Serialize(JSONTypeOf<T>(), &obj);
    }

    /// A new T read from the JSON text.
    template <typename T>
    T DeserializeObject(std::string_view json) const {
        static_assert(std::is_default_constructible_v<T> && std::is_move_constructible_v<T>,
                      "DeserializeObject builds and returns a T by value");
        T out{};
        Deserialize(JSONTypeOf<T>(), json, &out);
        return out;
    }

protected:
    virtual std::string Serialize(const JSONType& type, const void* obj) const = 0;
    /// out points to a default-constructed value of the type.
    virtual void Deserialize(const JSONType& type, std::string_view json, void* out) const = 0;
};

}  // namespace Tavelic::JSON::Converters
