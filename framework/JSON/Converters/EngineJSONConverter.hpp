#pragma once
// The converter over the engine's JSON utility: records with field tables and
// the values the engine's field codecs know, in compact text. Errors are the
// utility's AssetErrors.

#include <string>
#include <string_view>

#include "framework/JSON/Converters/IJSONConverter.hpp"

namespace Tavelic::JSON::Converters {

class EngineJSONConverter : public IJSONConverter {
public:
    EngineJSONConverter() = default;

protected:
    std::string Serialize(const JSONType& type, const void* obj) const override;
    void Deserialize(const JSONType& type, std::string_view json, void* out) const override;
};

}  // namespace Tavelic::JSON::Converters
