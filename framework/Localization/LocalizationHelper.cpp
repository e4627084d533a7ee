/*
 * Maps languages to the codes that pick locale tables, and back, with English as the fallback both
 * ways. A language outside the four therefore does not survive the round trip.
 */
#include "framework/Localization/LocalizationHelper.hpp"

namespace Tavelic::Localization {

std::string LocalizationHelper::GetLanguageCode(Language language) {
    switch (language) {
        case Language::French:
            return "fr";
        case Language::German:
            return "de";
        case Language::Russian:
            return "ru";
        default:
            return "en";
    }
}

Language LocalizationHelper::ParseLanguageCode(std::string_view code) {
    // Without a '-' find gives npos, and substr then keeps the whole code.
    std::string_view head = code.substr(0, code.find('-'));
    if (head == "fr") return Language::French;
    if (head == "de") return Language::German;
    if (head == "ru") return Language::Russian;
    return Language::English;
}

}  // namespace Tavelic::Localization
