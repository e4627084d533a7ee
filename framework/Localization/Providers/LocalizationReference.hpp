#pragma once
// One entry of the locale registry: a language code and its table's text.

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"

namespace Tavelic::Localization::Providers {

struct LocalizationReference {
    /// A language code such as "en".
    std::string id;
    /// The locale table, one JSON object of key to text; read on first use.
    engine::LazyRef<engine::TextAsset> reference;

    static void DescribeFields(engine::FieldTable<LocalizationReference>& fields) {
        fields.Add("id", &LocalizationReference::id).Add("reference", &LocalizationReference::reference);
    }
};

}  // namespace Tavelic::Localization::Providers
