#pragma once
// Where locale tables come from: one key-to-text table per language.

#include <functional>
#include <map>
#include <string>

#include "framework/Localization/Language.hpp"

namespace Tavelic::Localization {

/// One language's texts by key.
using Locales = std::map<std::string, std::string>;

class ILocalizationProvider {
public:
    virtual ~ILocalizationProvider() = default;

    /// Loads the table of the language, or of the default language when the
    /// language has none, and hands it to onComplete (if given) once. A table
    /// that is missing or unreadable is logged and delivered empty.
    virtual void LoadLocales(Language language, Language defaultLanguage, std::function<void(Locales)> onComplete) = 0;
};

}  // namespace Tavelic::Localization
