#include "framework/JSON/Converters/FullJSONConverter.hpp"

#include <stdexcept>
#include <utility>

namespace Tavelic::JSON::Converters {

FullJSONConverter::FullJSONConverter() : _jsonConverters(std::make_shared<JsonConverterList>()) {}

FullJSONConverter::FullJSONConverter(std::shared_ptr<JsonConverterList> jsonConverters)
    : _jsonConverters(std::move(jsonConverters)) {}

FullJSONConverter::FullJSONConverter(std::shared_ptr<JsonConverter> jsonConverter)
    : _jsonConverters(std::make_shared<JsonConverterList>(JsonConverterList{std::move(jsonConverter)})) {}

JsonConverterSet FullJSONConverter::CurrentConverters() const {
    if (!_jsonConverters) throw std::invalid_argument("FullJSONConverter was built without a converter list");
    return JsonConverterSet(*_jsonConverters);
}

std::string FullJSONConverter::Serialize(const JsonType& type, const void* obj) const {
    JsonConverterSet converters = CurrentConverters();
    return type.writeLibrary(obj, converters).dump();
}

void FullJSONConverter::Deserialize(const JsonType& type, std::string_view json, void* out) const {
    JsonConverterSet converters = CurrentConverters();
    type.readLibrary(nlohmann::json::parse(json), out, converters);
}

}  // namespace Tavelic::JSON::Converters
