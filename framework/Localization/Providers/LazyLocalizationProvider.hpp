#pragma once
// The locale registry, a configuration asset: one entry per language code,
// each a lazily read table. Tables are parsed on every load, not kept.

#include <functional>
#include <vector>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"
#include "framework/Localization/ILocalizationProvider.hpp"
#include "framework/Localization/Providers/LocalizationReference.hpp"

namespace Tavelic::Localization::Providers {

class LazyLocalizationProvider : public engine::ConfigAsset, public ILocalizationProvider {
public:
    LazyLocalizationProvider() = default;
    explicit LazyLocalizationProvider(std::vector<LocalizationReference> localizations)
        : _localizations(std::move(localizations)) {}

    static void DescribeFields(engine::FieldTable<LazyLocalizationProvider>& fields) {
        fields.Add("_localizations", &LazyLocalizationProvider::_localizations);
    }

    /// The first entry of the language's code, else the first of the default
    /// language's code. Runs entirely inside the call.
    void LoadLocales(Language language, Language defaultLanguage, std::function<void(Locales)> onComplete) override;

    const std::vector<LocalizationReference>& localizations() const { return _localizations; }

private:
    const LocalizationReference* Find(Language language) const;

    std::vector<LocalizationReference> _localizations;
};

}  // namespace Tavelic::Localization::Providers
