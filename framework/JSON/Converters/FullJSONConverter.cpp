/*
 * Converts values through nlohmann-json, using the library-side functions of the JSONType. Each
 * call first has CurrentConverters build a fresh set from the shared list, then hands that set on.
 */
#include "framework/JSON/Converters/FullJSONConverter.hpp"

#include <stdexcept>
#include <utility>

namespace Tavelic::JSON::Converters {

FullJSONConverter::FullJSONConverter() : _jsonConverters(std::make_shared<JSONConverterList>()) {}

FullJSONConverter::FullJSONConverter(std::shared_ptr<JSONConverterList> jsonConverters)
    : _jsonConverters(std::move(jsonConverters)) {}

FullJSONConverter::FullJSONConverter(std::shared_ptr<JSONConverter> jsonConverter)
    : _jsonConverters(std::make_shared<JSONConverterList>(JSONConverterList{std::move(jsonConverter)})) {}

JSONConverterSet FullJSONConverter::CurrentConverters() const {
    // A null list passes through the constructor and is reported here, at the first conversion.
    if (!_jsonConverters) throw std::invalid_argument("FullJSONConverter was built without a converter list");
    return JSONConverterSet(*_jsonConverters);
}

std::string FullJSONConverter::Serialize(const JSONType& type, const void* obj) const {
    JSONConverterSet converters = CurrentConverters();
    return type.writeLibrary(obj, converters).dump();
}

void FullJSONConverter::Deserialize(const JSONType& type, std::string_view json, void* out) const {
    JSONConverterSet converters = CurrentConverters();
    // Malformed text makes parse throw before readLibrary runs, so out is then left untouched.
    type.readLibrary(nlohmann::json::parse(json), out, converters);
}

}  // namespace Tavelic::JSON::Converters
