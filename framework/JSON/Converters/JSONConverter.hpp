#pragma once
// Custom converters for FullJSONConverter. A converter takes over reading and
// writing of the types it accepts wherever they occur in a value: at the top,
// and as elements of lists, string-keyed maps and optionals.

#include <memory>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Tavelic::JSON::Converters {

class JSONConverter {
public:
    virtual ~JSONConverter() = default;

    /// Whether this converter reads and writes values of the type.
    virtual bool CanConvert(std::type_index type) const = 0;
    /// value points to an object of the given type.
    virtual nlohmann::json WriteJSON(const void* value, std::type_index type) const = 0;
    /// Replaces *value, an object of the given type, with what the JSON holds.
    virtual void ReadJSON(const nlohmann::json& json, void* value, std::type_index type) const = 0;
};

/// A converter for exactly one type.
template <typename T>
class JSONConverterOf : public JSONConverter {
public:
    virtual nlohmann::json Write(const T& value) const = 0;
    virtual T Read(const nlohmann::json& json) const = 0;

    bool CanConvert(std::type_index type) const final { return type == std::type_index(typeid(T)); }
    nlohmann::json WriteJSON(const void* value, std::type_index) const final {
        return Write(*static_cast<const T*>(value));
    }
    // Only called for a value of type T (CanConvert). GCC 12 at -O2 follows
    // devirtualised calls into paths that never run and warns falsely.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    void ReadJSON(const nlohmann::json& json, void* value, std::type_index) const final {
        *static_cast<T*>(value) = Read(json);
    }
#pragma GCC diagnostic pop
};

using JSONConverterList = std::vector<std::shared_ptr<JSONConverter>>;

}  // namespace Tavelic::JSON::Converters
