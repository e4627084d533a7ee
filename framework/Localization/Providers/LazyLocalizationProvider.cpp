/*
 * Looks up a language's table among the configured entries, parses it and passes the texts on.
 * LoadLocales picks the entry through Find and reads it with ReadLocaleTable, holding nothing back
 * for the next call. A standard exception on the way ends in a log line and an empty table, and
 * the completion still runs.
 */
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"

#include <exception>
#include <string>

#include "engine/assets/JSON.hpp"
#include "engine/core/Log.hpp"
#include "framework/Localization/LocaleTable.hpp"
#include "framework/Localization/LocalizationHelper.hpp"

namespace Tavelic::Localization::Providers {

const LocalizationReference* LazyLocalizationProvider::Find(Language language) const {
    std::string code = LocalizationHelper::GetLanguageCode(language);
    // The returned pointer refers into this vector, so it holds only as long as the vector is
    // unchanged.
    for (const LocalizationReference& entry : _localizations)
        if (entry.id == code) return &entry;
    return nullptr;
}

void LazyLocalizationProvider::LoadLocales(Language language, Language defaultLanguage,
                                           std::function<void(Locales)> onComplete) {
    const LocalizationReference* entry = Find(language);
    // Only a missing entry leads to the default language. An entry that exists but has no readable
    // table ends in an empty one.
    if (!entry && language != defaultLanguage) entry = Find(defaultLanguage);

    Locales locales;
    if (!entry || !entry->reference) {
        std::string codes = LocalizationHelper::GetLanguageCode(language);
        if (language != defaultLanguage) codes += " nor for " + LocalizationHelper::GetLanguageCode(defaultLanguage);
        engine::Log::Error("LazyLocalizationProvider.LoadLocales, no locale table for " + codes +
                           ", using an empty table");
    } else {
        try {
            const engine::TextAsset* text = entry->reference.Get();
            // Our own reader, so that a bad table names its file and the JSON pointer.
            locales = ReadLocaleTable(text->text(), LocaleTableFile(entry->reference.path()));
        } catch (const engine::AssetError& e) {
            // The reader's message already names the file; the general handler below has to add
            // it.
            engine::Log::Error(std::string("LazyLocalizationProvider.LoadLocales, using an empty table: ") + e.what());
            locales.clear();
        } catch (const std::exception& e) {
            engine::Log::Error("LazyLocalizationProvider.LoadLocales, the locale table " +
                               LocaleTableFile(entry->reference.path()) +
                               " is unreadable, using an empty table: " + e.what());
            locales.clear();
        }
    }
    // Outside the try, so an exception thrown by the completion reaches the caller and is not
    // logged as an unreadable table.
    if (onComplete) onComplete(std::move(locales));
}

}  // namespace Tavelic::Localization::Providers
