/*
 * Forwards each call to the engine-side read and write functions carried by the JSONType, keeping
 * no state itself.
 */
#include "framework/JSON/Converters/EngineJSONConverter.hpp"

namespace Tavelic::JSON::Converters {

std::string EngineJSONConverter::Serialize(const JSONType& type, const void* obj) const {
    return type.writeEngine(obj);
}

void EngineJSONConverter::Deserialize(const JSONType& type, std::string_view json, void* out) const {
    type.readEngine(json, out);
}

}  // namespace Tavelic::JSON::Converters
