#pragma once
// Language codes of the locale tables. Only English, French, German and
// Russian have tables; every other language is read as English.

#include <string>
#include <string_view>

#include "framework/Localization/Language.hpp"

namespace Tavelic::Localization {

class LocalizationHelper {
public:
    LocalizationHelper() = delete;

    /// "fr", "de", "ru", or "en" for every other language.
    static std::string GetLanguageCode(Language language);
    /// The part before the first '-' decides, exactly as written (case
    /// matters): "fr-CA" is French, "FR" and "pt-BR" are English.
    static Language ParseLanguageCode(std::string_view code);
};

}  // namespace Tavelic::Localization
