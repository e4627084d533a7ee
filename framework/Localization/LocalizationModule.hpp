#pragma once
// The localisation service: holds the current language's table, loaded whole
// through its provider on Initialize and on every SetLanguage.
//
// A provider that fails (throws instead of answering) is logged and counts as
// an empty table, so the module still becomes initialised and start-up goes on.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"
#include "framework/Localization/ILocalizationModule.hpp"
#include "framework/Localization/ILocalizationProvider.hpp"

namespace Tavelic::Localization {

class LocalizationModule : public virtual ILocalizationModule {
public:
    /// The current language is the default. Nothing is loaded before
    /// Initialize. std::invalid_argument without a provider.
    LocalizationModule(std::shared_ptr<ILocalizationProvider> provider, Language defaultLanguage);
    LocalizationModule(std::shared_ptr<ILocalizationProvider> provider, Language currentLanguage,
                       Language defaultLanguage);
    ~LocalizationModule() override = default;
    LocalizationModule(const LocalizationModule&) = delete;
    LocalizationModule& operator=(const LocalizationModule&) = delete;

    engine::Event<Language>& languageChanged() override { return _languageChanged; }
    bool isInitialized() const override { return _isInitialized; }
    Language currentLanguage() const override { return _currentLanguage; }
    Language defaultLanguage() const override { return _defaultLanguage; }

    /// Loads the current language's table, then becomes initialised, then
    /// calls onComplete.
    void Initialize(std::function<void()> onComplete = {}) override;
    void SetLanguage(Language language) override;
    std::string GetLocale(const std::string& key) const override;

private:
    void UpdateLocales(std::function<void()> onComplete);

    engine::Event<Language> _languageChanged;
    bool _isInitialized = false;
    Language _currentLanguage;
    const Language _defaultLanguage;
    const std::shared_ptr<ILocalizationProvider> _provider;
    std::optional<Locales> _locales;
    // Lets a late provider answer find out that the module is gone.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Tavelic::Localization
