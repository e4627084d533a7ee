#pragma once
// Locale tables as packaged text resources named by language code in one
// folder ("Locales/en", "Locales/ru", ...), parsed with the given converter.

#include <functional>
#include <memory>
#include <string>

#include "framework/JSON/Converters/IJSONConverter.hpp"
#include "framework/Localization/ILocalizationProvider.hpp"

namespace Tavelic::Localization::Providers {

class ResourcesLocalizationProvider : public ILocalizationProvider {
public:
    /// std::invalid_argument without a converter.
    ResourcesLocalizationProvider(std::string path, std::shared_ptr<JSON::Converters::IJSONConverter> jsonConverter);

    /// path/<code>, else path/<default code>. Runs entirely inside the call.
    void LoadLocales(Language language, Language defaultLanguage, std::function<void(Locales)> onComplete) override;

private:
    /// The converter's table; a failure is an engine::AssetError naming the file.
    Locales Parse(const std::string& text, const std::string& resource) const;

    const std::string _path;
    const std::shared_ptr<JSON::Converters::IJSONConverter> _jsonConverter;
};

}  // namespace Tavelic::Localization::Providers
