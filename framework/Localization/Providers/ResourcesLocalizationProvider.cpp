/*
 * Loads locale tables from text assets whose path is the base path plus the language code.
 * LoadLocales reads the text, trying the default language if there is none, and gives it to Parse,
 * which uses the injected converter and turns to ReadLocaleTable only to explain a failure.
 * Standard exceptions from reading or parsing are logged and leave an empty table for the
 * completion.
 */
#include "framework/Localization/Providers/ResourcesLocalizationProvider.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/assets/JSON.hpp"
#include "engine/core/Log.hpp"
#include "framework/Localization/LocaleTable.hpp"
#include "framework/Localization/LocalizationHelper.hpp"

namespace Tavelic::Localization::Providers {

Locales ResourcesLocalizationProvider::Parse(const std::string& text, const std::string& resource) const {
    try {
        return _jsonConverter->DeserializeObject<Locales>(text);
    } catch (const std::exception& e) {
        // The converter's message seldom says where; our reader names the
        // file and the JSON pointer (it throws when it finds the fault too).
        const std::string file = LocaleTableFile(resource);
        // Called for its exception alone; the table it may return is dropped.
        ReadLocaleTable(text, file);
        // Reached when our reader accepts a text that the converter refused. The converter's own
        // message is then kept, with the file added and no JSON pointer.
        throw engine::AssetError(file, "", e.what());
    }
}

ResourcesLocalizationProvider::ResourcesLocalizationProvider(
    std::string path, std::shared_ptr<JSON::Converters::IJSONConverter> jsonConverter)
    : _path(std::move(path)), _jsonConverter(std::move(jsonConverter)) {
    if (!_jsonConverter) throw std::invalid_argument("ResourcesLocalizationProvider needs a JSON converter");
}

void ResourcesLocalizationProvider::LoadLocales(Language language, Language defaultLanguage,
                                                std::function<void(Locales)> onComplete) {
    Locales locales;
    std::string resource = _path + "/" + LocalizationHelper::GetLanguageCode(language);
    try {
        std::optional<std::string> text = engine::Assets::ReadText(resource);
        // With base path "Locales", German and default English, this tries "Locales/de" and then
        // "Locales/en". An exception from the first read skips the second.
        if (!text && language != defaultLanguage) {
            // Reassigned rather than kept apart, so that Parse and the log messages name the path
            // tried last.
            resource = _path + "/" + LocalizationHelper::GetLanguageCode(defaultLanguage);
            text = engine::Assets::ReadText(resource);
        }
        if (text)
            locales = Parse(*text, resource);
        else
            engine::Log::Error("ResourcesLocalizationProvider.LoadLocales, no locale table " + resource +
                               ", using an empty table");
    } catch (const engine::AssetError& e) {
        engine::Log::Error(std::string("ResourcesLocalizationProvider.LoadLocales, using an empty table: ") + e.what());
        locales.clear();
    } catch (const std::exception& e) {
        engine::Log::Error("ResourcesLocalizationProvider.LoadLocales, the locale table " + resource +
                           " is unreadable, using an empty table: " + e.what());
        locales.clear();
    }
    // Stands after the handlers so that a throwing completion is not taken for a bad table and
    // called a second time.
    if (onComplete) onComplete(std::move(locales));
}

}  // namespace Tavelic::Localization::Providers
