#pragma once
// The converter over the general-purpose JSON library (nlohmann-json): any
// value the library handles, with custom converters that take over particular
// types. Texts are written without indentation.
//
// Built over a caller's list it shares that list object: converters added or
// removed later apply to the next call (each call takes a copy of the list
// when it starts, so the list must not change during a call).

#include <memory>
#include <string>
#include <string_view>

#include "framework/JSON/Converters/IJSONConverter.hpp"
#include "framework/JSON/Converters/JSONConverter.hpp"

namespace Tavelic::JSON::Converters {

class FullJSONConverter : public IJSONConverter {
public:
    /// A new empty list.
    FullJSONConverter();
    /// The caller's list itself, not a copy. With a null list every call
    /// throws std::invalid_argument.
    explicit FullJSONConverter(std::shared_ptr<JSONConverterList> jsonConverters);
    /// A new list holding exactly this converter (a null one is kept and skipped).
    explicit FullJSONConverter(std::shared_ptr<JSONConverter> jsonConverter);

protected:
    std::string Serialize(const JSONType& type, const void* obj) const override;
    void Deserialize(const JSONType& type, std::string_view json, void* out) const override;

private:
    JSONConverterSet CurrentConverters() const;

    const std::shared_ptr<JSONConverterList> _jsonConverters;
};

}  // namespace Tavelic::JSON::Converters
