#include "framework/Localization/Providers/ResourcesLocalizationProvider.hpp"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "framework/Localization/LocalizationHelper.hpp"

namespace Tavelic::Localization::Providers {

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
        if (!text && language != defaultLanguage) {
            resource = _path + "/" + LocalizationHelper::GetLanguageCode(defaultLanguage);
            text = engine::Assets::ReadText(resource);
        }
        if (text)
            locales = _jsonConverter->DeserializeObject<Locales>(*text);
        else
            engine::Log::Error("ResourcesLocalizationProvider.LoadLocales, no locale table " + resource +
                               ", using an empty table");
    } catch (const std::exception& e) {
        engine::Log::Error("ResourcesLocalizationProvider.LoadLocales, the locale table " + resource +
                           " is unreadable, using an empty table: " + e.what());
        locales.clear();
    }
    if (onComplete) onComplete(std::move(locales));
}

}  // namespace Tavelic::Localization::Providers
